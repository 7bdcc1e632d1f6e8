"""The shirt pictures: one 256 x 256 picture per shirt id, in the footballer's layout
(footballer.py): shirt, sleeves, shorts, socks, boots, skin, hair and face. Shading by the
angle around each part is painted in, since the game draws unlit.
Shirt id s is the picture 3d/player/<1000 + s>.png.
"""
import math

import footballer as F
from png import Canvas, hexrgb, mix, shade
from shapes import cyl_brightness

SKIN_TONES = {"light": 0xF1C9A5, "medium": 0xD9A27A, "tan": 0xB57B52, "dark": 0x7A4B2E}
HAIR = {"black": 0x1E1A17, "brown": 0x5A3A22, "blond": 0xD9B45A, "red": 0x9C4A1E, "grey": 0x8A8A8A}

# id: (name, shirt, second, pattern, shorts, socks, boots, skin, hair, number colour)
DESIGNS = {
    0: ("home blue", 0x1E4FC2, 0xFFFFFF, "collar", 0xFFFFFF, 0xD8232A, 0x111111, "light", "brown", 0xFFFFFF),
    1: ("yellow and green", 0xF7D417, 0x0B8F3A, "collar", 0x1747A6, 0xFFFFFF, 0x0B8F3A, "tan", "black", 0x0B8F3A),
    2: ("orange", 0xF36C12, 0x1B1B1B, "collar", 0xF36C12, 0xF36C12, 0x111111, "light", "blond", 0x1B1B1B),
    3: ("sky-blue stripes", 0x75AADB, 0xFFFFFF, "stripes", 0x111111, 0xFFFFFF, 0x111111, "medium", "black", 0x111111),
    4: ("white and black", 0xFFFFFF, 0x111111, "band", 0x111111, 0xFFFFFF, 0x111111, "light", "blond", 0x111111),
    5: ("azure", 0x1F5FB0, 0xFFFFFF, "collar", 0xFFFFFF, 0x1F5FB0, 0x111111, "medium", "black", 0xFFFFFF),
    6: ("red and yellow", 0xC8102E, 0xFFC400, "band", 0x1A2A6C, 0x111111, 0x111111, "medium", "brown", 0xFFC400),
    7: ("white and red", 0xFFFFFF, 0xCE1124, "cross", 0x0A1F5C, 0xFFFFFF, 0x111111, "light", "red", 0x0A1F5C),
    8: ("deep red and green", 0xA6192E, 0x006B3F, "sash", 0x006B3F, 0xA6192E, 0x111111, "tan", "black", 0xFFC400),
    9: ("red and white checks", 0xE10600, 0xFFFFFF, "checks", 0xFFFFFF, 0x1D3F8F, 0x111111, "light", "brown", 0x1D3F8F),
    10: ("green", 0x006847, 0xCE1126, "collar", 0xFFFFFF, 0xCE1126, 0x111111, "tan", "black", 0xFFFFFF),
    11: ("gold", 0xE8B923, 0xFFF4C2, "hoops", 0xFFFFFF, 0xE8B923, 0xE8B923, "medium", "blond", 0x7A5A00),
    100: ("opponent red", 0xB3121B, 0x1B1B1B, "collar", 0x1B1B1B, 0xB3121B, 0x111111, "light", "black", 0xFFFFFF),
    101: ("opponent navy", 0x14224D, 0xE8E8E8, "halves", 0x14224D, 0x14224D, 0x111111, "dark", "black", 0xFFFFFF),
    102: ("opponent purple", 0x5B2A86, 0xFFFFFF, "hoops", 0xFFFFFF, 0x5B2A86, 0x111111, "tan", "brown", 0xFFFFFF),
    200: ("referee", 0x141414, 0xF4D22B, "collar", 0x141414, 0x141414, 0x111111, "light", "grey", 0xF4D22B),
    201: ("pitch staff", 0xF0F0F0, 0xD01C1F, "band", 0xF0F0F0, 0xF0F0F0, 0xFFFFFF, "medium", "brown", 0xD01C1F),
}
NUMBERS = {0: "10", 1: "9", 2: "14", 3: "10", 4: "13", 5: "21", 6: "8", 7: "4", 8: "7", 9: "10", 10: "11", 11: "1",
           100: "5", 101: "6", 102: "3", 200: "", 201: ""}

DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def fill_region(cv, r, colour_at):
    """colour_at(u, v) -> rgb; painted with the shading of the angle u around the part."""
    x0, y0, x1, y1 = r
    for y in range(y0, y1):
        v = (y - y0 + 0.5) / (y1 - y0)
        for x in range(x0, x1):
            u = (x - x0 + 0.5) / (x1 - x0)
            c = colour_at(u, v)
            if c is None:
                continue
            cv.set(x, y, shade(c, cyl_brightness(2 * math.pi * u)))


