"""Builds assets/3d/field.glb: one tile of the pitch, 854 units along z from z = 0, that
the game repeats end to end. Child 0 is the pitch (grass in mown stripes, the lane lines),
child 1 the spectators (advertising boards and stands full of fans). Each child is a single
mesh so the game can merge the copies of a strip of tiles into one draw per material.

  blender -b --python tools/assets/blender/build_field.py -- assets/3d/field.glb

Lanes are 100 apart at x = -100, 0, 100; the painted lines run between and beside them.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb_writer import GlbWriter  # noqa: E402
from png import Canvas, hexrgb  # noqa: E402
from shapes import MeshBuilder, quad_facing  # noqa: E402

LENGTH = 854.0
STRIPES = 8
GRASS_HALF_WIDTH = 700.0
BOARD_X, STAND_X = 660.0, 700.0
UP = (0, 1, 0)


CROWD_FIGURES = 16  # fans across one repeat of the crowd picture
CROWD_W, CROWD_H = 512, 64  # one row of fans: each figure 32 x 64 pixels


def crowd_picture():
    """One row of fans as the pitch sees it: heads over shoulders and shirts, in front of the
    row's dark back and above a band of seats. Each stand riser shows one row, the picture
    repeated along the pitch at the figures' own proportions, so the stands read as rows of
    people rather than as coloured noise."""
    rnd = random.Random(854)
    cv = Canvas(CROWD_W, CROWD_H, fill=(34, 36, 44))
    cv.rect(0, 56, CROWD_W, CROWD_H, (120, 28, 32))  # the seats' backs
    cv.rect(0, 55, CROWD_W, 56, (70, 18, 22))
    shirts = [0x1E4FC2, 0xFFFFFF, 0xD8232A, 0xF7D417, 0x0B8F3A, 0xF36C12, 0x75AADB, 0x222222, 0xE8E8E8]
    skins = [0xF1C9A5, 0xD9A27A, 0xB57B52, 0x7A4B2E]
    hair = [0x2A1D14, 0x4B3020, 0x121212, 0x8C6A3C, 0xC9B48A]
    cell = CROWD_W // CROWD_FIGURES
    for col in range(CROWD_FIGURES):
        x = col * cell + rnd.randint(2, 6)
        top = rnd.randint(4, 12)  # some stand, some sit
        shirt = hexrgb(rnd.choice(shirts))
        shade = tuple(int(c * 0.72) for c in shirt)
        skin = hexrgb(rnd.choice(skins))
        # shirt with shoulders, a darker side for shape
        cv.rect(x + 4, top + 16, x + 22, 56, shirt)
        cv.rect(x + 2, top + 19, x + 24, 56, shirt)
        cv.rect(x + 18, top + 19, x + 24, 56, shade)
        if rnd.random() < 0.3:  # a scarf in another colour
            cv.rect(x + 6, top + 17, x + 20, top + 21, hexrgb(rnd.choice(shirts)))
        # neck, head and hair
        cv.rect(x + 10, top + 13, x + 16, top + 17, skin)
        cv.rect(x + 8, top + 2, x + 18, top + 14, skin)
        cv.rect(x + 8, top, x + 18, top + 4, hexrgb(rnd.choice(hair)))
        if rnd.random() < 0.3:  # arms up
            cv.rect(x, top - 4, x + 3, top + 20, shirt)
            cv.rect(x + 23, top - 4, x + 26, top + 20, shirt)
            cv.rect(x, top - 7, x + 3, top - 4, skin)
            cv.rect(x + 23, top - 7, x + 26, top - 4, skin)
    return cv.png()


def boards_picture():
    cv = Canvas(256, 32)
    colours = [0x1E4FC2, 0xD8232A, 0xF7D417, 0x0B8F3A, 0xFFFFFF, 0xF36C12, 0x5B2A86, 0x111111]
    for i, c in enumerate(colours):
        x0 = i * 32
        cv.rect(x0, 0, x0 + 32, 32, hexrgb(c))
        inv = (20, 20, 20) if c in (0xFFFFFF, 0xF7D417) else (245, 245, 245)
        cv.rect(x0 + 5, 12, x0 + 27, 20, inv)  # a sponsor's band
    return cv.png()


def quad(mb, mat, a, b, c, d, normal, uvs=None):
    quad_facing(mb, mat, None, [a, b, c, d], uvs or [(0.5, 0.5)] * 4, normal)


def pitch(mb, m):
    step = LENGTH / STRIPES
    for i in range(STRIPES):
        z0, z1 = i * step, (i + 1) * step
        mat = m["grass_light"] if i % 2 == 0 else m["grass_dark"]
        quad(mb, mat, (-GRASS_HALF_WIDTH, 0, z0), (GRASS_HALF_WIDTH, 0, z0), (GRASS_HALF_WIDTH, 0, z1),
             (-GRASS_HALF_WIDTH, 0, z1), UP)
    # lane lines between and beside the three lanes, and the touchlines further out
    for x, half in ((-150, 2.0), (-50, 1.5), (50, 1.5), (150, 2.0), (-560, 3.0), (560, 3.0)):
        quad(mb, m["line"], (x - half, 0.4, 0), (x + half, 0.4, 0), (x + half, 0.4, LENGTH), (x - half, 0.4, LENGTH), UP)
    # dashes along the middle of each lane edge, so speed reads on straight lines too
    for x in (-100, 0, 100):
        for k in range(4):
            z = k * LENGTH / 4 + 40
            quad(mb, m["line_faint"], (x - 1, 0.3, z), (x + 1, 0.3, z), (x + 1, 0.3, z + 30), (x - 1, 0.3, z + 30), UP)


def spectators(mb, m):
    for side in (1, -1):
        inward = (-side, 0, 0)
        # advertising boards
        x = side * BOARD_X
        quad(mb, m["boards"], (x, 0, 0), (x, 28, 0), (x, 28, LENGTH), (x, 0, LENGTH), inward,
             [(0, 1), (0, 0), (1, 0), (1, 1)])
        quad(mb, m["concrete"], (x, 28, 0), (x + side * 3, 28, 0), (x + side * 3, 28, LENGTH), (x, 28, LENGTH), UP)
        # tiers: each riser is a row of fans seen from the pitch, each tread grey concrete
        y, xx = 0.0, side * STAND_X
        for tier in range(7):
            rise, run = 46.0, 40.0
            # the picture repeats along the riser at the fans' own proportions; each row starts
            # at another fan so the rows do not line up
            repeats = LENGTH / (rise * CROWD_W / CROWD_H)
            u0 = (tier * 5 % CROWD_FIGURES) / CROWD_FIGURES
            quad(mb, m["crowd"], (xx, y, 0), (xx, y + rise, 0), (xx, y + rise, LENGTH), (xx, y, LENGTH), inward,
                 [(u0, 1), (u0, 0), (u0 + repeats, 0), (u0 + repeats, 1)])
            y += rise
            quad(mb, m["concrete"], (xx, y, 0), (xx + side * run, y, 0), (xx + side * run, y, LENGTH),
                 (xx, y, LENGTH), UP)
            xx += side * run
        # the back wall and the roof's edge, with a light fascia along the top: one clean line
        # against the sky
        quad(mb, m["wall"], (xx, y, 0), (xx, y + 90, 0), (xx, y + 90, LENGTH), (xx, y, LENGTH), inward)
        quad(mb, m["fascia"], (xx - side * 0.5, y + 80, 0), (xx - side * 0.5, y + 90, 0),
             (xx - side * 0.5, y + 90, LENGTH), (xx - side * 0.5, y + 80, LENGTH), inward)
        quad(mb, m["roof"], (xx, y + 90, 0), (xx - side * 180, y + 105, 0), (xx - side * 180, y + 105, LENGTH),
             (xx, y + 90, LENGTH), (0, -1, 0))
        quad(mb, m["roof_top"], (xx, y + 90, 0), (xx - side * 180, y + 105, 0), (xx - side * 180, y + 105, LENGTH),
             (xx, y + 90, LENGTH), UP)


def build(out):
    w = GlbWriter()
    m = {
        "grass_light": w.material("Field_grass_light", (0.30, 0.66, 0.22)),
        "grass_dark": w.material("Field_grass_dark", (0.25, 0.57, 0.19)),
        "line": w.material("Field_line", (0.95, 0.97, 0.95)),
        "line_faint": w.material("Field_line_faint", (0.55, 0.78, 0.48)),
        "boards": w.material("Field_boards", texture=w.image(boards_picture(), "boards")),
        "crowd": w.material("Field_crowd", texture=w.image(crowd_picture(), "crowd")),
        "concrete": w.material("Field_concrete", (0.55, 0.55, 0.58)),
        "wall": w.material("Field_wall", (0.32, 0.34, 0.42)),
        "roof": w.material("Field_roof", (0.22, 0.23, 0.28)),
        "roof_top": w.material("Field_roof_top", (0.75, 0.76, 0.8)),
        "fascia": w.material("Field_fascia", (0.9, 0.91, 0.93)),
    }
    mb = MeshBuilder()
    pitch(mb, m)
    w.node("Pelouse", mesh=w.mesh("Pelouse", mb.primitives(skinned=False)))
    mb = MeshBuilder()
    spectators(mb, m)
    w.node("Tribunes", mesh=w.mesh("Tribunes", mb.primitives(skinned=False)))
    print("wrote %s: %d bytes" % (out, w.write(out)))


args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
build(args[0] if args else "field.glb")
