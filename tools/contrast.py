# SPDX-License-Identifier: MIT
"""Contrast of the pieces against the board and against one another, measured on frames the game
renders itself (headless --screenshot), for the standard and the colour-blind look.

    python3 tools/contrast.py --binary build/release/src/irorov [--frames DIR] [--check]

Every piece is laid out on open board (a board file written here), the frame is read back and
each piece's radial profile is taken: the mean colour of each ring of its picture. A piece's
contrast against the board is that of its strongest ring in its outer half against the board
round it; two pieces are told apart by their most different ring at the same radius. Contrast is
the WCAG ratio of relative luminances. The same figures are taken again with the frame's colours
as red-blind (protan), green-blind (deutan) and blue-blind (tritan) eyes see them (Machado,
Oliveira and Fernandes 2009, full severity), and the colours' distances in CIE Lab are listed
for the pieces and for the traced line's legs. --check fails (exit 1) when a piece is below 3:1."""

import argparse
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

from png import read_png  # noqa: E402

# The match camera: 1280 reference pixels show 2 x 10.35 world units, centred on the board.
PX_PER_UNIT = 640 / 10.35
CENTRE = (360.0, 640.0)
MAN_RADIUS, STRIKER_RADIUS = 0.21, 0.28

# Pieces on open board, away from the lines where possible; the rest of the men are in the trays.
BOARD = """# contrast.py: pieces apart on open board
Queen 0 1.6
White -1.7 -1.2
White 1.7 -1.2
Black -1.7 1.2
Black 1.7 1.2
tray White 7
tray Black 7
"""
PIECES = [("queen", (0, 1.6), MAN_RADIUS), ("white man", (-1.7, -1.2), MAN_RADIUS),
          ("white man", (1.7, -1.2), MAN_RADIUS), ("black man", (-1.7, 1.2), MAN_RADIUS),
          ("black man", (1.7, 1.2), MAN_RADIUS)]

# The traced line's legs, as src/robot/trace_overlay.cpp draws them (standard, colour-blind).
TRACE = {
    "standard": {"striker": (1, 0.15, 0.15), "piece": (1, 1, 1), "pocket": (0.2, 1, 0.3),
                 "rim": (0.2, 0.95, 1)},
    "colour-blind": {"striker": (0.84, 0.37, 0), "piece": (0.1, 0.1, 0.1), "pocket": (0, 0.45, 0.7),
                     "rim": (0.8, 0.47, 0.65)},
}

# Machado et al. 2009, severity 1.0, on linear RGB.
VISION = {
    "normal": None,
    "protan": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
               (-0.003882, -0.048116, 1.051998)),
    "deutan": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
               (-0.011820, 0.042940, 0.968881)),
    "tritan": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
               (0.004733, 0.691367, 0.303900)),
}

BINS = 10


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def as_seen(rgb_lin, vision):
    m = VISION[vision]
    if m is None:
        return rgb_lin
    return tuple(max(0.0, min(1.0, sum(m[i][j] * rgb_lin[j] for j in range(3)))) for i in range(3))


def luminance(rgb_lin):
    return 0.2126 * rgb_lin[0] + 0.7152 * rgb_lin[1] + 0.0722 * rgb_lin[2]


def ratio(a, b):
    la, lb = luminance(a) + 0.05, luminance(b) + 0.05
    return max(la, lb) / min(la, lb)


def lab(rgb_lin):
    x = (0.4124 * rgb_lin[0] + 0.3576 * rgb_lin[1] + 0.1805 * rgb_lin[2]) / 0.95047
    y = 0.2126 * rgb_lin[0] + 0.7152 * rgb_lin[1] + 0.0722 * rgb_lin[2]
    z = (0.0193 * rgb_lin[0] + 0.1192 * rgb_lin[1] + 0.9505 * rgb_lin[2]) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def delta_e(a, b):
    return math.dist(lab(a), lab(b))


class Frame:
    def __init__(self, path):
        self.w, self.h, self.px = read_png(path)

    def at(self, x, y):
        i = (int(y) * self.w + int(x)) * 4
        return tuple(linear(self.px[i + k] / 255.0) for k in range(3))

    def rings(self, centre, radius, r0, r1, bins):
        """Mean linear colour of each of `bins` rings between r0 and r1 (fractions of radius)."""
        sums = [[0.0, 0.0, 0.0, 0] for _ in range(bins)]
        cx, cy = centre
        reach = int(radius * r1) + 2
        for y in range(int(cy) - reach, int(cy) + reach + 1):
            for x in range(int(cx) - reach, int(cx) + reach + 1):
                rn = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if rn < r0 or rn >= r1:
                    continue
                k = int((rn - r0) / (r1 - r0) * bins)
                c = self.at(x, y)
                for j in range(3):
                    sums[k][j] += c[j]
                sums[k][3] += 1
        return [tuple(s[j] / s[3] for j in range(3)) if s[3] else None for s in sums]


