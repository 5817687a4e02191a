#!/usr/bin/env python3
"""Soak: many headless robot-against-robot matches, one seed each, in parallel, with the match's
invariants checked after every shot from the state the game writes per resolution.

    python3 tools/soak.py --matches 10000 --jobs 8 --binary build/release/src/irorov
    python3 tools/soak.py --tournament --matches 100 --jobs 8 --binary build/release/src/irorov

Exit status 0 when no invariant was broken; the figures (matches, unfinished ones, shots, fouls,
game and wall time, winners, violations) are printed at the end.
"""
import argparse
import concurrent.futures
import json
import math
import os
import signal
import subprocess
import threading
import sys
import tempfile
import time

MEN = 9
# A turn ends within its clock, the rest of every piece and the resolution's pause; the rest is
# generous, a board settles in a few seconds.
REST_ALLOWANCE = 20.0
RESOLUTION_PAUSE = 2.0
EPS = 1e-3
# Box2D lets resting contacts overlap by a few thousandths of a unit: a man pressed against the
# rim sits that far into it.
RIM_SLOP = 0.02


PAIRINGS = ["classic,classic", "easy,easy", "easy,classic", "classic,easy", "hard,easy", "easy,hard",
            "hard,classic", "classic,hard"]

# Between two boards of a tournament: the summary, the fade and the new board's hand-over.
BOARD_PAUSE = 8.0
TARGET, BOARDS, PREMIUM, PREMIUM_BELOW = 25, 8, 3, 22


def check_tournament(rec, prev, tray, bad):
    """A tournament's match of boards: the break alternates, points only rise, and a board ends
    only by the rules, booked as they say."""
    s = rec["state"]
    t = s["tournament"]
    pt = prev["state"]["tournament"] if prev is not None else None
    breaker = "Player1" if t["board"] % 2 == 1 else "Player2"
    if t["white"] != breaker:
        bad("board %d: %s plays white, %s broke" % (t["board"], t["white"], breaker))
    if pt is None or pt["board"] != t["board"]:
        if s["shooter"] != breaker:
            bad("board %d broken by %s, not %s" % (t["board"], s["shooter"], breaker))
        if t["board"] != (pt["board"] + 1 if pt else 1) or len(t["results"]) != t["board"] - 1:
            bad("board %d after %d boards booked" % (t["board"], len(t["results"])))
    before = pt["points"] if pt else [0, 0]
    if t["points"][0] < before[0] or t["points"][1] < before[1]:
        bad("points fell from %s to %s" % (before, t["points"]))
    booked = len(pt["results"]) if pt else 0
    if len(t["results"]) == booked:
        if t["points"] != before:
            bad("points moved from %s to %s with no board booked" % (before, t["points"]))
    elif len(t["results"]) != booked + 1:
        bad("%d boards booked in one stroke" % (len(t["results"]) - booked))
    else:
        r = t["results"][-1]
        w, l = r["winner"], 3 - r["winner"]
        colour = {"Player1": "White" if t["white"] == "Player1" else "Black"}
        colour["Player2"] = "Black" if colour["Player1"] == "White" else "White"
        mine, theirs = colour["Player%d" % w], colour["Player%d" % l]
        if tray[mine] != MEN:
            bad("board %d to Player%d with %d of his men pocketed" % (r["board"], w, tray[mine]))
        if not s["isQueenCoved"] and s["shooter"] != "Player%d" % l:
            bad("board %d to Player%d, the queen uncovered, by his own stroke" % (r["board"], w))
        queen = t["coveredBy"] == w and before[w - 1] < PREMIUM_BELOW
        if r["men"] != MEN - tray[theirs] or r["queen"] != queen or r["points"] != r["men"] + (PREMIUM if queen else 0):
            bad("board %d booked %s, the board says %d men left and queen %s" % (
                r["board"], r, MEN - tray[theirs], queen))
        if t["points"][w - 1] - before[w - 1] != r["points"] or t["points"][l - 1] != before[l - 1]:
            bad("board %d: points %s to %s for %d" % (r["board"], before, t["points"], r["points"]))
    done = max(t["points"]) >= TARGET or (len(t["results"]) >= BOARDS and t["points"][0] != t["points"][1])
    if s["winner"] is not None:
        leader = "Player 1" if t["points"][0] > t["points"][1] else "Player 2"
        if not done or s["winner"] != leader:
            bad("match to %s at %s after %d boards" % (s["winner"], t["points"], len(t["results"])))
    elif pt is not None and t["board"] != pt["board"] and max(pt["points"]) >= TARGET:
        bad("board %d begun after %s" % (t["board"], pt["points"]))


