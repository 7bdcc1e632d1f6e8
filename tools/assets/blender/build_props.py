"""Builds assets/3d/props.glb: the pitch's obstacles, power-ups and the token, one direct
child per kind ("Plot", "Cages_Filets", "Wheel_wall", "Panneau_Danger", "Magnet",
"Multiplier_x2", "Speed_Boots", "pyramid_coin"). The game copies the whole model for every
obstacle or power-up and shows the one child it needs.

  blender -b --python tools/assets/blender/build_props.py -- assets/3d/props.glb

Obstacles stand on the ground, one lane (100) wide, centred on x = 0; power-ups and the
token are centred on their origin (the game floats them 30 to 40 up).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb_writer import GlbWriter  # noqa: E402
from png import Canvas  # noqa: E402
from shapes import MeshBuilder, box, cylinder, ellipsoid, quad_facing, ramp_picture, shade_uv  # noqa: E402

SHADE = ("shade",)
COLOURS = {
    "orange": (1.0, 0.45, 0.05), "white": (0.96, 0.96, 0.96), "yellow": (1.0, 0.85, 0.1), "red": (0.88, 0.1, 0.1),
    "blue": (0.15, 0.35, 0.85), "black": (0.08, 0.08, 0.1), "grey": (0.5, 0.52, 0.55), "silver": (0.85, 0.87, 0.9),
    "gold": (1.0, 0.78, 0.12), "green": (0.1, 0.75, 0.3), "dark": (0.2, 0.2, 0.22),
}


def net_picture():
    cv = Canvas(64, 64, fill=(255, 255, 255, 0), alpha=True)
    for i in range(64):
        for j in range(64):
            if i % 8 == 0 or j % 8 == 0:
                cv.set(i, j, (250, 250, 250, 235))
    return cv.png()


def plot(mb, m):
    """A low hurdle of cones and a bar, 20 high: jumped over."""
    for x in (-38, 0, 38):
        cylinder(mb, m["orange"], None, (x, 17, 0), (x, 0.5, 0), 1.0, 6.5, SHADE, sides=10)
        cylinder(mb, m["white"], None, (x, 11.5, 0), (x, 8.5, 0), 3.4, 4.3, SHADE, sides=10, caps=False)
        box(mb, m["orange"], None, (x, 0.6, 0), (15, 1.2, 15), SHADE)
    cylinder(mb, m["yellow"], None, (-44, 15, 0), (44, 15, 0), 1.3, 1.3, SHADE, sides=6)


def cages(mb, m):
    """A small training goal with its net."""
    w, h, d = 96.0, 42.0, 34.0
    for x in (-w / 2, w / 2):
        cylinder(mb, m["white"], None, (x, h, 0), (x, 0, 0), 1.8, 1.8, SHADE, sides=6)
        cylinder(mb, m["white"], None, (x, 0.8, 0), (x, 0.8, d), 1.2, 1.2, SHADE, sides=6)
        cylinder(mb, m["white"], None, (x, h, 0), (x, 0.8, d), 1.0, 1.0, SHADE, sides=6)
    cylinder(mb, m["white"], None, (-w / 2 - 1.8, h, 0), (w / 2 + 1.8, h, 0), 1.8, 1.8, SHADE, sides=6)
    cylinder(mb, m["white"], None, (-w / 2, 0.8, d), (w / 2, 0.8, d), 1.2, 1.2, SHADE, sides=6)
    net = m["net"]
    back = [(-w / 2, h, 0.5), (w / 2, h, 0.5), (w / 2, 0.8, d), (-w / 2, 0.8, d)]
    mb.poly(net, None, back, [(0, 0), (1, 0), (1, 1), (0, 1)])
    for x in (-w / 2, w / 2):
        mb.poly(net, None, [(x, h, 0.5), (x, 0.8, d), (x, 0.8, 0.5)], [(0, 0), (1, 1), (0, 1)])


def wheel_wall(mb, m):
    """A free-kick dummy wall on wheels: three blue figures on a rolling frame, 70 high."""
    cylinder(mb, m["grey"], None, (-46, 6, 0), (46, 6, 0), 1.6, 1.6, SHADE, sides=6)
    for x in (-40, 40):
        for z in (-6, 6):
            cylinder(mb, m["black"], None, (x - 2, 4.5, z), (x + 2, 4.5, z), 4.5, 4.5, SHADE, sides=10)
        cylinder(mb, m["grey"], None, (x, 6, -6), (x, 6, 6), 1.2, 1.2, SHADE, sides=5)
    for x in (-30, 0, 30):
        box(mb, m["blue"], None, (x, 30, 0), (20, 40, 3), SHADE)
        ellipsoid(mb, m["blue"], None, (x, 57, 0), (6.0, 7.0, 2.5), SHADE, segs=10, rings=5)
        box(mb, m["white"], None, (x, 38, -1.8), (12, 2.5, 0.6), SHADE)
        cylinder(mb, m["grey"], None, (x, 10, 0), (x, 6, 0), 1.2, 1.2, SHADE, sides=5)


def panneau(mb, m):
    """A roadworks-style danger board across the lane with a warning triangle."""
    for x in (-44, 44):
        cylinder(mb, m["grey"], None, (x, 62, 0), (x, 0, 0), 1.5, 1.5, SHADE, sides=6)
        box(mb, m["dark"], None, (x, 1, 0), (8, 2, 16), SHADE)
    for i in range(10):  # red and white chevrons on the board
        x0 = -45 + i * 9
        box(mb, m["red" if i % 2 else "white"], None, (x0 + 4.5, 36, -0.5), (9, 18, 2), SHADE)
    tri = [(0, 68, -2.2), (11, 49, -2.2), (-11, 49, -2.2)]
    quad_facing(mb, m["red"], None, tri, [shade_uv((0, 0, -1))] * 3, (0, 0, -1))
    tri_in = [(0, 64.5, -2.4), (7.8, 51, -2.4), (-7.8, 51, -2.4)]
    quad_facing(mb, m["yellow"], None, tri_in, [shade_uv((0, 0, -1))] * 3, (0, 0, -1))
    box(mb, m["black"], None, (0, 57, -2.6), (1.6, 6, 0.3), SHADE)
    box(mb, m["black"], None, (0, 52.6, -2.6), (1.6, 1.6, 0.3), SHADE)
    tri_b = [(0, 68, 2.2), (11, 49, 2.2), (-11, 49, 2.2)]
    quad_facing(mb, m["red"], None, tri_b, [shade_uv((0, 0, 1))] * 3, (0, 0, 1))


def magnet(mb, m):
    """A red horseshoe magnet with silver poles, about 22 across."""
    r, n = 7.0, 8
    pts = [(r * math.cos(math.pi * i / n), 3 + r * math.sin(math.pi * i / n), 0) for i in range(n + 1)]
    for a, b in zip(pts, pts[1:]):
        cylinder(mb, m["red"], None, a, b, 3.0, 3.0, SHADE, sides=8)
    for x in (r, -r):
        cylinder(mb, m["red"], None, (x, 3, 0), (x, -4, 0), 3.0, 3.0, SHADE, sides=8)
        cylinder(mb, m["silver"], None, (x, -4, 0), (x, -9, 0), 3.0, 3.0, SHADE, sides=8)


DIGIT_X = ["10001", "01010", "00100", "01010", "10001"]
DIGIT_2 = ["11110", "00001", "01110", "10000", "11111"]


def multiplier(mb, m):
    """A green score-doubler disc with a raised gold "x2" on both faces."""
    cylinder(mb, m["green"], None, (0, 0, -1.6), (0, 0, 1.6), 11, 11, SHADE, sides=16)
    cylinder(mb, m["gold"], None, (0, 0, -1.2), (0, 0, 1.2), 12.2, 12.2, SHADE, sides=16, caps=False)
    for side in (-1, 1):
        for ox, glyph, s in ((-4.6, DIGIT_X, 1.2), (3.4, DIGIT_2, 1.6)):
            for row, bits in enumerate(glyph):
                for col, b in enumerate(bits):
                    if b == "1":
                        box(mb, m["gold"], None, (ox + (col - 2) * s, (2 - row) * s * 1.2, side * 2.0),
                            (s, s * 1.2, 1.0), SHADE)


def speed_boots(mb, m):
    """A pair of golden boots with white wings."""
    for x in (-5.5, 5.5):
        box(mb, m["gold"], None, (x, -4, -2), (6, 5, 15), SHADE)
        box(mb, m["gold"], None, (x, 2, 2.5), (5.5, 9, 6), SHADE)
        box(mb, m["black"], None, (x, -6.8, -2), (6.4, 1.2, 15.4), SHADE)
        sx = 1 if x > 0 else -1
        for i in range(3):
            box(mb, m["white"], None, (x + sx * 3.4, 3 + i * 2.0, 4.5 - i * 1.6), (0.6, 1.6, 6 - i * 1.4), SHADE)


def coin(mb, m):
    """The token: a golden double pyramid, 16 tall."""
    top, bottom, r = (0, 8, 0), (0, -8, 0), 6.5
    ring = [(r * math.cos(math.pi * i / 2), 0, r * math.sin(math.pi * i / 2)) for i in range(4)]
    for a, b in zip(ring, ring[1:] + ring[:1]):
        for apex, out in ((top, 1), (bottom, -1)):
            centre = tuple((apex[k] + a[k] + b[k]) / 3 for k in range(3))
            quad_facing(mb, m["gold"], None, [apex, a, b], [shade_uv(centre)] * 3, centre)


def build(out):
    w = GlbWriter()
    ramp_tex = w.image(ramp_picture(), "shade_ramp")
    m = {k: w.material("Props_" + k, c, texture=ramp_tex) for k, c in COLOURS.items()}
    m["net"] = w.material("Props_net", (1, 1, 1), alpha=0.99, texture=w.image(net_picture(), "net"), two_sided=True)
    for name, fn in (("Plot", plot), ("Cages_Filets", cages), ("Wheel_wall", wheel_wall),
                     ("Panneau_Danger", panneau), ("Magnet", magnet), ("Multiplier_x2", multiplier),
                     ("Speed_Boots", speed_boots), ("pyramid_coin", coin)):
        mb = MeshBuilder()
        fn(mb, m)
        w.node(name, mesh=w.mesh(name, mb.primitives(skinned=False)))
    print("wrote %s: %d bytes" % (out, w.write(out)))


args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
build(args[0] if args else "props.glb")
