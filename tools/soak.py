#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Soak: many headless robot-against-robot matches in parallel, one seed a process and a few
matches a process (one after another, as --robots both plays them), with the match's invariants
checked after every shot from the state the game writes per resolution. The count game by
default; --score plays the score game (the robot shooting for both of its people) and
--tournament matches of boards.

    python3 tools/soak.py --matches 10000 --jobs 8 --binary build/release/src/irorov
    python3 tools/soak.py --score --matches 100 --jobs 8 --binary build/release/src/irorov
    python3 tools/soak.py --tournament --matches 100 --jobs 8 --binary build/release/src/irorov

Exit status 0 when no invariant was broken and no two matches of one level pairing were the same;
the figures (matches, distinct ones, unfinished ones, shots, fouls, game and wall time, winners,
violations) are printed at the end.
"""
import argparse
import concurrent.futures
import hashlib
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
# A pocketed piece waits 1 s in its hole, then glides to its tray at 40 units a second (a returned
# one at 35): a few seconds at most, whatever the board.
FALL_LIMIT = 4.0
EPS = 1e-3
# Box2D lets resting contacts overlap by a few thousandths of a unit: a man pressed against the
# rim sits that far into it.
RIM_SLOP = 0.02


# Classic against Classic is left out: neither robot draws a random number, so it is one and the
# same match whatever the seed (counted many times, it only swelled the figures).
PAIRINGS = ["easy,easy", "easy,classic", "classic,easy", "hard,easy", "easy,hard", "hard,classic", "classic,hard"]


def turn_limit(rec):
    return rec["turnTime"] + REST_ALLOWANCE + RESOLUTION_PAUSE


def check_watch(rec, problems, where):
    """What the game watched every frame: how long the turn ran (without the time its clock stood
    still) and how long a piece took to land."""
    if rec["turnSeconds"] > turn_limit(rec):
        problems.append("%s: the turn ran %.2f s, more than %.2f" % (where, rec["turnSeconds"], turn_limit(rec)))
    if rec["fallSeconds"] > FALL_LIMIT:
        problems.append("%s: a piece was falling or gliding for %.2f s, more than %.2f" % (
            where, rec["fallSeconds"], FALL_LIMIT))


def check_stream(lines, problems):
    """The numbering of a process's shot-state lines: matches counted up, each match's resolutions
    from 1 one by one; and the last line, at the end of the run. Returns the resolution lines by
    match."""
    matches = {}
    prev = None
    for rec in lines:
        if rec.get("end"):
            where = "at the end of the run (%.2f s)" % rec["time"]
            if rec["matchOn"] and rec["turnSeconds"] > turn_limit(rec):
                problems.append("%s: a turn never ended: it had run %.2f s" % (where, rec["turnSeconds"]))
            if rec["fallSeconds"] > FALL_LIMIT:
                problems.append("%s: a piece was falling or gliding for %.2f s" % (where, rec["fallSeconds"]))
            if prev is not None and rec["match"] < prev["match"]:
                problems.append("%s: match %d, after lines of match %d" % (where, rec["match"], prev["match"]))
            continue
        # A match left before its first resolution writes no line, so a number may be skipped.
        if prev is None:
            ok = rec["resolution"] == 1
        elif rec["match"] == prev["match"]:
            ok = rec["resolution"] == prev["resolution"] + 1
        else:
            ok = rec["match"] > prev["match"] and rec["resolution"] == 1
        if not ok:
            problems.append("resolution %d of match %d at %.2f s follows %s" % (
                rec["resolution"], rec["match"], rec["time"],
                "nothing" if prev is None else "resolution %d of match %d" % (prev["resolution"], prev["match"])))
        matches.setdefault(rec["match"], []).append(rec)
        prev = rec
    return matches


def match_hash(recs):
    """One match's shot-state stream, without the clock: two matches that play the same shots give
    the same hash."""
    h = hashlib.sha1()
    for r in recs:
        h.update(json.dumps(r["state"], sort_keys=True).encode())
    return h.hexdigest()[:16]


def log_problems(lines):
    """An exception caught by the engine's guard is logged and play goes on: still a fault."""
    return ["log: " + l.strip() for l in lines if "exception in" in l][:5]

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


