#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The processor time the game's window takes while its screen stands still.

Starts the program in a window on a private Xvfb display (Mesa's software OpenGL), waits for the
scene to settle, then reads the process's user and system time from /proc over a span of wall
time and prints it as a share of one core. Needs xvfb (xvfb-run's Xvfb) and a window build:

    python3 tools/idle_cpu.py --binary build/release/src/irorov --scene home_screen
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def free_display():
    for n in range(140, 400):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("idle_cpu: no free X display number")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/release/src/irorov")
    ap.add_argument("--scene", default="home_screen")
    ap.add_argument("--settle", type=float, default=6, help="wall seconds before measuring")
    ap.add_argument("--span", type=float, default=20, help="wall seconds measured")
    ap.add_argument("args", nargs="*", help="more arguments for the program (after --)")
    a = ap.parse_args()
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "900x1400x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=tempfile.mkdtemp(), XDG_STATE_HOME=tempfile.mkdtemp())
        env.pop("SDL_VIDEODRIVER", None)
        cmd = [a.binary, "--ads", "off", "--mute", "--scene", a.scene] + a.args
        game = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(a.settle)
        if game.poll() is not None:
            sys.exit(f"idle_cpu: the program ended early (exit code {game.returncode})")
        c0, t0 = cpu_seconds(game.pid), time.monotonic()
        time.sleep(a.span)
        c1, t1 = cpu_seconds(game.pid), time.monotonic()
        print(f"{a.scene}: {100 * (c1 - c0) / (t1 - t0):.1f} % of one core over {t1 - t0:.0f} s")
    finally:
        if game and game.poll() is None:
            game.terminate()
            try:
                game.wait(5)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
