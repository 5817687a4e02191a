# SPDX-License-Identifier: MIT
"""The board picture: 1120 x 1120 px covering x, z in [-5.6, 5.6] at 100 px per unit.
Row 0 is z = +5.6, column 0 is x = -5.6."""

import math

from noise import ValueNoise, grain
from raster import (Canvas, clamp, hexcol, mix, sd_circle, sd_polygon, sd_ring, sd_segment,
                    star_points)

PPU = 100.0
HALF = 5.6
SIZE = int(round(2 * HALF * PPU))
SURFACE = 5.0
POCKET_C = 4.66
POCKET_R = 0.32
BASELINE = 3.45
BASE_GAP = 0.22
BASE_END = 3.18
CENTRE_R = 1.15
QUEEN_R = 0.21

INK = hexcol("1b1410")
RED = hexcol("c0262b")
LINE_W = 0.032 * PPU


def px(x):
    return (x + HALF) * PPU


def py(z):
    return (HALF - z) * PPU


def world(xp, yp):
    return xp / PPU - HALF, HALF - yp / PPU


def bbox_circle(x, z, r, pad=2.0):
    cx, cy, rp = px(x), py(z), r * PPU + pad
    return (cx - rp, cy - rp, cx + rp, cy + rp)


def bbox_pts(pts, pad=3.0):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def base_shader():
    ply = ValueNoise(41)
    hard = ValueNoise(42)
    tone = ValueNoise(43)
    ply_l, ply_d = hexcol("f0d9ad"), hexcol("dfc08f")
    fr_l, fr_d = hexcol("6b3a1f"), hexcol("2f170b")
    seam = 0.9 / PPU

    def f(xp, yp):
        x, z = world(xp, yp)
        ax, az = abs(x), abs(z)
        m = max(ax, az)
        if m < SURFACE:
            g = grain(ply, x * 3.0, z * 3.0, rings=5.0, warp=1.6, stretch=0.05)
            col = mix(ply_d, ply_l, clamp(0.45 + 0.55 * g))
            col = mix(col, ply_d, 0.25 * tone.fbm(x * 0.35, z * 0.35, 2))
            # inner shadow cast by the rim
            d = SURFACE - m
            if d < 0.14:
                k = (1.0 - d / 0.14) ** 2
                col = tuple(c * (1.0 - 0.38 * k) for c in col[:3]) + (1.0,)
            return col
        # frame strip: fibres run along the strip, mitred at the diagonals
        if ax > az:
            u, v = z, ax
        else:
            u, v = x, az
        g = grain(hard, u * 2.2, v * 9.0 + (7.0 if ax > az else 0.0), rings=4.0, warp=1.2,
                  stretch=0.05)
        col = mix(fr_d, fr_l, clamp(0.2 + 0.7 * g))
        t = m - SURFACE
        s = 0.0
        if t < 0.08:                      # bevel at the rim
            s += 0.30 * (1.0 - t / 0.08)
        if t < 0.012:                     # dark joint line at the rim
            s -= 0.6
        if t > 0.50:                      # rounded outer edge
            s -= 0.5 * ((t - 0.50) / 0.10) ** 1.5
        elif 0.42 < t < 0.50:
            s += 0.12 * math.sin((t - 0.42) / 0.08 * math.pi)
        if abs(ax - az) < seam * 1.5 and t > 0.012:
            s -= 0.35
        if s < 0:
            col = tuple(c * (1 + s) for c in col[:3]) + (1.0,)
        else:
            col = tuple(c + (1 - c) * s * 0.6 for c in col[:3]) + (1.0,)
        return col
    return f


def circle(cv, x, z, r, color):
    cv.fill(sd_circle(px(x), py(z), r * PPU), color, bbox_circle(x, z, r))


def ring(cv, x, z, r, w_px, color):
    rp = r * PPU
    cv.fill(sd_ring(px(x), py(z), rp - w_px / 2, rp + w_px / 2), color,
            bbox_circle(x, z, r + w_px / PPU))


def line(cv, x0, z0, x1, z1, w_px, color):
    a, b = (px(x0), py(z0)), (px(x1), py(z1))
    cv.fill(sd_segment(a[0], a[1], b[0], b[1], w_px), color, bbox_pts([a, b], w_px + 2))


def polygon(cv, pts_world, color):
    pts = [(px(x), py(z)) for x, z in pts_world]
    cv.fill(sd_polygon(pts), color, bbox_pts(pts))


