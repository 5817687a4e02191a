#!/usr/bin/env python3
"""Monkey: random presses, drags, releases, clicks over the whole 720 x 1280 layout and back keys,
for some game minutes in every scene and every mode, run by the real program (build it with the
sanitizers: the asan preset). Each run must exit cleanly, keep the match's invariants after every
shot, and its recording must replay to the same state.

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
MODES = ["count", "score", "robot"]
WIDTH, HEIGHT = 720, 1280
VIEW_X, VIEW_Z = 5.9, 10.4  # the world the portrait view shows
BASELINE = 3.45


def script(seed, seconds):
    """A random session: most of it drags on the board and clicks anywhere, now and then a back key."""
    rnd = random.Random(seed)
    lines = ["# monkey seed %d" % seed]
    t = 0.5
    while t < seconds:
        kind = rnd.random()
        if kind < 0.45:
            lines.append("%.3f click %.1f %.1f" % (t, rnd.uniform(0, WIDTH), rnd.uniform(0, HEIGHT)))
            t += rnd.uniform(0.05, 1.5)
        elif kind < 0.95:
            x, z = rnd.uniform(-VIEW_X, VIEW_X), rnd.uniform(-VIEW_Z, VIEW_Z)
            if rnd.random() < 0.5:  # on a baseline, where the striker waits: these become shots
                x, z = rnd.gauss(0, 0.4), rnd.choice((-1, 1)) * BASELINE + rnd.uniform(-0.15, 0.15)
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
            t += rnd.uniform(0.2, 2)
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
        prev = None
        shots = 0
        for text in open(f("a.jsonl")):
            rec = json.loads(text)
            if prev is not None and rec["match"] != prev["match"]:
                prev = None
            # No turn clock here: the exit dialogue pauses a turn for as long as it is open.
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
    runs = [(s, m, a.seed + i) for i, (s, m) in enumerate((s, m) for s in SCENES for m in MODES)]
    failed = 0
    resolutions = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(lambda x: one(a.binary, x[0], x[1], x[2], a.minutes * 60), runs):
            name, problems = r[0], r[1]
            resolutions += r[2] if len(r) > 2 else 0
            failed += bool(problems)
            for p in problems:
                print("%s: %s" % (name, p), flush=True)
    print("monkey: %d runs of %g game minutes, %d resolutions, %d failing" % (len(runs), a.minutes,
                                                                                   resolutions, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
