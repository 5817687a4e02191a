#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The robot levels' strength table: robot against robot, headless, one match a process.

    python3 tools/strength_table.py [--matches N] [--levels easy,classic,hard] [--jobs J]
                                    [--binary build/release/src/irorov] [--seconds S]

For every two levels X and Y it plays N matches with X as player 1 (who breaks) and Y as player
2, and N the other way round, match k with --seed k. Each match runs as

    irorov --headless --robots both --robot-level X,Y --seed k --seconds S --log -

until its summary line `match 1 winner W shots S fouls F seconds T`. The turns are read from
the log: each robot turn starts with `robot turn PlayerN LEVEL`; `kukri N thi nikli` followed by
`White kukri nikli` or `Black kukri nikli` is a man pocketed in player N's shot; `faul` is a foul
of the player whose turn it is; `robot aims NAME at a pocket` is a shot whose traced line drops
that piece, and `robot aimed piece dropped` follows when it does (the aimed-pot share). Prints a
Markdown table per level and the win rates. With --tournament the matches are tournaments
(--mode tournament): own men follow the board's break (`board N winner ...` ends a board; the
breaker plays white), and the table adds the boards and match points.
Standard library only; the result depends only on the binary and the arguments.
"""
import argparse
import concurrent.futures
import itertools
import re
import subprocess
import sys

SUMMARY = re.compile(r"^match (\d+) winner (\S+) shots (\d+) fouls (\d+) seconds ([\d.]+)$")
TURN = re.compile(r"^robot turn (Player[12]) (\w+)$")
POCKETED_BY = re.compile(r"^kukri ([12]) thi nikli$")
COLOUR = re.compile(r"^(White|Black) kukri nikli$")
AIMS = re.compile(r"^robot aims (\w+) at a pocket$")
BOARD = re.compile(r"^board (\d+) winner ")
TOURNAMENT = re.compile(r"^tournament winner (Player[12]) (\d+) to (\d+) in (\d+) boards$")


def play(binary, p1, p2, seed, seconds, tournament=False):
    """One match; returns its record, or None when it did not end within `seconds`."""
    cmd = [binary, "--headless", "--robots", "both", "--robot-level", f"{p1},{p2}",
           "--seed", str(seed), "--seconds", str(seconds), "--mute", "--log", "-"]
    if tournament:
        cmd += ["--mode", "tournament"]
    board = 1
    points = None
    side = {p: {"turns": 0, "own": 0, "scoring": 0, "fouls": 0, "aims": 0, "drops": 0}
            for p in ("Player1", "Player2")}
    scored = False  # the current turn has pocketed a man of its own
    current = None
    shooter = None
    record = None
    with subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as proc:
        for line in proc.stdout:
            line = line.strip()
            if m := TURN.match(line):
                current = m.group(1)
                side[current]["turns"] += 1
                scored = False
            elif m := POCKETED_BY.match(line):
                shooter = "Player" + m.group(1)
            elif m := COLOUR.match(line):
                breaker = "Player1" if board % 2 == 1 else "Player2"
                own = "White" if shooter == (breaker if tournament else "Player1") else "Black"
                if shooter and m.group(1) == own:
                    side[shooter]["own"] += 1
                    if shooter == current and not scored:
                        side[shooter]["scoring"] += 1
                        scored = True
                shooter = None
            elif AIMS.match(line) and current:
                side[current]["aims"] += 1
            elif line == "robot aimed piece dropped" and current:
                side[current]["drops"] += 1
            elif line == "faul" and current:
                side[current]["fouls"] += 1
            elif m := BOARD.match(line):
                board = int(m.group(1)) + 1
            elif m := TOURNAMENT.match(line):
                points = (int(m.group(2)), int(m.group(3)), int(m.group(4)))
            elif m := SUMMARY.match(line):
                record = {"p1": p1, "p2": p2, "seed": seed, "winner": m.group(2),
                          "shots": int(m.group(3)), "seconds": float(m.group(5)), "side": side,
                          "points": points}
                proc.terminate()  # the next match would start by itself
                break
        proc.wait()
    return record


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default="build/release/src/irorov")
    ap.add_argument("--matches", type=int, default=20, help="matches per pairing and side")
    ap.add_argument("--levels", default="easy,classic,hard")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--seconds", type=float, default=None,
                    help="game seconds before a match is given up (default 3000, a tournament 12000)")
    ap.add_argument("--tournament", action="store_true", help="tournament matches of boards and points")
    args = ap.parse_args()
    if args.seconds is None:
        args.seconds = 12000 if args.tournament else 3000
    levels = args.levels.split(",")
    games = [(a, b, k) for a, b in itertools.permutations(levels, 2) for k in range(1, args.matches + 1)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda g: (g, play(args.binary, g[0], g[1], g[2], args.seconds, args.tournament)),
                                games))

    keys = ("turns", "own", "scoring", "fouls", "aims", "drops")
    per = {lv: dict({k: 0 for k in keys}, matches=0, shots=0) for lv in levels}
    wins = {}  # (level, against) -> [won, played]
    unfinished = 0
    for (a, b, _), r in results:
        if r is None:
            unfinished += 1
            continue
        for player, level, other in (("Player1", a, b), ("Player2", b, a)):
            s = r["side"][player]
            for key in keys:
                per[level][key] += s[key]
            per[level]["matches"] += 1
            per[level]["shots"] += r["shots"]
            w = wins.setdefault((level, other), [0, 0])
            w[1] += 1
            if r["winner"] == player:
                w[0] += 1

    print(f"{args.matches} {'tournament ' if args.tournament else ''}matches per pairing and side, "
          f"seeds 1..{args.matches}; {len(games) - unfinished} of {len(games)} ended within {args.seconds:g} s")
    done = [r for _, r in results if r and r["points"]]
    if done:
        n = len(done)
        print(f"boards a match {sum(r['points'][2] for r in done) / n:.1f}; match points of the winner "
              f"{sum(r['points'][0] for r in done) / n:.1f}, of the loser {sum(r['points'][1] for r in done) / n:.1f}")
    print()
    print("| level | turns | own men pocketed per turn | turns pocketing an own man | fouls per turn "
          "| shots per match | pocket shots dropping the aimed piece |")
    print("|---|---|---|---|---|---|---|")
    for lv in levels:
        p = per[lv]
        t = max(p["turns"], 1)
        m = max(p["matches"], 1)
        print(f"| {lv} | {p['turns']} | {p['own'] / t:.2f} | {100 * p['scoring'] / t:.0f} % "
              f"| {p['fouls'] / t:.3f} | {p['shots'] / m:.1f} "
              f"| {100 * p['drops'] / max(p['aims'], 1):.0f} % ({p['drops']}/{p['aims']}) |")
    print()
    print("| wins of (row) against (column) | " + " | ".join(levels) + " |")
    print("|---|" + "---|" * len(levels))
    for lv in levels:
        cells = []
        for other in levels:
            w = wins.get((lv, other))
            cells.append("-" if lv == other or not w else f"{100 * w[0] / w[1]:.0f} % ({w[0]}/{w[1]})")
        print(f"| {lv} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
