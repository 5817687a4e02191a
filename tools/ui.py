# SPDX-License-Identifier: MIT
"""UI pictures and icons (drawn at twice the 720 x 1280 reference layout)."""

import math

from raster import (Canvas, clamp, hexcol, mix, sd_circle, sd_intersect, sd_polygon, sd_ring,
                    sd_round_rect, sd_segment, sd_subtract, sd_union, smoothstep, star_points)

WHITE = (1.0, 1.0, 1.0, 1.0)


def vgrad(y0, y1, c0, c1):
    a, b = hexcol(c0), hexcol(c1)
    return lambda x, y: mix(a, b, clamp((y - y0) / (y1 - y0)))


def ring_png():
    cv = Canvas(256, 256)
    c, r_mid, half = 128.0, 112.0, 6.0
    dashes = 24
    step = 2 * math.pi / dashes
    dash_half = step * 0.30
    band = sd_ring(c, c, r_mid - half, r_mid + half)

    def dash(x, y):
        a = math.atan2(y - c, x - c) % step - step / 2
        return (abs(a) - dash_half) * r_mid
    cv.fill(sd_intersect(band, dash), WHITE)
    return cv


def arrow_png():
    cv = Canvas(64, 256)
    head = sd_polygon([(32, 4), (60, 72), (32, 58), (4, 72)])
    shaft = sd_round_rect(24, 50, 40, 252, 8)
    cv.fill(sd_union(head, shaft), lambda x, y: (1, 1, 1, 1.0 - 0.55 * smoothstep(80, 252, y)))
    return cv


def dot_png():
    cv = Canvas(32, 32)
    cv.fill(sd_circle(16, 16, 15.5),
            lambda x, y: (1, 1, 1, 1.0 - smoothstep(8.0, 15.5, math.hypot(x - 16, y - 16))))
    return cv


def clock_png():
    cv = Canvas(128, 128)
    cv.fill(sd_circle(64, 64, 63.5), WHITE)
    return cv


def slider(enabled):
    cv = Canvas(640, 64)
    outer = sd_round_rect(2, 6, 638, 58, 26)
    inner = sd_round_rect(10, 14, 630, 50, 18)
    if enabled:
        cv.fill(outer, vgrad(6, 58, "8a5522", "4a2a10"))
        cv.fill(inner, vgrad(14, 50, "f7d98a", "c98f2c"))
        cv.fill(sd_round_rect(16, 17, 624, 28, 6), (1, 1, 1, 0.35))
    else:
        cv.fill(outer, vgrad(6, 58, "6d6d6d", "3c3c3c"))
        cv.fill(inner, vgrad(14, 50, "b9b9b9", "8a8a8a"))
        cv.fill(sd_round_rect(16, 17, 624, 28, 6), (1, 1, 1, 0.18))
    cv.fill(sd_round_rect(40, 30, 600, 34, 2), (0, 0, 0, 0.18))
    return cv


def panel_png():
    cv = Canvas(256, 256)
    cv.fill(sd_round_rect(0, 0, 256, 256, 40), (1, 1, 1, 0.85))
    cv.fill(sd_round_rect(4, 4, 252, 252, 36), (0.09, 0.07, 0.06, 0.86))
    cv.fill(sd_subtract(sd_round_rect(9, 9, 247, 247, 31), sd_round_rect(11, 11, 245, 245, 29)),
            (1, 1, 1, 0.18))
    return cv


def dialog_png():
    """The panel of a dialogue: the same shape, opaque, so nothing behind it shows through."""
    cv = Canvas(256, 256)
    cv.fill(sd_round_rect(0, 0, 256, 256, 40), (0.93, 0.90, 0.85, 1))
    cv.fill(sd_round_rect(4, 4, 252, 252, 36), vgrad(4, 252, "2a211b", "17120e"))
    cv.fill(sd_subtract(sd_round_rect(9, 9, 247, 247, 31), sd_round_rect(11, 11, 245, 245, 29)),
            (1, 1, 1, 0.18))
    return cv


def button_png():
    cv = Canvas(256, 96)
    cv.fill(sd_round_rect(2, 6, 254, 94, 30), (0, 0, 0, 0.35))
    cv.fill(sd_round_rect(2, 2, 254, 88, 30), vgrad(2, 88, "7a4a1e", "4a2a10"))
    cv.fill(sd_round_rect(6, 6, 250, 84, 26), vgrad(6, 84, "f6d47e", "cf9433"))
    cv.fill(sd_round_rect(14, 10, 242, 40, 16), (1, 1, 1, 0.28))
    return cv