def check_line(rec, prev, problems, timing=True):
    """The invariants of one resolution, `prev` the resolution before it in the match."""
    s = rec["state"]
    where = "resolution %d at %.2f s" % (rec["resolution"], rec["time"])

    def bad(what):
        problems.append("%s: %s" % (where, what))

    pieces = s["pieces"]
    names = [p["name"] for p in pieces]
    if names.count("White") != MEN or names.count("Black") != MEN or names.count("Queen") != 1:
        bad("pieces are %d white, %d black, %d queen" % (names.count("White"), names.count("Black"),
                                                          names.count("Queen")))
    half = s["board"]
    for p in pieces:
        if not (math.isfinite(p["x"]) and math.isfinite(p["z"])):
            bad("%s at a non-finite position" % p["name"])
            continue
        if p["state"] != "board":
            continue
        reach = half - rec["manRadius"] + RIM_SLOP
        if abs(p["x"]) > reach or abs(p["z"]) > reach:
            bad("%s on the board outside it at %.4f %.4f" % (p["name"], p["x"], p["z"]))
        for h in s["pockets"]:
            if math.hypot(p["x"] - h["x"], p["z"] - h["z"]) < rec["holeRadius"] - EPS:
                bad("%s resting over a hole at %.4f %.4f" % (p["name"], p["x"], p["z"]))
    in_play = sum(1 for p in pieces if p["state"] in ("board", "returning", "falling"))
    if s["AllCarrommen"] != in_play:
        bad("AllCarrommen %d but %d pieces on the board, returning or falling" % (s["AllCarrommen"], in_play))
    tray = {n: sum(1 for p in pieces if p["name"] == n and p["state"] in ("tray", "gliding"))
            for n in ("White", "Black", "Queen")}
    winner = s["winner"]
    if winner is None:  # the referee clears the registries once it names a winner
        if s["mode"] == "score":
            if s["Player1Carrommen"] + s["Player2Carrommen"] != tray["White"] + tray["Black"]:
                bad("score trays hold %d men, %d are off the board" % (
                    s["Player1Carrommen"] + s["Player2Carrommen"], tray["White"] + tray["Black"]))
        else:
            if s["WhiteCarrommen"] != tray["White"] or s["BlackCarrommen"] != tray["Black"]:
                bad("trays %d white %d black, registries %d and %d" % (
                    tray["White"], tray["Black"], s["WhiteCarrommen"], s["BlackCarrommen"]))
    if s["mode"] == "score" and winner is None:
        points = 200 * tray["White"] + 100 * tray["Black"] + (500 if s["isQueenCoved"] else 0)
        if s["player1Score"] + s["player2Score"] != points:
            bad("points %d + %d do not follow from the trays (%d)" % (s["player1Score"], s["player2Score"], points))
    if s["mode"] == "tournament":
        check_tournament(rec, prev, tray, bad)
    if rec["resolution"] != rec["turns"]:
        bad("%d resolutions for %d turns" % (rec["resolution"], rec["turns"]))
    if timing and prev is not None:
        gap = rec["time"] - prev["time"]
        limit = rec["turnTime"] + REST_ALLOWANCE + RESOLUTION_PAUSE
        if s["mode"] == "tournament" and s["tournament"]["board"] != prev["state"]["tournament"]["board"]:
            limit += BOARD_PAUSE
        if gap > limit:
            bad("turn took %.2f s, more than %.2f" % (gap, limit))
    if winner is not None and s["mode"] not in ("score", "tournament"):
        if winner == "Player 1" and not (tray["White"] == MEN and s["isQueenCoved"]):
            bad("Player 1 wins with %d white men in the tray" % tray["White"])
        if winner == "Player 2" and not (tray["Black"] == MEN and s["isQueenCoved"]):
            bad("Player 2 wins with %d black men in the tray" % tray["Black"])
        if winner not in ("Player 1", "Player 2"):
            bad("winner %r" % winner)


STOP = threading.Event()  # set by SIGTERM or Ctrl-C: matches not begun are skipped, figures still printed


