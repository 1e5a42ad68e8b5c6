#!/usr/bin/env python3
"""Draws the icons: host/icons/vellora-128.png and vellora-256.png (the window's, and the
package's in the hicolor theme) and host/icons/vellora.svg (the package's scalable one).

The icons are committed; run this only to change them: python3 scripts/make-icons.py
A rounded square in the page's indigo-to-violet, a white V and a four-pointed spark; in the
PNGs each edge is anti-aliased from its distance to the shape, and the SVG draws the same
shapes.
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


def svg():
    side = 256

    def at(u):  # a coordinate in units of the side, origin at the centre, to SVG's
        return round((u + 0.5) * side, 2)

    hex_colour = "#{:02X}{:02X}{:02X}".format
    cx, cy, reach = 0.285, -0.285, 0.09
    steps = 96
    spark = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        c, s = math.cos(t), math.sin(t)
        spark.append(f"{at(cx + reach * math.copysign(c ** 4, c))},{at(cy + reach * math.copysign(s ** 4, s))}")
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 {side} {side}">
  <defs>
    <linearGradient id="shade" x1="0" y1="0" x2="0" y2="{side}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hex_colour(*TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(*BOTTOM)}"/>
    </linearGradient>
  </defs>
  <rect x="{at(-0.46)}" y="{at(-0.46)}" width="{0.92 * side:.2f}" height="{0.92 * side:.2f}" rx="{0.11 * side:.2f}" fill="url(#shade)"/>
  <polyline points="{at(-0.20)},{at(-0.19)} {at(0.0)},{at(0.22)} {at(0.20)},{at(-0.19)}" fill="none" stroke="#FFFFFF"
            stroke-width="{0.11 * side:.2f}" stroke-linecap="round" stroke-linejoin="round"/>
  <polygon points="{' '.join(spark)}" fill="#FFFFFF"/>
</svg>
"""


def main():
    out = Path(__file__).resolve().parent.parent / "host" / "icons"
    out.mkdir(exist_ok=True)
    for size in (128, 256):
        (out / f"vellora-{size}.png").write_bytes(png(size))
    (out / "vellora.svg").write_text(svg())


if __name__ == "__main__":
    main()
