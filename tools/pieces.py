# SPDX-License-Identifier: MIT
"""Top-view disc textures: strikers, carrom men and the queen (256 x 256, transparent outside)."""

import math

from noise import ValueNoise, grain
from raster import (Canvas, clamp, hexcol, mix, sd_circle, sd_polygon, sd_ring, smoothstep,
                    star_points)

SIZE = 256
C = SIZE / 2.0
R = SIZE / 2.0
# Direction towards the light (top-left, image y grows down).
LX, LY = -0.6, -0.8


def _apply(col, s):
    """Darken for s < 0, lighten towards white for s > 0."""
    if s < 0:
        k = max(0.0, 1.0 + s)
        return (col[0] * k, col[1] * k, col[2] * k, col[3])
    return (col[0] + (1 - col[0]) * s, col[1] + (1 - col[1]) * s, col[2] + (1 - col[2]) * s, col[3])


def base_disc(color_fn):
    cv = Canvas(SIZE, SIZE)
    cv.fill(sd_circle(C, C, R), color_fn)
    return cv


def radial(c_in, c_out):
    a, b = hexcol(c_in), hexcol(c_out)
    return lambda x, y: mix(a, b, smoothstep(0.0, 1.0, math.hypot(x - C, y - C) / R))


def wood(light, dark, seed, rings=7.0, angle=0.3, amount=1.0, base=None):
    n = ValueNoise(seed)
    lc, dc = hexcol(light), hexcol(dark)
    ca, sa = math.cos(angle), math.sin(angle)

    def f(x, y):
        u = (x - C) * ca + (y - C) * sa
        v = -(x - C) * sa + (y - C) * ca
        g = grain(n, u / 20.0, v / 20.0, rings=rings)
        col = mix(dc, lc, clamp(0.35 + 0.75 * g))
        if base is not None:
            col = mix(base(x, y), col, amount)
        return col
    return f


def lighting(grooves=(), gloss=0.0, metal=0.0, dome=0.10, bevel=0.07, groove_depth=0.35, seed=1):
    """Per-pixel lighting pass: dome shading, a rounded rim, engraved grooves at the given
    radius fractions, an optional glossy highlight and a brushed-metal sheen."""
    n = ValueNoise(seed + 100)

    def fn(x, y, col):
        dx, dy = x - C, y - C
        r = math.hypot(dx, dy)
        rn = r / R
        ux, uy = (dx / r, dy / r) if r > 1e-6 else (0.0, 0.0)
        facing = ux * LX + uy * LY          # +1 on the lit side
        s = dome * rn * facing
        b0 = 1.0 - bevel
        if rn > b0:
            t = (rn - b0) / bevel
            s += 0.30 * t * facing - 0.22 * t * t
        for g, w in grooves:
            t = (r - g * R) / w
            s -= groove_depth * math.exp(-t * t * 2.5)
            s += 0.28 * math.exp(-(t + 1.2) ** 2 * 3.0) * facing
            s -= 0.18 * math.exp(-(t - 1.2) ** 2 * 3.0) * facing
            s += 0.12 * math.exp(-(t - 1.3) ** 2 * 3.0) * -facing
        if metal:
            ang = math.atan2(dy, dx)
            sheen = (0.5 + 0.5 * math.cos(2 * (ang + 0.8))) ** 3
            brushed = (n(r * 0.9, ang * 3.0) - 0.5) * 0.12
            s += metal * (0.45 * sheen - 0.18) + brushed * metal
        if gloss:
            hx, hy = C + LX * R * 0.45, C + LY * R * 0.45
            d2 = ((x - hx) ** 2 + (y - hy) ** 2) / (R * 0.38) ** 2
            s += gloss * math.exp(-d2 * 2.0)
        return _apply(col, clamp(s, -0.9, 0.9))
    return fn


def petals(cv, n, r_in, r_out, width, color, rot=0.0):
    """An n-petal rosette: each petal a lens between two circles."""
    for k in range(n):
        a = rot + k * 2 * math.pi / n
        ca, sa = math.cos(a), math.sin(a)
        mid = (r_in + r_out) / 2.0
        half = (r_out - r_in) / 2.0
        # lens: intersection of two circles whose chord is the petal's axis
        rr = (half * half + width * width) / (2 * width)
        off = rr - width
        px, py = C + ca * mid * R, C + sa * mid * R
        nx, ny = -sa, ca
        c1 = sd_circle(px + nx * off * R, py + ny * off * R, rr * R)
        c2 = sd_circle(px - nx * off * R, py - ny * off * R, rr * R)
        cv.fill(lambda x, y, c1=c1, c2=c2: max(c1(x, y), c2(x, y)), color)


def ring(cv, rf, w_px, color):
    cv.fill(sd_ring(C, C, rf * R - w_px / 2.0, rf * R + w_px / 2.0), color)


