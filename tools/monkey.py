#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Monkey: random play biased towards the board (the striker placed with the slider and shot from
either baseline, the menus' ways into a match), presses, drags, releases and clicks over the whole
720 x 1280 layout and back keys, for some game minutes in every scene (the match in every mode, the
other scenes in two modes each), run by the real program (build it with the sanitizers: the asan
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
VIEW_X, VIEW_Z = 5.8, 10.35  # the world the portrait view shows
PX = 640 / 10.35  # reference pixels a world unit
BASELINE, BASELINE_HALF = 3.45, 3.18
SLIDER_Z = (1022 - 640) / PX  # the placement sliders, under and over the board
# The exit dialogue's Stay and Leave buttons and an interstitial's close button, in reference
# pixels; nothing of the match lies under the last.
STAY, LEAVE, AD_CLOSE = (445, 565), (195, 565), (660, 57)
# The way into a match: the home screen's vs Robot, Two Players and Score Game, the tournament's
# button and its panel's two choices, "Got it" under the rules, a screen's back arrow (in the match
# the back button, which opens the exit dialogue).
MENU = [(360, 510), (360, 620), (360, 730)]
TOURNAMENT, TOURNAMENT_CHOICES = (360, 400), [(360, 640), (360, 755)]
RULES_CLOSE, TITLE_BACK = (360, 1095), (60, 64)
# From the screen the game opens on, the taps up to the home screen; the screen that plays no match
# has no way out.
WAY_HOME = {"startup": [], "home_screen": [], "setting_screen": [TITLE_BACK],
            "modification_screen": [TITLE_BACK, TITLE_BACK], "info_screen": [RULES_CLOSE]}
LAUNCH_AD_CLOSES = 7.0  # the interstitial shown 4 s after launch may be closed 3 s later


def script(seed, seconds, scene="Play_screen"):
    """A random session of two people who mostly want to play: one of them places the striker with
    the slider or not, presses it and pulls back towards himself, lets go, and mostly the other
    tries too (a press while the board still rolls, or on the other player's baseline, does
    nothing); taps on the menus' ways into a match and on an interstitial's close button, clicks and
    drags anywhere, and now and then a back key, answered by Stay. Opened on another screen, they
    head for a match after a few seconds of random input there."""
    rnd = random.Random(seed)
    lines = ["# monkey seed %d" % seed]
    t = 0.5
    placed = {-1: 0.0, 1: 0.0}  # where each slider was last put
    way_in = rnd.uniform(1, 6) if scene in WAY_HOME else None

    def click(at, jitter=12):
        lines.append("%.3f click %.1f %.1f" % (t, at[0] + rnd.uniform(-jitter, jitter),
                                               at[1] + rnd.uniform(-jitter, jitter)))

    def answer():
        # The exit dialogue is open, or may be: Stay (now and then Leave).
        nonlocal t
        t += rnd.uniform(0.4, 1.2)
        click(LEAVE if rnd.random() < 0.03 else STAY)
        t += rnd.uniform(0.2, 0.8)

    def shot(side):
        nonlocal t
        x = placed[side]
        if rnd.random() < 0.6:
            # Drag the slider to a spot on the baseline; the striker follows it.
            x = rnd.uniform(-BASELINE_HALF, BASELINE_HALF)
            start = max(-BASELINE_HALF, min(BASELINE_HALF, x + rnd.uniform(-1, 1)))
            lines.append("%.3f press %.4f %.4f" % (t, start, side * SLIDER_Z))
            for i in range(1, rnd.randint(1, 4) + 1):
                t += rnd.uniform(0.03, 0.12)
                lines.append("%.3f move %.4f %.4f" % (t, start + (x - start) * min(1, i / 2), side * SLIDER_Z))
            t += rnd.uniform(0.03, 0.2)
            lines.append("%.3f release" % t)
            placed[side] = x
            t += rnd.uniform(0.1, 0.5)
        # Grab the striker and pull it back, away from the board, some of the way to a full-power
        # pull of about 2 units.
        px, pz = x + rnd.gauss(0, 0.06), side * (BASELINE + rnd.gauss(0, 0.04))
        lines.append("%.3f press %.4f %.4f" % (t, px, pz))
        aim_x, pull = rnd.uniform(-1.2, 1.2), rnd.uniform(0.4, 2.4)
        steps = rnd.randint(2, 6)
        for i in range(1, steps + 1):
            t += rnd.uniform(0.02, 0.12)
            lines.append("%.3f move %.4f %.4f" % (t, px + aim_x * i / steps, pz + side * pull * i / steps))
        t += rnd.uniform(0.02, 0.3)
        lines.append("%.3f release" % t)

    def into_a_match():
        nonlocal t
        t = max(t, LAUNCH_AD_CLOSES + rnd.uniform(0.1, 0.8))
        click(AD_CLOSE, 4)
        t += rnd.uniform(0.3, 0.8)
        for tap in WAY_HOME[scene]:
            click(tap, 6)
            t += rnd.uniform(1.2, 2)  # the fade out and in
        click(rnd.choice(MENU))
        t += rnd.uniform(3.1, 4.5)
        click(AD_CLOSE, 4)
        t += rnd.uniform(0.3, 1)

    while t < seconds:
        if way_in is not None and t >= way_in:
            way_in = None
            into_a_match()
            continue
        kind = rnd.random()
        if kind < 0.6:
            if rnd.random() < 0.6:  # an interstitial covers the match until it is closed
                click(AD_CLOSE, 4)
                t += rnd.uniform(0.2, 0.6)
            side = rnd.choice((-1, 1))
            shot(side)
            if rnd.random() < 0.75:
                t += rnd.uniform(0.2, 0.8)
                shot(-side)
            t += rnd.uniform(0.8, 3)  # the next try comes soon; the board may still be rolling
        elif kind < 0.78:
            # A way into a match (in the match itself, a tap on the board, or its back button).
            if rnd.random() < 0.7:
                click(AD_CLOSE, 4)
                t += rnd.uniform(0.2, 0.6)
            way = rnd.random()
            if way < 0.5:
                click(rnd.choice(MENU))
            elif way < 0.65:
                click(TOURNAMENT)
                t += rnd.uniform(0.3, 1)
                click(rnd.choice(TOURNAMENT_CHOICES))
            elif way < 0.8:
                click(RULES_CLOSE)
            else:
                click(TITLE_BACK, 6)
                answer()
            if way < 0.8 and rnd.random() < 0.7:
                # A match opens behind an interstitial, which may be closed after 3 s.
                t += rnd.uniform(3.1, 4.5)
                click(AD_CLOSE, 4)
            t += rnd.uniform(0.3, 1)
        elif kind < 0.84:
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
            t += rnd.uniform(0.05, 1.5)
        else:
            lines.append("%.3f back" % t)
            answer()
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
            out.write(script(seed, seconds, scene))
        # The robot's levels take turns, so that random input also meets Hard thinking on its worker.
        level = ("easy", "classic", "hard")[seed % 3]
        common = ["--headless", "--mute", "--scene", scene, "--mode", mode, "--robot-level", level, "--seed",
                  str(seed), "--seconds", str(seconds)]
        code, err = run(binary, common + ["--input", f("in.txt"), "--record", f("rec.txt"), "--dump-state",
                                          f("a.json"), "--shot-states", f("a.jsonl"), "--log", f("a.log")], env, f("a"))
        if code != 0:
            return name, ["exit %d: %s" % (code, err.strip()[-1500:])], 0, 0
        code, err = run(binary, common + ["--input", f("rec.txt"), "--dump-state", f("b.json"), "--shot-states",
                                          f("b.jsonl"), "--log", f("b.log")], env, f("b"))
        if code != 0:
            return name, ["replay exit %d: %s" % (code, err.strip()[-1500:])], 0, 0
        for a, b in (("a.json", "b.json"), ("a.jsonl", "b.jsonl"), ("a.log", "b.log")):
            if open(f(a)).read() != open(f(b)).read():
                problems.append("the recording does not replay to the same %s" % a.split(".")[1])
        problems += soak.log_problems(open(f("a.log")).readlines())
        lines = [json.loads(text) for text in open(f("a.jsonl"))]
        resolutions = shots = 0
        for recs in soak.check_stream(lines, problems).values():
            prev = None
            for rec in recs:
                # The turn's own watch, not the time between lines: the exit dialogue stops its clock.
                soak.check_line(rec, prev, problems, timing=False)
                prev = rec
                resolutions += 1
            shots += recs[-1]["shots"]  # the others ran out of time
        return name, problems, resolutions, shots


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
    failed = resolutions = shots = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for name, problems, res, sh in pool.map(lambda x: one(a.binary, x[0], x[1], x[2], a.minutes * 60), runs):
            resolutions += res
            shots += sh
            failed += bool(problems)
            for p in problems:
                print("%s: %s" % (name, p), flush=True)
    minutes = len(runs) * a.minutes
    print("monkey: %d runs of %g game minutes, %d resolutions (%.1f a game minute), %d of them shots "
          "(%.1f a game minute), %d failing" % (len(runs), a.minutes, resolutions, resolutions / minutes, shots,
                                               shots / minutes, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
