# SPDX-License-Identifier: MIT
"""Small anti-aliased rasteriser: shapes are signed distance functions in pixel units
(negative inside) and are filled with analytic coverage, or supersampled for plain
inside/outside tests. Colours are straight RGBA floats in 0..1; the canvas keeps
premultiplied values so layering is a plain "over"."""

import math

from png import write_png


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hexcol(s, alpha=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0, int(s[4:6], 16) / 255.0, alpha)


# ---- signed distance functions (pixel units) ----

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_ring(cx, cy, r_in, r_out):
    mid, half = (r_in + r_out) * 0.5, (r_out - r_in) * 0.5
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - mid) - half


def sd_segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-12
    half = width * 0.5

    def f(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - half
    return f


def sd_round_rect(x0, y0, x1, y1, rad):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - rad, (y1 - y0) * 0.5 - rad

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - rad
    return f


def sd_polygon(pts):
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-12))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def sd_intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def sd_subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def star_points(cx, cy, r_out, r_in, n, rot=-math.pi / 2):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = rot + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


class Canvas:
    def __init__(self, w, h, bg=(0.0, 0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        a = bg[3]
        self.r = [bg[0] * a] * (w * h)
        self.g = [bg[1] * a] * (w * h)
        self.b = [bg[2] * a] * (w * h)
        self.a = [a] * (w * h)

    def _bbox(self, bbox):
        if bbox is None:
            return 0, 0, self.w, self.h
        x0, y0, x1, y1 = bbox
        return (max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1),
                min(self.w, int(math.ceil(x1)) + 2), min(self.h, int(math.ceil(y1)) + 2))

    def blend(self, i, col, cov):
        a = col[3] * cov
        if a <= 0.0:
            return
        k = 1.0 - a
        self.r[i] = col[0] * a + self.r[i] * k
        self.g[i] = col[1] * a + self.g[i] * k
        self.b[i] = col[2] * a + self.b[i] * k
        self.a[i] = a + self.a[i] * k

    def fill(self, sdf, color, bbox=None, aa=1.0):
        """Fill where sdf < 0 with ~1 px analytic anti-aliasing. color: RGBA or f(x, y)->RGBA."""
        x0, y0, x1, y1 = self._bbox(bbox)
        call = callable(color)
        inv = 1.0 / aa
        for py in range(y0, y1):
            y = py + 0.5
            row = py * self.w
            for px in range(x0, x1):
                x = px + 0.5
                d = sdf(x, y)
                cov = 0.5 - d * inv
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                self.blend(row + px, color(x, y) if call else color, cov)

    def fill_ss(self, inside, color, bbox=None, n=4):
        """Supersampled fill (n x n samples per pixel) for a plain inside(x, y) test."""
        x0, y0, x1, y1 = self._bbox(bbox)
        offs = [(k + 0.5) / n for k in range(n)]
        total = float(n * n)
        call = callable(color)
        for py in range(y0, y1):
            row = py * self.w
            for px in range(x0, x1):
                hits = 0
                for oy in offs:
                    for ox in offs:
                        if inside(px + ox, py + oy):
                            hits += 1
                if hits:
                    self.blend(row + px, color(px + 0.5, py + 0.5) if call else color, hits / total)

    def shade(self, fn, bbox=None):
        """fn(x, y, (r, g, b, a) straight) -> new straight RGBA, for lighting passes."""
        x0, y0, x1, y1 = self._bbox(bbox)
        for py in range(y0, y1):
            row = py * self.w
            for px in range(x0, x1):
                i = row + px
                a = self.a[i]
                if a <= 0.0:
                    continue
                r, g, b, na = fn(px + 0.5, py + 0.5, (self.r[i] / a, self.g[i] / a, self.b[i] / a, a))
                self.r[i], self.g[i], self.b[i], self.a[i] = r * na, g * na, b * na, na

    def mask(self, sdf, bbox=None):
        """Multiply alpha by the coverage of sdf (clip to a shape), everything outside bbox cleared."""
        x0, y0, x1, y1 = self._bbox(bbox)
        for py in range(self.h):
            row = py * self.w
            for px in range(self.w):
                i = row + px
                if self.a[i] <= 0.0:
                    continue
                if x0 <= px < x1 and y0 <= py < y1:
                    cov = clamp(0.5 - sdf(px + 0.5, py + 0.5))
                else:
                    cov = 0.0
                if cov < 1.0:
                    self.r[i] *= cov
                    self.g[i] *= cov
                    self.b[i] *= cov
                    self.a[i] *= cov

    def to_bytes(self):
        out = bytearray(self.w * self.h * 4)
        for i in range(self.w * self.h):
            a = self.a[i]
            if a <= 1.0 / 512:
                continue
            inv = 1.0 / a
            o = i * 4
            out[o] = int(clamp(self.r[i] * inv) * 255 + 0.5)
            out[o + 1] = int(clamp(self.g[i] * inv) * 255 + 0.5)
            out[o + 2] = int(clamp(self.b[i] * inv) * 255 + 0.5)
            out[o + 3] = int(clamp(a) * 255 + 0.5)
        return out

    def save(self, path):
        write_png(path, self.w, self.h, self.to_bytes())
