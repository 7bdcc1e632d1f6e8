#!/usr/bin/env python3
"""Writes the small source pictures of the 2D layer's test atlas (pure Python, no imaging library).

panel.png    24 x 24: a 6-pixel red border around a white centre, inside 2 transparent pixels
             on the left and top only (so the packer trims it into a frame).
red.png      16 x 16 solid red.
green.png    16 x 16 solid green.
blue_dot.png 20 x 20: a blue 8 x 8 square in the middle of transparent pixels.
"""
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def panel(x, y):
    if x < 2 or y < 2:
        return (0, 0, 0, 0)
    if x < 8 or y < 8 or x >= 18 or y >= 18:
        return (255, 0, 0, 255)
    return (255, 255, 255, 255)


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    (out / "panel.png").write_bytes(png(24, 24, panel))
    (out / "red.png").write_bytes(png(16, 16, lambda x, y: (255, 0, 0, 255)))
    (out / "green.png").write_bytes(png(16, 16, lambda x, y: (0, 255, 0, 255)))
    (out / "blue_dot.png").write_bytes(
        png(20, 20, lambda x, y: (0, 0, 255, 255) if 6 <= x < 14 and 6 <= y < 14 else (0, 0, 0, 0)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tools/assets/test_sources")
