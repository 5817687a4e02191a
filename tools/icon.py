# SPDX-License-Identifier: MIT
"""The program's icon in the hicolor theme sizes, scaled down from the emblem (ui/logo.png)."""

from png import read_png, write_png

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def _weights(src, dst):
    """For each output pixel, the (source index, share) pairs of an area-averaging box filter."""
    scale = src / dst
    out = []
    for i in range(dst):
        lo, hi = i * scale, (i + 1) * scale
        taps = []
        j = int(lo)
        while j < hi and j < src:
            share = min(hi, j + 1) - max(lo, j)
            if share > 1e-9:
                taps.append((j, share / scale))
            j += 1
        out.append(taps)
    return out


def scale_down(width, height, rgba, size):
    """Area-averaged in premultiplied alpha, so that transparent pixels lend no colour to the rim."""
    pre = []
    for i in range(0, len(rgba), 4):
        a = rgba[i + 3] / 255.0
        pre.append((rgba[i] * a, rgba[i + 1] * a, rgba[i + 2] * a, a * 255.0))
    wx, wy = _weights(width, size), _weights(height, size)
    rows = []
    for y in range(height):
        line = pre[y * width:(y + 1) * width]
        row = []
        for taps in wx:
            acc = [0.0, 0.0, 0.0, 0.0]
            for j, share in taps:
                p = line[j]
                for k in range(4):
                    acc[k] += p[k] * share
            row.append(acc)
        rows.append(row)
    out = bytearray(size * size * 4)
    for y, taps in enumerate(wy):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j, share in taps:
                p = rows[j][x]
                for k in range(4):
                    acc[k] += p[k] * share
            a = acc[3]
            o = (y * size + x) * 4
            if a > 0:
                for k in range(3):
                    out[o + k] = max(0, min(255, int(acc[k] * 255.0 / a + 0.5)))
            out[o + 3] = max(0, min(255, int(a + 0.5)))
    return out


def make_icon(logo_path, size, path):
    width, height, rgba = read_png(logo_path)
    write_png(path, size, size, scale_down(width, height, rgba, size))