def shirt_picture(sid):
    name, main, second, pattern, shorts, socks, boots, skin, hair, number = DESIGNS[sid]
    main, second, shorts, socks, boots = map(hexrgb, (main, second, shorts, socks, boots))
    skin_c, hair_c, num_c = hexrgb(SKIN_TONES[skin]), hexrgb(HAIR[hair]), hexrgb(number)
    cv = Canvas(256, 256, fill=skin_c)

    def torso(u, v):
        # u: 0 = left side, 0.25 = back, 0.5 = right side, 0.75 = front; v: 0 collar, 1 hem
        if v < 0.06:
            return second
        if pattern == "stripes":
            return second if int(u * 16) % 2 else main
        if pattern == "hoops":
            return second if 0.2 < v < 0.9 and int(v * 9) % 2 else main
        if pattern == "halves":
            return main if u < 0.5 else second
        if pattern == "band":
            return second if 0.28 < v < 0.42 else main
        if pattern == "checks":
            return second if (int(u * 16) + int(v * 8)) % 2 else main
        if pattern == "sash":
            d = (u - 0.75) * 2.0 - (v - 0.5) * 1.1
            return second if abs(d) < 0.12 or abs(d + 2.0) < 0.12 else main
        if pattern == "cross":
            return second if abs(u - 0.75) < 0.03 or 0.28 < v < 0.34 and 0.6 < u < 0.9 else main
        return main

    fill_region(cv, F.TORSO, torso)
    fill_region(cv, F.SLEEVE, lambda u, v: second if v > 0.82 else (main if pattern != "halves" else second))
    fill_region(cv, F.SHORTS, lambda u, v: second if v < 0.12 else shorts)
    fill_region(cv, F.THIGH_SHORTS, lambda u, v: second if v > 0.85 and pattern != "band" else shorts)
    fill_region(cv, F.SKIN, lambda u, v: skin_c)
    fill_region(cv, F.SOCKS, lambda u, v: second if 0.12 < v < 0.22 else socks)
    fill_region(cv, F.BOOTS, lambda u, v: (230, 230, 230) if abs(v - 0.5) < 0.06 else boots)
    fill_region(cv, F.HAIR, lambda u, v: hair_c)
    fill_region(cv, F.TRIM, lambda u, v: second)

    def face(u, v):
        # head strip: u 0.75 is the nose, v from the crown down
        if v < 0.28:
            return hair_c
        c = skin_c
        du = u - 0.75
        if 0.42 < v < 0.47 and 0.035 < abs(du) < 0.085:
            return mix(hair_c, skin_c, 0.2)  # eyebrows
        if 0.49 < v < 0.56 and 0.04 < abs(du) < 0.075:
            return (250, 250, 250) if abs(du) > 0.06 else (40, 30, 25)  # eyes
        if 0.68 < v < 0.71 and abs(du) < 0.045:
            return (150, 70, 60)  # mouth
        if 0.55 < v < 0.66 and abs(du) < 0.015:
            return shade(skin_c, 0.85)  # nose
        return c

    fill_region(cv, F.FACE, face)
    # the number on the back (u 0.25 of the torso), and a small one on the front
    if NUMBERS.get(sid):
        draw_number(cv, NUMBERS[sid], F.TORSO, 0.25, 0.2, 4, num_c)
        draw_number(cv, NUMBERS[sid], F.TORSO, 0.70, 0.12, 1, num_c)
    else:
        crest(cv, F.TORSO, second)
    return cv


def draw_number(cv, text, r, u, v, cell, colour):
    x0, y0, x1, y1 = r
    w = len(text) * 4 * cell - cell
    left = int(x0 + u * (x1 - x0) - w / 2)
    top = int(y0 + v * (y1 - y0))
    for i, ch in enumerate(text):
        for row, bits in enumerate(DIGITS[ch]):
            for col, b in enumerate(bits):
                if b == "1":
                    x = left + (i * 4 + col) * cell
                    y = top + row * cell * 2
                    cv.rect(x, y, x + cell, y + cell * 2, colour)


def crest(cv, r, colour):
    x0, y0, x1, y1 = r
    cx, cy = int(x0 + 0.70 * (x1 - x0)), int(y0 + 0.16 * (y1 - y0))
    cv.rect(cx - 3, cy - 3, cx + 3, cy + 3, colour)


def shirt_ids():
    return sorted(DESIGNS)