def button_off_png():
    """The button's shape in a quiet grey: a choice not taken."""
    cv = Canvas(256, 96)
    cv.fill(sd_round_rect(2, 6, 254, 94, 30), (0, 0, 0, 0.25))
    cv.fill(sd_round_rect(2, 2, 254, 88, 30), vgrad(2, 88, "6e6254", "4a4036"))
    cv.fill(sd_round_rect(6, 6, 250, 84, 26), vgrad(6, 84, "d8d0c4", "aaa092"))
    cv.fill(sd_round_rect(14, 10, 242, 40, 16), (1, 1, 1, 0.22))
    return cv


def cell_selected_png():
    """A grid cell chosen by the player: the panel inside a thick gold frame."""
    cv = Canvas(256, 256)
    cv.fill(sd_round_rect(0, 0, 256, 256, 40), vgrad(0, 256, "f6d47e", "b97a22"))
    cv.fill(sd_round_rect(14, 14, 242, 242, 28), vgrad(14, 242, "8a6440", "5e4028"))
    cv.fill(sd_subtract(sd_round_rect(18, 18, 238, 238, 25), sd_round_rect(20, 20, 236, 236, 23)),
            (1, 0.85, 0.45, 0.35))
    return cv


def back_png():
    cv = Canvas(96, 96)
    cv.fill(sd_ring(48, 48, 40, 46), WHITE)
    head = sd_union(sd_segment(26, 48, 46, 28, 9), sd_segment(26, 48, 46, 68, 9))
    shaft = sd_segment(28, 48, 70, 48, 9)
    cv.fill(sd_union(head, shaft), WHITE)
    return cv


def crown_sdf(cx, cy, s):
    """Crown glyph centred at (cx, cy), s = half width in pixels."""
    pts = [(-1.0, 0.55), (-1.0, -0.35), (-0.5, 0.05), (0.0, -0.6), (0.5, 0.05), (1.0, -0.35),
           (1.0, 0.55)]
    body = sd_polygon([(cx + px * s, cy + py * s) for px, py in pts])
    balls = [sd_circle(cx + bx * s, cy + by * s, 0.14 * s) for bx, by in ((-1.0, -0.45), (0.0, -0.72),
                                                                       (1.0, -0.45))]
    band = sd_round_rect(cx - 1.0 * s, cy + 0.62 * s, cx + 1.0 * s, cy + 0.86 * s, 0.06 * s)
    return sd_union(body, band, *balls)


def queen_marker_png():
    cv = Canvas(96, 96)
    cv.fill(sd_circle(48, 48, 46), vgrad(2, 94, "d8323f", "8c0c1c"))
    cv.fill(sd_ring(48, 48, 41, 44), hexcol("f2c45a"))
    crown = crown_sdf(48, 50, 24)
    cv.fill(crown, vgrad(28, 72, "fde9a0", "d39a2b"))
    cv.fill(lambda x, y: abs(crown(x, y)) - 0.8, (0.45, 0.25, 0.05, 0.8))
    return cv


def banner_png():
    cv = Canvas(600, 160)
    red_d = vgrad(30, 150, "9c1020", "5e0812")
    # tails behind the band, each with a dark fold where it tucks under
    for sgn in (-1, 1):
        def at(dx, y):
            return (300 + sgn * dx, y)
        cv.fill(sd_polygon([at(200, 50), at(298, 50), at(262, 100), at(298, 150), at(220, 150)]), red_d)
        cv.fill(sd_polygon([at(200, 130), at(220, 150), at(220, 130)]), hexcol("4a050d"))
    band = sd_round_rect(80, 20, 520, 130, 10)
    cv.fill(band, vgrad(20, 130, "e23b48", "a8121f"))
    cv.fill(sd_subtract(sd_round_rect(90, 29, 510, 121, 6), sd_round_rect(94, 33, 506, 117, 4)),
            hexcol("f2c45a"))
    cv.fill(sd_round_rect(96, 36, 504, 62, 8), (1, 1, 1, 0.16))
    return cv


# ---- 128 x 128 flat white glyphs ----