def pockets(cv):
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * POCKET_C, sz * POCKET_C
            cx, cy = px(x), py(z)
            rp = POCKET_R * PPU

            def shadow(xp, yp, cx=cx, cy=cy, rp=rp):
                d = (math.hypot(xp - cx, yp - cy) - rp) / (0.10 * PPU)
                return (0.08, 0.05, 0.03, 0.55 * clamp(1.0 - d) ** 2)

            def hole(xp, yp, cx=cx, cy=cy, rp=rp):
                t = math.hypot(xp - cx, yp - cy) / rp
                v = 0.02 + 0.11 * t ** 3
                return (v, v * 0.9, v * 0.8, 1.0)
            circle(cv, x, z, POCKET_R + 0.10, shadow)
            circle(cv, x, z, POCKET_R, hole)
            ring(cv, x, z, POCKET_R - 0.006, 1.6, (0.0, 0.0, 0.0, 0.9))


def baselines(cv):
    near, far = BASELINE - BASE_GAP, BASELINE + BASE_GAP
    ends = []
    for s in (-1, 1):
        for off in (near, far):
            w = LINE_W * (1.5 if off == far else 1.0)
            line(cv, -BASE_END, s * off, BASE_END, s * off, w, INK)   # bottom / top
            line(cv, s * off, -BASE_END, s * off, BASE_END, w, INK)   # left / right
        for e in (-1, 1):
            ends.append((e * BASE_END, s * BASELINE))
            ends.append((s * BASELINE, e * BASE_END))
    # outlines first, then fills, so touching end circles merge cleanly
    for x, z in ends:
        circle(cv, x, z, BASE_GAP + 0.01, INK)
    for x, z in ends:
        circle(cv, x, z, BASE_GAP - 0.025, RED)


def centre(cv):
    ring(cv, 0, 0, CENTRE_R, LINE_W * 1.2, INK)
    ring(cv, 0, 0, CENTRE_R - 0.08, LINE_W * 0.6, INK)
    big = [(px(x / PPU), py(-y / PPU)) for x, y in star_points(0, 0, 0.98 * PPU, 0.40 * PPU, 8)]
    small = [(px(x / PPU), py(-y / PPU))
             for x, y in star_points(0, 0, 0.66 * PPU, 0.30 * PPU, 8, rot=-math.pi / 2 + math.pi / 8)]
    f_big = sd_polygon(big)
    f_small = sd_polygon(small)
    bb = bbox_circle(0, 0, 1.0)
    cv.fill(f_big, (RED[0], RED[1], RED[2], 0.85), bb)
    cv.fill(lambda x, y: abs(f_big(x, y)) - 1.2, INK, bb)
    cv.fill(f_small, hexcol("f1dbb0", 0.9), bb)
    cv.fill(lambda x, y: abs(f_small(x, y)) - 1.0, INK, bb)
    ring(cv, 0, 0, 0.30, LINE_W * 0.7, INK)
    circle(cv, 0, 0, QUEEN_R + 0.012, INK)
    circle(cv, 0, 0, QUEEN_R - 0.012, RED)


def foul_arrows(cv):
    inv = 1.0 / math.sqrt(2.0)
    for sx in (-1, 1):
        for sz in (-1, 1):
            ox, oz = sx * POCKET_C, sz * POCKET_C
            ux, uz = -sx * inv, -sz * inv          # towards the centre
            nx, nz = -uz, ux

            def at(d, side=0.0):
                return (ox + ux * d + nx * side, oz + uz * d + nz * side)
            tip, head_len, head_w = 0.9, 0.30, 0.12
            ring_r, ring_c = 0.13, 3.07           # the arrow ends 3.2 from the pocket
            a, b = at(tip + head_len * 0.7), at(ring_c - ring_r)
            line(cv, a[0], a[1], b[0], b[1], LINE_W, INK)
            polygon(cv, [at(tip), at(tip + head_len, head_w), at(tip + head_len * 0.72),
                         at(tip + head_len, -head_w)], INK)
            c = at(ring_c)
            ring(cv, c[0], c[1], ring_r, LINE_W, INK)


def make_board():
    cv = Canvas(SIZE, SIZE)
    cv.fill(lambda x, y: -10.0, base_shader())
    pockets(cv)
    baselines(cv)
    centre(cv)
    foul_arrows(cv)
    return cv