def render(binary, look, out, board):
    cmd = [binary, "--headless", "--ads", "off", "--scene", "Play_screen", "--board", board,
           "--seconds", "2.2", "--screenshot", "2", out, "--look", look]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def to_window(x, z):
    return CENTRE[0] + x * PX_PER_UNIT, CENTRE[1] - z * PX_PER_UNIT


def measure(frame):
    """Per kind of piece: its rings, the board round it."""
    kinds = {}
    for name, (x, z), r in PIECES + [("striker", (0, -3.45), STRIKER_RADIUS)]:
        c = to_window(x, z)
        rp = r * PX_PER_UNIT
        profile = frame.rings(c, rp, 0.0, 1.0, BINS)
        board = [b for b in frame.rings(c, rp, 1.35, 2.1, 1) if b][0]
        kinds.setdefault(name, []).append((profile, board))
    return kinds


def figures(kinds, vision):
    out = {}
    for name, seen in kinds.items():
        worst = min(max(ratio(as_seen(p, vision), as_seen(board, vision)) for p in profile[BINS // 2:] if p)
                    for profile, board in seen)
        out[name + " / board"] = worst

    def apart(a, b):
        pa, pb = kinds[a][0][0], kinds[b][0][0]
        return max(ratio(as_seen(x, vision), as_seen(y, vision)) for x, y in zip(pa[2:], pb[2:]) if x and y)
    out["queen / black man"] = apart("queen", "black man")
    out["queen / white man"] = apart("queen", "white man")
    out["white man / black man"] = apart("white man", "black man")
    return out


def body(kinds, name):
    profile = kinds[name][0][0]
    ring = [p for p in profile[1:BINS // 2] if p]
    return tuple(sum(p[j] for p in ring) / len(ring) for j in range(3))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default=os.path.join(os.path.dirname(HERE), "build/release/src/irorov"))
    ap.add_argument("--frames", help="keep the rendered frames in this folder")
    ap.add_argument("--check", action="store_true", help="exit 1 when a piece is below 3:1 against the board")
    args = ap.parse_args(argv)
    low = []
    with tempfile.TemporaryDirectory() as tmp:
        board = os.path.join(tmp, "board.txt")
        with open(board, "w") as f:
            f.write(BOARD)
        for look in ("standard", "colour-blind"):
            out = os.path.join(args.frames or tmp, "contrast_%s.png" % look)
            if args.frames:
                os.makedirs(args.frames, exist_ok=True)
            render(args.binary, look, out, board)
            kinds = measure(Frame(out))
            print("%s look (contrast ratio, the weakest piece of each kind)" % look)
            table = {v: figures(kinds, v) for v in VISION}
            print("  %-24s" % "" + "".join("%9s" % v for v in VISION))
            for row in table["normal"]:
                print("  %-24s" % row + "".join("%9s" % ("%.2f:1" % table[v][row]) for v in VISION))
                if row.endswith("/ board") and table["normal"][row] < 3:
                    low.append("%s: %s %.2f:1" % (look, row, table["normal"][row]))
            colours = {n: body(kinds, n) for n in ("queen", "white man", "black man")}
            colours["board"] = kinds["queen"][0][1]
            print("  colour distance (CIE76 dE) of the pieces' faces and the board, the closest pair:")
            print("  %-24s" % "" + "".join("%9s" % v for v in VISION))
            names = list(colours)
            pairs = [(a, b) for i, a in enumerate(names) for b in names[i + 1:]]
            for a, b in pairs:
                print("  %-24s" % ("%s / %s" % (a, b)) +
                      "".join("%9.1f" % delta_e(as_seen(colours[a], v), as_seen(colours[b], v)) for v in VISION))
            legs = {k: tuple(linear(c) for c in rgb) for k, rgb in TRACE[look].items()}
            names = list(legs)
            closest = {v: min(delta_e(as_seen(legs[a], v), as_seen(legs[b], v))
                              for i, a in enumerate(names) for b in names[i + 1:]) for v in VISION}
            print("  %-24s" % "traced line, closest legs" + "".join("%9.1f" % closest[v] for v in VISION))
            print()
    if args.check and low:
        print("below 3:1: " + "; ".join(low))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