def icon(draw):
    cv = Canvas(128, 128)
    draw(cv)
    return cv


def person(cx, top, s):
    head = sd_circle(cx, top + 18 * s, 17 * s)
    body = sd_intersect(sd_circle(cx, top + 80 * s, 38 * s), lambda x, y: y - (top + 78 * s))
    return sd_union(head, body)


def icon_two_players(cv):
    back = person(82, 18, 0.85)
    front = person(50, 30, 1.0)
    gap = lambda x, y: front(x, y) - 5.0
    cv.fill(sd_subtract(back, gap), (1, 1, 1, 0.8))
    cv.fill(front, WHITE)


def icon_robot(cv):
    head = sd_round_rect(24, 36, 104, 100, 16)
    eyes = sd_union(sd_circle(48, 62, 9), sd_circle(80, 62, 9))
    mouth = sd_round_rect(44, 80, 84, 88, 4)
    ears = sd_union(sd_round_rect(14, 54, 24, 80, 4), sd_round_rect(104, 54, 114, 80, 4))
    antenna = sd_union(sd_segment(64, 36, 64, 20, 6), sd_circle(64, 16, 7))
    cv.fill(sd_union(sd_subtract(head, sd_union(eyes, mouth)), ears, antenna), WHITE)
    cv.fill(sd_round_rect(44, 104, 84, 114, 4), WHITE)


def icon_score(cv):
    cup = sd_intersect(sd_circle(64, 30, 42), lambda x, y: 22 - y)
    cup = sd_union(cup, sd_round_rect(22, 18, 106, 32, 4))
    handles = sd_union(sd_ring(24, 44, 11, 17), sd_ring(104, 44, 11, 17))
    handles = sd_subtract(handles, sd_round_rect(24, 20, 104, 90, 0))
    stem = sd_polygon([(58, 70), (70, 70), (74, 96), (54, 96)])
    base = sd_round_rect(38, 96, 90, 112, 4)
    star = sd_polygon(star_points(64, 42, 14, 6, 5))
    cv.fill(sd_subtract(sd_union(cup, handles, stem, base), star), WHITE)


def icon_settings(cv):
    c, teeth = 64.0, 8

    def gear(x, y):
        r = math.hypot(x - c, y - c)
        a = math.atan2(y - c, x - c)
        k = (a / (2 * math.pi / teeth)) % 1.0
        tooth = abs(k - 0.5) < 0.22
        return r < (54 if tooth else 42)
    hole = 17.0

    def inside(x, y):
        return gear(x, y) and math.hypot(x - c, y - c) > hole
    cv.fill_ss(inside, WHITE, n=6)


def icon_info(cv):
    cv.fill(sd_ring(64, 64, 50, 58), WHITE)
    cv.fill(sd_circle(64, 38, 8), WHITE)
    cv.fill(sd_round_rect(56, 54, 72, 96, 4), WHITE)
    cv.fill(sd_round_rect(48, 54, 64, 62, 2), WHITE)
    cv.fill(sd_round_rect(48, 90, 80, 98, 2), WHITE)


def icon_customise(cv):
    palette = sd_circle(62, 64, 52)
    notch = sd_circle(88, 92, 16)
    holes = sd_union(sd_circle(40, 50, 9), sd_circle(62, 34, 9), sd_circle(86, 44, 9),
                     sd_circle(36, 78, 9))
    cv.fill(sd_subtract(sd_subtract(palette, notch), holes), WHITE)


def speaker():
    return sd_union(sd_round_rect(14, 46, 40, 82, 4), sd_polygon([(34, 48), (64, 22), (64, 106),
                                                                   (34, 80)]))


def icon_sound_on(cv):
    arcs = sd_union(sd_ring(58, 64, 20, 28), sd_ring(58, 64, 38, 46))
    wedge = lambda x, y: (abs(y - 64) - (x - 58)) * 0.7071
    cv.fill(sd_union(speaker(), sd_intersect(arcs, wedge)), WHITE)


def icon_sound_off(cv):
    cv.fill(speaker(), WHITE)
    cv.fill(sd_union(sd_segment(78, 48, 110, 80, 9), sd_segment(78, 80, 110, 48, 9)), WHITE)