def run_match(binary, seed, limit, tournament=False):
    if STOP.is_set():
        return None
    with tempfile.TemporaryDirectory(prefix="irorov_soak_") as d:
        states = os.path.join(d, "states.jsonl")
        # Its own store and state folders: matches side by side share nothing.
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=d, XDG_STATE_HOME=d)
        # Two Classic robots play the same match whatever the seed (their search has no chance in
        # it), so the seeds also take turns over the level pairings; Easy's aim noise and Hard's
        # choices make every match its own.
        levels = PAIRINGS[seed % len(PAIRINGS)]
        cmd = [binary, "--headless", "--mute", "--robots", "both", "--robot-level", levels, "--seed", str(seed),
               "--seconds", str(limit), "--log", "-", "--shot-states", states] + (
                   ["--mode", "tournament"] if tournament else [])
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
        summary = None
        for line in proc.stdout:
            if line.startswith("match 1 "):
                summary = line.split()
                break
        if summary:
            proc.kill()
        _, err = proc.communicate()
        if summary is None and proc.returncode < 0 and STOP.is_set():
            return None  # killed with the soak itself: not a result
        problems = []
        unfinished = summary is None and proc.returncode == 0
        if summary is None and not unfinished:
            problems.append("exit %s: %s" % (proc.returncode, err.strip()[-600:]))
        prev = None
        last = None
        with open(states) as f:
            for text in f:
                rec = json.loads(text)
                if rec["match"] != 1:
                    break
                check_line(rec, prev, problems)
                prev = last = rec
        result = {"seed": seed, "levels": levels, "problems": problems, "unfinished": unfinished}
        if summary:
            # match N winner W shots S fouls F seconds T
            result.update(winner=summary[3], shots=int(summary[5]), fouls=int(summary[7]),
                          seconds=float(summary[9]))
            if tournament and last is not None:
                # The match's end follows 3 s after its last board's resolution.
                t = last["state"]["tournament"]
                leader = "Player1" if t["points"][0] > t["points"][1] else "Player2"
                done = max(t["points"]) >= TARGET or (len(t["results"]) >= BOARDS and t["points"][0] != t["points"][1])
                if not done or result["winner"] != leader:
                    problems.append("the match to %s at %s after %d boards" % (result["winner"], t["points"],
                                                                               len(t["results"])))
                result.update(boards=len(t["results"]), points=t["points"])
            elif last is None or last["state"]["winner"] is None:
                problems.append("a winner in the summary but none after the last resolution")
            elif last["shots"] != result["shots"]:
                problems.append("summary counts %d shots, the resolutions %d" % (result["shots"], last["shots"]))
        return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--matches", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--binary", default="build/release/src/irorov")
    ap.add_argument("--game-seconds", type=float, default=None,
                    help="a match still on after this is unfinished (default 2400, a tournament 12000)")
    ap.add_argument("--tournament", action="store_true", help="tournament matches of boards and points")
    a = ap.parse_args()
    if a.game_seconds is None:
        a.game_seconds = 12000 if a.tournament else 2400
    started = time.time()
    results = []
    signal.signal(signal.SIGTERM, lambda *_: STOP.set())
    signal.signal(signal.SIGINT, lambda *_: STOP.set())
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = [pool.submit(run_match, a.binary, s, a.game_seconds, a.tournament)
                   for s in range(a.first_seed, a.first_seed + a.matches)]
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            if r is None:
                continue
            results.append(r)
            for p in r["problems"]:
                print("seed %d (--robot-level %s): %s" % (r["seed"], r["levels"], p), flush=True)
            if r["unfinished"]:
                print("seed %d (--robot-level %s): no winner within %g game seconds" % (
                    r["seed"], r["levels"], a.game_seconds), flush=True)
            if len(results) % 500 == 0:
                print("%d matches done, %d violations, %.0f s" % (len(results), sum(len(r["problems"]) for r in results),
                                                                 time.time() - started), file=sys.stderr, flush=True)
    wall = time.time() - started
    done = [r for r in results if "winner" in r]
    violations = sum(len(r["problems"]) for r in results)
    shots = sum(r["shots"] for r in done)
    secs = sum(r["seconds"] for r in done)
    # A match that does not end is the robots' weakness, not a broken rule: counted, not failed.
    print("matches %d  finished %d  unfinished %d  violations %d  failing seeds %d" % (
        len(results), len(done), sum(r["unfinished"] for r in results), violations,
        sum(1 for r in results if r["problems"])))
    if done:
        print("shots %d (%.1f a match, most %d)  fouls %d  game time %.0f s (%.0f s a match)" % (
            shots, shots / len(done), max(r["shots"] for r in done), sum(r["fouls"] for r in done), secs,
            secs / len(done)))
        print("winners: Player1 %d  Player2 %d" % (sum(r["winner"] == "Player1" for r in done),
                                                 sum(r["winner"] == "Player2" for r in done)))
        if a.tournament:
            boards = sum(r["boards"] for r in done)
            print("boards %d (%.1f a match, most %d)  points a match: winner %.1f, loser %.1f" % (
                boards, boards / len(done), max(r["boards"] for r in done),
                sum(max(r["points"]) for r in done) / len(done), sum(min(r["points"]) for r in done) / len(done)))
    for levels in PAIRINGS:
        mine = [r for r in results if r["levels"] == levels]
        if mine:
            won = [r for r in mine if "winner" in r]
            print("  %-15s matches %4d  unfinished %3d  shots a match %5.1f  wins P1 %d P2 %d" % (
                levels, len(mine), sum(r["unfinished"] for r in mine),
                sum(r["shots"] for r in won) / max(1, len(won)), sum(r["winner"] == "Player1" for r in won),
                sum(r["winner"] == "Player2" for r in won)))
    print("wall time %.0f s on %d jobs%s" % (wall, a.jobs, ", stopped early" if STOP.is_set() else ""))
    return 0 if violations == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