def check_score_winner(s, prev, tray, bad):
    """The score game ends once every man is in a tray and the queen is covered; the one with more
    men wins, "Both" on a tie. The registries are cleared with the winner: the men are counted from
    the resolution before, the men of the last shot going to its shooter."""
    if tray["White"] + tray["Black"] != 2 * MEN or not s["isQueenCoved"]:
        bad("a winner with %d men in the trays, the queen %scovered" % (
            tray["White"] + tray["Black"], "" if s["isQueenCoved"] else "not "))
        return
    if prev is None:
        return
    p = prev["state"]
    men = [p["Player1Carrommen"], p["Player2Carrommen"]]
    men[0 if s["shooter"] == "Player1" else 1] += 2 * MEN - sum(men)
    leader = "Player 1" if men[0] > men[1] else "Player 2" if men[1] > men[0] else "Both"
    if s["winner"] != leader:
        bad("the winner is %s, the trays hold %d and %d men" % (s["winner"], men[0], men[1]))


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
    if s["mode"] == "score":
        points = 200 * tray["White"] + 100 * tray["Black"] + (500 if s["isQueenCoved"] else 0)
        if s["player1Score"] + s["player2Score"] != points:
            bad("points %d + %d do not follow from the trays (%d)" % (s["player1Score"], s["player2Score"], points))
        if winner is not None:
            check_score_winner(s, prev, tray, bad)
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
    check_watch(rec, problems, where)
    if winner is not None and s["mode"] not in ("score", "tournament"):
        if winner == "Player 1" and not (tray["White"] == MEN and s["isQueenCoved"]):
            bad("Player 1 wins with %d white men in the tray" % tray["White"])
        if winner == "Player 2" and not (tray["Black"] == MEN and s["isQueenCoved"]):
            bad("Player 2 wins with %d black men in the tray" % tray["Black"])
        if winner not in ("Player 1", "Player 2"):
            bad("winner %r" % winner)


STOP = threading.Event()  # set by SIGTERM or Ctrl-C: matches not begun are skipped, figures still printed