def star(cv, r_out, r_in, n, color, rot=-math.pi / 2):
    cv.fill(sd_polygon(star_points(C, C, r_out * R, r_in * R, n, rot)), color)


def disc(cv, rf, color):
    cv.fill(sd_circle(C, C, rf * R), color)


# Every piece's outer edge is darkened, so that a light piece stands out from the light board as
# well as a dark one does (at least 3:1 in contrast).
EDGE_FROM, EDGE_TO, EDGE_DARK = 0.78, 0.87, 0.80


def dark_edge(cv):
    for py in range(cv.h):
        for px in range(cv.w):
            rn = math.hypot(px + 0.5 - C, py + 0.5 - C) / R
            if rn < EDGE_FROM:
                continue
            k = 1.0 - EDGE_DARK * smoothstep(EDGE_FROM, EDGE_TO, rn)
            i = py * cv.w + px
            cv.r[i] *= k
            cv.g[i] *= k
            cv.b[i] *= k


def finish(cv, **kw):
    cv.shade(lighting(**kw))
    dark_edge(cv)
    return cv


# ---------------- strikers ----------------

def striker_1():
    cv = base_disc(radial("f8f2e4", "e4d6b6"))
    ring(cv, 0.86, 3.0, hexcol("b08f5c"))
    ring(cv, 0.81, 1.5, hexcol("b08f5c"))
    ring(cv, 0.52, 1.5, hexcol("c7ab7a"))
    petals(cv, 8, 0.06, 0.48, 0.07, hexcol("dcc596"), rot=math.pi / 8)
    petals(cv, 8, 0.06, 0.36, 0.05, hexcol("c9a66c"))
    disc(cv, 0.08, hexcol("b08f5c"))
    disc(cv, 0.045, hexcol("f5ecd8"))
    return finish(cv, grooves=[(0.66, 2.2), (0.95, 2.0)], gloss=0.22, groove_depth=0.22, bevel=0.06)


def striker_2():
    cv = base_disc(radial("2f75d6", "123b80"))
    ring(cv, 0.84, 6.0, hexcol("f4f7fb"))
    ring(cv, 0.76, 2.0, hexcol("f4f7fb"))
    star(cv, 0.46, 0.22, 6, hexcol("f4f7fb"))
    disc(cv, 0.1, hexcol("1d5bb8"))
    return finish(cv, grooves=[(0.62, 2.0)], gloss=0.30, groove_depth=0.25)


def striker_3():
    cv = base_disc(radial("d63a34", "8a1414"))
    cv.fill(sd_ring(C, C, 0.70 * R, 0.80 * R), hexcol("e2b54e"))
    ring(cv, 0.66, 1.6, hexcol("e2b54e"))
    ring(cv, 0.84, 1.6, hexcol("e2b54e"))
    ring(cv, 0.30, 2.0, hexcol("6e0d0d"))
    ring(cv, 0.48, 2.0, hexcol("6e0d0d"))
    disc(cv, 0.13, hexcol("e2b54e"))
    return finish(cv, grooves=[(0.93, 2.0)], gloss=0.28, groove_depth=0.22)


def striker_4():
    g1, g2 = hexcol("34a060"), hexcol("237445")

    step = 2 * math.pi / 12

    def sectors(x, y):
        a = math.atan2(y - C, x - C) % (2 * math.pi)
        k = a / step
        frac = k - math.floor(k)
        r = max(math.hypot(x - C, y - C), 1.0)
        # distance in pixels to the nearest sector border, signed by sector parity
        d = min(frac, 1 - frac) * step * r
        light = int(math.floor(k)) % 2 == 0
        t = clamp(0.5 + d) if light else clamp(0.5 - d)
        return mix(g2, g1, t)
    cv = base_disc(lambda x, y: hexcol("1c5a37"))
    cv.fill(sd_circle(C, C, 0.70 * R), sectors)
    ring(cv, 0.72, 4.0, hexcol("f2f5ee"))
    ring(cv, 0.86, 2.0, hexcol("f2f5ee"))
    disc(cv, 0.16, hexcol("f2f5ee"))
    disc(cv, 0.11, hexcol("2c8c53"))
    return finish(cv, grooves=[(0.94, 2.0)], gloss=0.28, groove_depth=0.2)


def striker_5():
    cv = base_disc(radial("e9c154", "b8891f"))
    star(cv, 0.53, 0.33, 8, hexcol("8a6314"), rot=-math.pi / 2)
    star(cv, 0.50, 0.31, 8, hexcol("fbe69a"), rot=-math.pi / 2)
    disc(cv, 0.15, hexcol("c9982b"))
    return finish(cv, grooves=[(0.36, 2.2), (0.62, 2.2), (0.86, 2.2)], metal=0.9, gloss=0.15,
                  groove_depth=0.3, seed=5)