def icon_share(cv):
    a, b, c = (90, 28), (36, 64), (90, 100)
    links = sd_union(sd_segment(a[0], a[1], b[0], b[1], 8), sd_segment(c[0], c[1], b[0], b[1], 8))
    nodes = sd_union(sd_circle(a[0], a[1], 16), sd_circle(b[0], b[1], 16), sd_circle(c[0], c[1], 16))
    cv.fill(sd_union(links, nodes), WHITE)


def icon_rate(cv):
    f = sd_polygon(star_points(64, 68, 58, 24, 5))
    cv.fill(lambda x, y: f(x, y) + 3.0, WHITE)   # inflate a little for soft tips


def logo_png():
    size, c = 512, 256.0
    cv = Canvas(size, size)
    cv.fill(sd_circle(c, c + 6, 250), (0, 0, 0, 0.35))
    cv.fill(sd_circle(c, c, 246), vgrad(10, 502, "6b3a1f", "2f170b"))
    cv.fill(sd_ring(c, c, 236, 242), hexcol("f2c45a"))
    cv.fill(sd_circle(c, c, 206), vgrad(50, 462, "f4dfb6", "dcbd8b"))
    cv.fill(sd_ring(c, c, 204, 210), hexcol("2f170b"))
    ink, red = hexcol("1b1410"), hexcol("c0262b")
    cv.fill(sd_ring(c, c, 150, 154), ink)
    cv.fill(sd_ring(c, c, 140, 142), ink)
    star = sd_polygon(star_points(c, c, 136, 60, 8))
    cv.fill(star, (red[0], red[1], red[2], 0.85))
    cv.fill(lambda x, y: abs(star(x, y)) - 1.5, ink)
    # pieces: queen in the middle, six men around it, alternating colours
    def man(x, y, light):
        cv.fill(sd_circle(x + 3, y + 4, 31), (0, 0, 0, 0.3))
        cv.fill(sd_circle(x, y, 30), vgrad(y - 30, y + 30, *(("fbf0d8", "d9bd8c") if light else
                                                             ("4a3526", "140c08"))))
        for rr in (10, 20):
            cv.fill(sd_ring(x, y, rr - 1.2, rr + 1.2), (0, 0, 0, 0.25 if light else 0.5))
    for k in range(6):
        a = -math.pi / 2 + k * math.pi / 3
        man(c + 62 * math.cos(a), c + 62 * math.sin(a), k % 2 == 0)
    cv.fill(sd_circle(c + 3, c + 4, 31), (0, 0, 0, 0.3))
    cv.fill(sd_circle(c, c, 30), vgrad(c - 30, c + 30, "e4404f", "8f0c1e"))
    crown = crown_sdf(c, c + 1, 15)
    cv.fill(crown, hexcol("f6d06a"))
    # striker below the pieces, pockets at the four diagonals of the ring
    sy = c + 150
    cv.fill(sd_circle(c + 4, sy + 5, 40), (0, 0, 0, 0.3))
    cv.fill(sd_circle(c, sy, 38), vgrad(sy - 38, sy + 38, "ffffff", "e2d4b4"))
    cv.fill(sd_ring(c, sy, 28, 30.5), hexcol("b08f5c"))
    cv.fill(sd_polygon(star_points(c, sy, 18, 8, 8)), hexcol("c9a66c"))
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        x, y = c + 176 * math.cos(a), c + 176 * math.sin(a)
        cv.fill(sd_circle(x, y, 22), (0.05, 0.04, 0.03, 1))
    return cv


PICTURES = {
    "ring": ring_png, "arrow": arrow_png, "dot": dot_png, "clock": clock_png,
    "slider_bg_enable": lambda: slider(True), "slider_bg_disable": lambda: slider(False),
    "panel": panel_png, "dialog": dialog_png, "button": button_png, "button_off": button_off_png, "cell_selected": cell_selected_png, "back": back_png,
    "queen_marker": queen_marker_png, "banner_queen": banner_png,
    "icon_two_players": lambda: icon(icon_two_players), "icon_robot": lambda: icon(icon_robot),
    "icon_score": lambda: icon(icon_score), "icon_settings": lambda: icon(icon_settings),
    "icon_info": lambda: icon(icon_info), "icon_customise": lambda: icon(icon_customise),
    "icon_sound_on": lambda: icon(icon_sound_on), "icon_sound_off": lambda: icon(icon_sound_off),
    "icon_share": lambda: icon(icon_share), "icon_rate": lambda: icon(icon_rate),
    "logo": logo_png,
}
