# SPDX-License-Identifier: MIT
"""House-ad pictures: the banner strip and the interstitial's backdrop (no text: the game
writes the words over them)."""

import math

from raster import Canvas, clamp, hexcol, mix, sd_circle, sd_ring, sd_round_rect, sd_subtract


def vgrad(y0, y1, c0, c1):
    a, b = hexcol(c0), hexcol(c1)
    return lambda x, y: mix(a, b, clamp((y - y0) / (y1 - y0)))


def strip_png():
    """720 x 100: the full-width banner at density 2; Google's 640-wide one is a slight squeeze."""
    w, h = 720, 100
    cv = Canvas(w, h, hexcol("2a170b"))
    cv.fill(sd_round_rect(0, 0, w, h, 0), vgrad(0, h, "5a3418", "2c170a"))
    # a few darker grain bands, like the board's frame
    for i, y in enumerate((18, 41, 63, 84)):
        cv.fill(sd_round_rect(0, y, w, y + 2 + i % 2, 1), (0, 0, 0, 0.10))
    # gold inner line and a lit top edge
    cv.fill(sd_subtract(sd_round_rect(5, 5, w - 5, h - 5, 10), sd_round_rect(8, 8, w - 8, h - 8, 8)),
            hexcol("f2c45a", 0.85))
    cv.fill(sd_round_rect(0, 0, w, 3, 0), (1, 1, 1, 0.18))
    return cv


def interstitial_png():
    """360 x 640 backdrop drawn over the whole screen: a lit board corner and pockets."""
    w, h = 360, 640
    cx, cy = w * 0.5, h * 0.34
    far = math.hypot(w, h)
    a, b = hexcol("6b3d1a"), hexcol("1c0e05")

    def glow(x, y):
        return mix(a, b, clamp(math.hypot(x - cx, y - cy) / (far * 0.6)))
    cv = Canvas(w, h, b)
    cv.fill(sd_round_rect(0, 0, w, h, 0), glow)
    # the board's playing circle and its rosette rings, faint
    for r, alpha in ((150, 0.10), (110, 0.08), (60, 0.10)):
        cv.fill(sd_ring(cx, cy, r - 1.5, r + 1.5), (1, 0.9, 0.7, alpha))
    # four pockets at the corners
    for px, py in ((0, 0), (w, 0), (0, h), (w, h)):
        cv.fill(sd_circle(px, py, 46), (0, 0, 0, 0.55))
        cv.fill(sd_ring(px, py, 46, 50), hexcol("f2c45a", 0.5))
    # a band for the headline
    cv.fill(sd_round_rect(24, 372, w - 24, 452, 14), (0, 0, 0, 0.35))
    cv.fill(sd_subtract(sd_round_rect(24, 372, w - 24, 452, 14), sd_round_rect(26, 374, w - 26, 450, 12)),
            hexcol("f2c45a", 0.7))
    return cv


PICTURES = {"strip": strip_png, "interstitial": interstitial_png}
