#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Monkey: random shots from the baselines, presses, drags, releases, clicks over the whole 720 x
1280 layout and back keys, for some game minutes in every scene (the match in every mode, the other
scenes in two modes each), run by the real program (build it with the sanitizers: the asan
preset). Each run must exit cleanly, log no exception, keep the match's invariants after every
shot (no turn longer than its clock, rest and resolution; no piece falling or gliding for longer
than its glide), and its recording must replay to the same state.

    python3 tools/monkey.py --minutes 10 --binary build/asan/src/irorov
"""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak  # noqa: E402  the invariants

SCENES = ["startup", "home_screen", "Play_screen", "setting_screen", "modification_screen", "info_screen",
          "widgets_demo"]
MODES = ["count", "score", "robot", "tournament", "tournament-robot"]
WIDTH, HEIGHT = 720, 1280
VIEW_X, VIEW_Z = 5.9, 10.4  # the world the portrait view shows
BASELINE = 3.45
# The exit dialogue's Stay and Leave buttons and an interstitial's close button, in reference
# pixels; nothing of the match lies under the last.
STAY, LEAVE, AD_CLOSE = (485, 565), (235, 565), (660, 57)
# The home screen's three ways into a match.
MENU = [(360, 610), (360, 740), (360, 870)]


def script(seed, seconds):
    """A random session: shots from a baseline given time to come to rest, clicks anywhere, random
    drags, and now and then a back key, mostly answered by Stay so that play goes on."""
    rnd = random.Random(seed)
    lines = ["# monkey seed %d" % seed]
    t = 0.5
    while t < seconds:
        kind = rnd.random()
        if kind < 0.5:
            # Grab the striker where it waits on either baseline and pull it back, away from the
            # board, some of the way to a full-power pull of about 2 units.
            side = rnd.choice((-1, 1))
            x, z = rnd.gauss(0, 0.08), side * BASELINE
            if rnd.random() < 0.7:  # an interstitial covers the match until it is closed
                lines.append("%.3f click %d %d" % ((t,) + AD_CLOSE))
                t += rnd.uniform(0.2, 0.6)
            lines.append("%.3f press %.4f %.4f" % (t, x, z))
            aim_x, pull = rnd.uniform(-1.2, 1.2), rnd.uniform(0.4, 2.4)
            steps = rnd.randint(2, 6)
            for i in range(1, steps + 1):
                t += rnd.uniform(0.02, 0.12)
                lines.append("%.3f move %.4f %.4f" % (t, x + aim_x * i / steps, z + side * pull * i / steps))
            t += rnd.uniform(0.02, 0.3)
            lines.append("%.3f release" % t)
            t += rnd.uniform(3, 9)  # the shot's motion, the rest, the resolution, the hand-over
        elif kind < 0.58:
            # Into a match from the home screen (elsewhere, a click like any other).
            lines.append("%.3f click %d %d" % ((t,) + rnd.choice(MENU)))
            t += rnd.uniform(0.5, 2)
        elif kind < 0.75:
            lines.append("%.3f click %.1f %.1f" % (t, rnd.uniform(0, WIDTH), rnd.uniform(0, HEIGHT)))
            t += rnd.uniform(0.05, 1.5)
        elif kind < 0.95:
            x, z = rnd.uniform(-VIEW_X, VIEW_X), rnd.uniform(-VIEW_Z, VIEW_Z)
            lines.append("%.3f press %.4f %.4f" % (t, x, z))
            for _ in range(rnd.randint(0, 12)):
                t += rnd.uniform(0.01, 0.2)
                x = max(-VIEW_X, min(VIEW_X, x + rnd.uniform(-1.5, 1.5)))
                z = max(-VIEW_Z, min(VIEW_Z, z + rnd.uniform(-1.5, 1.5)))
                lines.append("%.3f move %.4f %.4f" % (t, x, z))
            t += rnd.uniform(0.01, 0.5)
            lines.append("%.3f release" % t)
            t += rnd.uniform(0.05, 3)
        else:
            lines.append("%.3f back" % t)
            t += rnd.uniform(0.3, 1.5)
            answer = rnd.random()
            if answer < 0.8:
                lines.append("%.3f click %d %d" % ((t,) + STAY))
            elif answer < 0.9:
                lines.append("%.3f click %d %d" % ((t,) + LEAVE))
            t += rnd.uniform(0.2, 1)
    return "\n".join(lines) + "\n"


def run(binary, args, env, home):
    # Each run starts from its own empty store and state folders, so that runs side by side do not
    # share them and a replay starts where its recording started.
    os.makedirs(home)
    env = dict(env, XDG_DATA_HOME=home, XDG_STATE_HOME=home)
    p = subprocess.run([binary] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
    return p.returncode, p.stderr


def one(binary, scene, mode, seed, seconds):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    name = "%s/%s seed %d" % (scene, mode, seed)
    problems = []
    with tempfile.TemporaryDirectory(prefix="irorov_monkey_") as d:
        f = lambda n: os.path.join(d, n)  # noqa: E731
        with open(f("in.txt"), "w") as out:
            out.write(script(seed, seconds))
        # The robot's levels take turns, so that random input also meets Hard thinking on its worker.
        level = ("easy", "classic", "hard")[seed % 3]
        common = ["--headless", "--mute", "--scene", scene, "--mode", mode, "--robot-level", level, "--seed",
                  str(seed), "--seconds", str(seconds)]
        code, err = run(binary, common + ["--input", f("in.txt"), "--record", f("rec.txt"), "--dump-state",
                                          f("a.json"), "--shot-states", f("a.jsonl"), "--log", f("a.log")], env, f("a"))
        if code != 0:
            return name, ["exit %d: %s" % (code, err.strip()[-1500:])]
        code, err = run(binary, common + ["--input", f("rec.txt"), "--dump-state", f("b.json"), "--shot-states",
                                          f("b.jsonl"), "--log", f("b.log")], env, f("b"))
        if code != 0:
            return name, ["replay exit %d: %s" % (code, err.strip()[-1500:])]
        for a, b in (("a.json", "b.json"), ("a.jsonl", "b.jsonl"), ("a.log", "b.log")):
            if open(f(a)).read() != open(f(b)).read():
                problems.append("the recording does not replay to the same %s" % a.split(".")[1])
        problems += soak.log_problems(open(f("a.log")).readlines())
        lines = [json.loads(text) for text in open(f("a.jsonl"))]
        shots = 0
        for recs in soak.check_stream(lines, problems).values():
            prev = None
            for rec in recs:
                # The turn's own watch, not the time between lines: the exit dialogue stops its clock.
                soak.check_line(rec, prev, problems, timing=False)
                prev = rec
                shots += 1
        return name, problems, shots


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--minutes", type=float, default=1, help="game minutes per scene and mode")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--binary", default="build/asan/src/irorov")
    a = ap.parse_args()
    # The mode matters once a match starts: the match scene in every mode, the others in two each.
    pairs = [(s, m) for s in SCENES for m in MODES if s == "Play_screen" or
             MODES.index(m) in (SCENES.index(s) % len(MODES), (SCENES.index(s) + 2) % len(MODES))]
    runs = [(s, m, a.seed + i) for i, (s, m) in enumerate(pairs)]
    failed = 0
    resolutions = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(lambda x: one(a.binary, x[0], x[1], x[2], a.minutes * 60), runs):
            name, problems = r[0], r[1]
            resolutions += r[2] if len(r) > 2 else 0
            failed += bool(problems)
            for p in problems:
                print("%s: %s" % (name, p), flush=True)
    print("monkey: %d runs of %g game minutes, %d resolutions (%.1f a game minute), %d failing" % (
        len(runs), a.minutes, resolutions, resolutions / (len(runs) * a.minutes), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