def striker_6():
    gold = hexcol("d9ad45")
    cv = base_disc(radial("262626", "0b0b0b"))
    cv.fill(sd_ring(C, C, 0.84 * R, 0.90 * R), gold)
    ring(cv, 0.78, 2.0, gold)
    star(cv, 0.64, 0.26, 5, gold)
    star(cv, 0.50, 0.20, 5, hexcol("f0cf72"))
    disc(cv, 0.07, hexcol("111111"))
    return finish(cv, grooves=[(0.96, 1.6)], gloss=0.25, groove_depth=0.2)


def striker_7():
    cv = base_disc(wood("b07a48", "5e3418", seed=7, rings=6.0, angle=0.5))
    return finish(cv, grooves=[(0.30, 2.4), (0.60, 2.4), (0.88, 2.4)], gloss=0.08, groove_depth=0.4)


def striker_8():
    cv = base_disc(radial("8e5bd0", "4b2486"))
    ring(cv, 0.84, 5.0, hexcol("e9e4f2"))
    star(cv, 0.44, 0.20, 8, hexcol("e9e4f2"), rot=-math.pi / 2 + math.pi / 8)
    disc(cv, 0.09, hexcol("5a2f9a"))
    return finish(cv, grooves=[(0.64, 2.0)], gloss=0.30, groove_depth=0.25)


def striker_9():
    cv = base_disc(radial("2fb8b0", "0f6a66"))
    for rf in (0.82, 0.62, 0.42):
        ring(cv, rf, 4.0, hexcol("f2efe4"))
    disc(cv, 0.14, hexcol("f2efe4"))
    return finish(cv, grooves=[(0.95, 1.8)], gloss=0.26, groove_depth=0.2)


def striker_sheet():
    """Two more strikers side by side on one picture, cut apart by the customisation screen."""
    sheet = Canvas(2 * SIZE, SIZE)
    for k, part in enumerate((striker_8(), striker_9())):
        for y in range(SIZE):
            for x in range(SIZE):
                i, j = y * SIZE + x, y * 2 * SIZE + k * SIZE + x
                sheet.r[j], sheet.g[j], sheet.b[j], sheet.a[j] = part.r[i], part.g[i], part.b[i], part.a[i]
    return sheet


# ---------------- carrom men ----------------

MAN_GROOVES = [(0.24, 2.2), (0.50, 2.4), (0.76, 2.4)]


def man_wood(light, dark, seed, **kw):
    cv = base_disc(wood(light, dark, seed, rings=8.0))
    return finish(cv, grooves=MAN_GROOVES, **kw)


def man_painted(color_in, color_out, seed, gloss=0.06, metal=0.0):
    paint = radial(color_in, color_out)
    cv = base_disc(wood("ffffff", "000000", seed, rings=8.0, amount=0.035, base=paint))
    return finish(cv, grooves=MAN_GROOVES, gloss=gloss, metal=metal, seed=seed)


def man_light():
    return man_wood("f3e2bd", "d6b584", seed=21, gloss=0.03)


def man_dark():
    return man_wood("3a281c", "140c08", seed=22, gloss=0.05, groove_depth=0.5)


def queen_with(body_in, body_out, band):
    """The queen: a bright band inside its dark edge tells it from the dark men beside it."""
    cv = base_disc(radial(body_in, body_out))
    ring(cv, 0.66, 0.16 * R, hexcol(band))
    star(cv, 0.17, 0.08, 5, hexcol(band))
    return finish(cv, grooves=MAN_GROOVES[:2], gloss=0.12, groove_depth=0.32)


def queen():
    return queen_with("d42a3c", "8f0c1e", "f0c35a")


def queen_colour_blind():
    """Blue, between the white and the black men in lightness: apart from both for every eye."""
    return queen_with("2f86e0", "1a5cab", "f4f1e8")


TEXTURES = {
    "s_1": striker_1, "s_2": striker_2, "s_3": striker_3, "s_4": striker_4,
    "s_5": striker_5, "s_6": striker_6, "s_7": striker_7, "striker_sheet": striker_sheet,
    "p_1": man_dark, "p_2": man_light,
    "p_3": lambda: man_painted("f08a3a", "c45f1a", 23),
    "p_4": lambda: man_painted("3b7fe0", "1f4fa6", 24),
    "p_5": lambda: man_painted("3bb366", "1f7a40", 25),
    "p_6": lambda: man_painted("8e50c4", "5b2a8a", 26),
    "p_7": lambda: man_painted("d5d9dd", "9aa0a6", 27, gloss=0.1, metal=0.7),
    "p_8": lambda: man_painted("e6bf52", "b4871f", 28, gloss=0.1, metal=0.8),
    "queen": queen, "queen_cb": queen_colour_blind,
}
