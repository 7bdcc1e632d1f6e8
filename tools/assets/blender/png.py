"""A tiny PNG writer and a pixel canvas, standard library only (zlib)."""
import struct
import zlib


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0), alpha=False):
        self.w, self.h, self.alpha = w, h, alpha
        px = tuple(fill) + ((255,) if alpha and len(fill) == 3 else ())
        self.px = [list(px) for _ in range(w * h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            p = self.px[y * self.w + x]
            for i, v in enumerate(c[:len(p)]):
                p[i] = max(0, min(255, int(round(v))))

    def get(self, x, y):
        return self.px[y * self.w + x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)

    def png(self):
        channels = 4 if self.alpha else 3
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                rows.extend(bytes(self.px[y * self.w + x][:channels]))

        def chunk(kind, data):
            c = kind + data
            return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if self.alpha else 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png())


def hexrgb(v):
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def shade(c, k):
    return tuple(min(255, x * k) for x in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))
