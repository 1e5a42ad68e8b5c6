#!/usr/bin/env python3
"""Draws the window icons (host/icons/vellora-128.png and vellora-256.png).

The icons are committed; run this only to change them: python3 scripts/make-icons.py
A rounded square in the page's indigo-to-violet, a white V and a four-pointed spark, each
edge anti-aliased from its distance to the shape.
"""
import math
import struct
import zlib
from pathlib import Path

TOP = (0x4F, 0x46, 0xE5)     # indigo-600
BOTTOM = (0x7C, 0x3A, 0xED)  # violet-600


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def rounded_square_distance(px, py, half, radius):
    qx, qy = abs(px) - half + radius, abs(py) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(distance, pixel):
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def pixel_colour(x, y, size):
    # Coordinates in units of the icon's side, origin at the centre.
    px, py, pixel = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5, 1.0 / size
    back = coverage(rounded_square_distance(px, py, 0.46, 0.11), pixel)
    stroke = 0.055
    v = min(segment_distance(px, py, -0.20, -0.19, 0.0, 0.22), segment_distance(px, py, 0.20, -0.19, 0.0, 0.22))
    mark = coverage(v - stroke, pixel)
    # A four-pointed spark (an astroid), its distance estimated from the implicit function.
    sx, sy, reach = abs(px - 0.285) + 1e-9, abs(py + 0.285) + 1e-9, 0.09
    f = math.sqrt(sx) + math.sqrt(sy) - math.sqrt(reach)
    gradient = math.hypot(0.5 / math.sqrt(sx), 0.5 / math.sqrt(sy))
    spark = coverage(f / gradient, pixel)
    white = max(mark, spark)
    shade = (py + 0.5)
    base = [round(t + (b - t) * shade) for t, b in zip(TOP, BOTTOM)]
    rgb = [round(c + (255 - c) * white) for c in base]
    return bytes(rgb + [round(255 * back)])


def png(size):
    rows = b"".join(b"\0" + b"".join(pixel_colour(x, y, size) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(__file__).resolve().parent.parent / "host" / "icons"
    out.mkdir(exist_ok=True)
    for size in (128, 256):
        (out / f"vellora-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