def run_process(binary, seed, limit, per_process, tournament=False, score=False):
    """One process, one seed: `per_process` matches one after another. A result for each match."""
    if STOP.is_set():
        return None
    with tempfile.TemporaryDirectory(prefix="irorov_soak_") as d:
        states = os.path.join(d, "states.jsonl")
        # Its own store and state folders: processes side by side share nothing.
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=d, XDG_STATE_HOME=d)
        # Easy's aim noise and Hard's choices make every match its own; the seeds take turns over
        # the level pairings.
        levels = PAIRINGS[seed % len(PAIRINGS)]
        cmd = [binary, "--headless", "--mute", "--robots", "both", "--robot-level", levels, "--seed", str(seed),
               "--seconds", str(limit * per_process), "--log", "-", "--shot-states", states] + (
                   ["--mode", "tournament"] if tournament else ["--mode", "score"] if score else [])
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
        summaries = {}
        log = []
        for line in proc.stdout:
            log.append(line)
            if line.startswith("match "):
                summaries[int(line.split()[1])] = line.split()
                if len(summaries) == per_process:
                    break
        if len(summaries) == per_process:
            proc.kill()
        _, err = proc.communicate()
        if len(summaries) < per_process and proc.returncode < 0 and STOP.is_set():
            return None  # killed with the soak itself: not a result
        process_problems = log_problems(log)
        ran_out = len(summaries) < per_process and proc.returncode == 0
        if len(summaries) < per_process and not ran_out:
            process_problems.append("exit %s: %s" % (proc.returncode, err.strip()[-600:]))
        with open(states) as f:
            matches = check_stream([json.loads(t) for t in f], process_problems)
        results = []
        for k in range(1, per_process + 1):
            recs = matches.get(k, [])
            problems = list(process_problems) if k == 1 else []
            prev = None
            for rec in recs:
                check_line(rec, prev, problems)
                prev = rec
            last = recs[-1] if recs else None
            summary = summaries.get(k)
            result = {"seed": seed, "match": k, "levels": levels, "problems": problems,
                      "unfinished": summary is None and ran_out, "hash": match_hash(recs) if recs else None}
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
            results.append(result)
            if summary is None:
                break  # the matches after one that did not end were never played
        return results


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--matches", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--binary", default="build/release/src/irorov")
    ap.add_argument("--game-seconds", type=float, default=None,
                    help="a match still on after this is unfinished (default 2400, a tournament 12000)")
    ap.add_argument("--tournament", action="store_true", help="tournament matches of boards and points")
    ap.add_argument("--score", action="store_true", help="score-game matches, the robot playing both people")
    ap.add_argument("--per-process", type=int, default=2, help="matches one process plays one after another")
    a = ap.parse_args()
    if a.score and a.tournament:
        ap.error("--score and --tournament are two different matches")
    if a.game_seconds is None:
        a.game_seconds = 12000 if a.tournament else 2400
    started = time.time()
    results = []
    signal.signal(signal.SIGTERM, lambda *_: STOP.set())
    signal.signal(signal.SIGINT, lambda *_: STOP.set())
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        processes = (a.matches + a.per_process - 1) // a.per_process
        futures = [pool.submit(run_process, a.binary, s, a.game_seconds, a.per_process, a.tournament, a.score)
                   for s in range(a.first_seed, a.first_seed + processes)]
        for fut in concurrent.futures.as_completed(futures):
            rs = fut.result()
            if rs is None:
                continue
            for r in rs:
                results.append(r)
                name = "seed %d match %d (--robot-level %s)" % (r["seed"], r["match"], r["levels"])
                for p in r["problems"]:
                    print("%s: %s" % (name, p), flush=True)
                if r["unfinished"]:
                    print("%s: no winner within %g game seconds" % (name, a.game_seconds), flush=True)
            if len(results) % 500 < len(rs):
                print("%d matches done, %d violations, %.0f s" % (len(results), sum(len(r["problems"]) for r in results),
                                                                 time.time() - started), file=sys.stderr, flush=True)
    wall = time.time() - started
    done = [r for r in results if "winner" in r]
    # Two matches of one level pairing that are the same are one match counted twice: the seed
    # does not reach the game's randomness.
    same = {}
    for r in results:
        if r["hash"]:
            same.setdefault((r["levels"], r["hash"]), []).append(r)
    repeats = [rs for rs in same.values() if len(rs) > 1]
    for rs in repeats:
        print("the same match: %s (--robot-level %s)" % (
            ", ".join("seed %d match %d" % (r["seed"], r["match"]) for r in rs), rs[0]["levels"]))
    violations = sum(len(r["problems"]) for r in results)
    shots = sum(r["shots"] for r in done)
    secs = sum(r["seconds"] for r in done)
    # A match that does not end is the robots' weakness, not a broken rule: counted, not failed.
    print("matches %d  distinct %d  finished %d  unfinished %d  violations %d  failing matches %d" % (
        len(results), len(same), len(done), sum(r["unfinished"] for r in results), violations,
        sum(1 for r in results if r["problems"])))
    if done:
        print("shots %d (%.1f a match, most %d)  fouls %d  game time %.0f s (%.0f s a match)" % (
            shots, shots / len(done), max(r["shots"] for r in done), sum(r["fouls"] for r in done), secs,
            secs / len(done)))
        print("winners: Player1 %d  Player2 %d%s" % (
            sum(r["winner"] == "Player1" for r in done), sum(r["winner"] == "Player2" for r in done),
            "  Both %d" % sum(r["winner"] == "Both" for r in done) if a.score else ""))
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
    return 0 if violations == 0 and not repeats else 1


if __name__ == "__main__":
    sys.exit(main())
