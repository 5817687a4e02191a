#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Regenerate every packaged asset under assets/ from the generators in this folder.

    python3 tools/make_assets.py            # everything
    python3 tools/make_assets.py sounds     # only the sounds (or: textures, icons)

Needs Python 3 and the `lame` encoder. Output is deterministic (fixed seeds)."""

import multiprocessing
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True   # keep tools/ free of __pycache__
sys.path.insert(0, HERE)

import ads  # noqa: E402
import board  # noqa: E402
import icon  # noqa: E402
import pieces  # noqa: E402
import sounds  # noqa: E402
import ui  # noqa: E402
from png import read_png  # noqa: E402

ASSETS = os.path.join(os.path.dirname(HERE), "assets")


def texture_jobs():
    jobs = [("Texture/board.png", "board", "board")]
    jobs += [("Texture/%s.png" % n, "pieces", n) for n in pieces.TEXTURES]
    jobs += [("Texture/ui/%s.png" % n, "ui", n) for n in ui.PICTURES]
    jobs += [("Texture/ads/%s.png" % n, "ads", n) for n in ads.PICTURES]
    return jobs


def icon_jobs():
    return [("Icon/irorov_%d.png" % n, "icon", n) for n in icon.SIZES]


def sound_jobs():
    return [("Audio/%s.mp3" % n, "sounds", n) for n in sounds.SOUNDS]


def run_job(job):
    rel, kind, name = job
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "sounds":
        sounds.make_sound(name, path)
    elif kind == "icon":
        icon.make_icon(os.path.join(ASSETS, "Texture/ui/logo.png"), name, path)
    elif kind == "board":
        board.make_board().save(path)
    elif kind == "ads":
        ads.PICTURES[name]().save(path)
    elif kind == "pieces":
        pieces.TEXTURES[name]().save(path)
    else:
        ui.PICTURES[name]().save(path)
    return rel


def check_board(path):
    """The board must line up with the world: sample a few known spots."""
    w, h, px = read_png(path)
    assert (w, h) == (board.SIZE, board.SIZE), (w, h)

    def at(x, z):
        i = (int(board.py(z)) * w + int(board.px(x))) * 4
        return px[i], px[i + 1], px[i + 2], px[i + 3]
    for sx in (-1, 1):
        for sz in (-1, 1):
            r, g, b, _ = at(sx * board.POCKET_C, sz * board.POCKET_C)
            assert max(r, g, b) < 40, "pocket centre is not dark"
            r, g, b, _ = at(sx * board.BASE_END, sz * board.BASELINE)
            assert r > 150 and g < 80, "baseline end circle is not red"
    r, g, b, _ = at(0.0, 0.0)
    assert r > 150 and g < 80, "queen spot is not red"
    r, g, b, _ = at(0.0, 2.0)
    assert min(r, g, b) > 120, "playing surface is not light"
    r, g, b, _ = at(0.0, 5.3)
    assert max(r, g, b) < 140, "frame is not dark"


def check_mp3(path):
    with open(path, "rb") as f:
        head = f.read(4)
    ok = head[:3] == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)
    assert ok, "%s does not look like MP3" % path


def main(argv):
    what = argv[1] if len(argv) > 1 else "all"
    if what not in ("all", "sounds", "textures", "icons"):
        sys.exit("usage: make_assets.py [sounds|textures|icons]")
    if shutil.which("lame") is None and what in ("all", "sounds"):
        sys.exit("lame is not installed (apt-get install -y lame)")
    jobs = []
    if what in ("all", "textures"):
        jobs += texture_jobs()
    if what in ("all", "sounds"):
        jobs += sound_jobs()
    # the slow ones first so the pool stays busy
    jobs.sort(key=lambda j: (j[1] != "board", j[2] != "logo"))
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        for rel in pool.imap_unordered(run_job, jobs):
            print("wrote", rel)
        # The icons are scaled from the emblem, so they come after it.
        if what in ("all", "textures", "icons"):
            for rel in pool.imap_unordered(run_job, icon_jobs()):
                print("wrote", rel)

    every = sorted(j[0] for j in texture_jobs() + sound_jobs() + icon_jobs())
    for rel in every:
        path = os.path.join(ASSETS, rel)
        if not os.path.exists(path):
            sys.exit("missing %s" % rel)
        if rel.endswith(".png"):
            read_png(path)
        else:
            check_mp3(path)
    check_board(os.path.join(ASSETS, "Texture/board.png"))
    with open(os.path.join(ASSETS, "manifest.txt"), "w") as f:
        f.write("".join(rel + "\n" for rel in every))
    print("manifest: %d assets" % len(every))


if __name__ == "__main__":
    main(sys.argv)
