# SPDX-License-Identifier: MIT
"""Minimal PNG writer and reader (8-bit RGBA only), built on zlib and struct."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def encode_rgba(width, height, rgba):
    """rgba: bytes-like of width*height*4. Uses the Sub filter on every row (good for gradients)."""
    stride = width * 4
    if len(rgba) != stride * height:
        raise ValueError("pixel buffer has %d bytes, expected %d" % (len(rgba), stride * height))
    raw = bytearray()
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        # Sub filter: each byte minus the byte one pixel to the left.
        prev = bytes(4) + bytes(row[:-4])
        sub = bytes((a - b) & 0xFF for a, b in zip(row, prev))
        raw.append(1)
        raw += sub
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def write_png(path, width, height, rgba):
    with open(path, "wb") as f:
        f.write(encode_rgba(width, height, rgba))


def read_png(path):
    """Decode an 8-bit RGBA, non-interlaced PNG. Returns (width, height, bytearray)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, width = 8, bytearray(), None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError("%s: bad CRC in %r chunk" % (path, kind))
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, ctype, interlace) != (8, 6, 0):
                raise ValueError("%s: only 8-bit RGBA non-interlaced is supported" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if width is None:
        raise ValueError("%s: no IHDR chunk" % path)
    raw = zlib.decompress(bytes(idat))
    stride = width * 4
    out = bytearray(stride * height)
    prev = bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif ftype == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 0xFF
            elif ftype != 0:
                raise ValueError("%s: bad filter type %d" % (path, ftype))
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, out
