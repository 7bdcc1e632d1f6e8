"""The footballer shared by the run model and the showcase model: skeleton, body meshes,
apparels and the shirt picture's layout.

Sizes are pitch units (40 to the metre): about 72 tall. The model faces -z (an element at
yaw 0 faces the arriving runner; the runner turns by pi), so its left side is +x.
Every mesh is a direct child of the model and skinned rigidly (one bone per vertex) to the
one skeleton under "rig", so the game can switch apparels by name and they follow the body.
"""
import math

import shapes
from shapes import MeshBuilder, box, cylinder, ellipsoid

# --- the shirt picture's layout (pixel rectangles of the 256 x 256 shirt) -------------------
TORSO = (0, 0, 160, 100)
SLEEVE = (160, 0, 256, 40)
THIGH_SHORTS = (160, 40, 256, 70)
SKIN = (160, 70, 256, 130)
SHORTS = (0, 100, 160, 140)
SOCKS = (0, 140, 128, 190)
BOOTS = (128, 140, 256, 170)
HAIR = (128, 170, 256, 200)
FACE = (0, 190, 128, 256)
TRIM = (128, 200, 256, 228)

# --- skeleton: name, parent, offset from the parent at rest --------------------------------
BONES = [
    ("rig_Control_hips", None, (0, 38, 0)),
    ("rig_spine", "rig_Control_hips", (0, 5, 0)),
    ("rig_chest", "rig_spine", (0, 8, 0)),
    ("rig_head", "rig_chest", (0, 7, 0)),
    ("rig_upperarm_L", "rig_chest", (9.5, 4, 0)),
    ("rig_forearm_L", "rig_upperarm_L", (0, -11.5, 0)),
    ("rig_hand_L", "rig_forearm_L", (0, -10.5, 0)),
    ("rig_upperarm_R", "rig_chest", (-9.5, 4, 0)),
    ("rig_forearm_R", "rig_upperarm_R", (0, -11.5, 0)),
    ("rig_hand_R", "rig_forearm_R", (0, -10.5, 0)),
    ("rig_thigh_L", "rig_Control_hips", (4.5, -1, 0)),
    ("rig_shin_L", "rig_thigh_L", (0, -17, 0)),
    ("rig_foot_L", "rig_shin_L", (0, -16.5, 0)),
    ("rig_thigh_R", "rig_Control_hips", (-4.5, -1, 0)),
    ("rig_shin_R", "rig_thigh_R", (0, -17, 0)),
    ("rig_foot_R", "rig_shin_R", (0, -16.5, 0)),
]
BONE_INDEX = {b[0]: i for i, b in enumerate(BONES)}


def rest_positions():
    pos = {}
    for name, parent, off in BONES:
        base = pos[parent] if parent else (0, 0, 0)
        pos[name] = tuple(b + o for b, o in zip(base, off))
    return pos


REST = rest_positions()


def B(name):
    return BONE_INDEX[name]


def at(bone, dx=0.0, dy=0.0, dz=0.0):
    p = REST[bone]
    return (p[0] + dx, p[1] + dy, p[2] + dz)


def region(r):
    return ("region", r)


SHADE = ("shade",)


# --- bodies --------------------------------------------------------------------------------
def body(mb, mat, kind="player", bulk=1.0):
    """kind: "player" (shirt, shorts, socks), "enemy" (long sleeves, bulkier), "streaker"
    (bare skin). All map into the shirt picture, so any shirt dresses any of them."""
    bare = kind == "streaker"
    torso = region(SKIN if bare else TORSO)
    sleeve = region(SKIN if bare else SLEEVE)
    shorts = region(SKIN if bare else SHORTS)
    thigh_top = region(SKIN if bare else THIGH_SHORTS)
    socks = region(SKIN if bare else SOCKS)
    skin = region(SKIN)
    k = bulk
    # pelvis (shorts), belly and chest (shirt: v 0 at the collar, 1 at the hem)
    cylinder(mb, mat, B("rig_Control_hips"), (0, 42, 0), (0, 33, 0), 8.2 * k, 8.0 * k, shorts, squash=(1.0, 0.62))
    cylinder(mb, mat, B("rig_spine"), (0, 50, 0), (0, 41.5, 0), 8.3 * k, 8.2 * k, torso, squash=(1.0, 0.64),
             v0=0.45, v1=1.0, caps=False)
    cylinder(mb, mat, B("rig_chest"), (0, 58.5, 0), (0, 50, 0), 7.0 * k, 8.5 * k, torso, squash=(1.35, 0.62),
             v0=0.0, v1=0.45)
    cylinder(mb, mat, B("rig_head"), (0, 62, -0.3), (0, 57.5, 0), 2.4, 2.8, skin, sides=6)
    # head: the face looks along -z (u 0.75 of the face strip)
    ellipsoid(mb, mat, B("rig_head"), (0, 66.2, -0.6), (4.6, 5.9, 5.1), region(FACE), segs=10, rings=7)
    # arms
    for side, sx in (("L", 1), ("R", -1)):
        sh = at("rig_upperarm_" + side)
        el = at("rig_forearm_" + side)
        wr = at("rig_hand_" + side)
        ellipsoid(mb, mat, B("rig_upperarm_" + side), (sh[0] - sx * 0.6, sh[1] - 0.3, 0), (3.1 * k, 3.0, 3.1 * k),
                  sleeve, segs=8, rings=4)
        if kind == "enemy":
            cylinder(mb, mat, B("rig_upperarm_" + side), sh, el, 2.8 * k, 2.3 * k, sleeve, sides=7)
            cylinder(mb, mat, B("rig_forearm_" + side), el, wr, 2.3 * k, 1.9 * k, sleeve, sides=7)
        else:
            mid = (sh[0], sh[1] - 6.0, 0)
            cylinder(mb, mat, B("rig_upperarm_" + side), sh, mid, 2.9 * k, 2.7 * k, sleeve, sides=7)
            cylinder(mb, mat, B("rig_upperarm_" + side), mid, el, 2.3, 2.1, skin, sides=7)
            cylinder(mb, mat, B("rig_forearm_" + side), el, wr, 2.1, 1.6, skin, sides=7)
        ellipsoid(mb, mat, B("rig_forearm_" + side), el, (2.1, 2.1, 2.1), skin, segs=6, rings=3)
        box(mb, mat, B("rig_hand_" + side), (wr[0], wr[1] - 2.6, wr[2] - 0.2), (1.6, 5.0, 3.0), skin)
    # legs
    for side in ("L", "R"):
        hip = at("rig_thigh_" + side)
        kn = at("rig_shin_" + side)
        an = at("rig_foot_" + side)
        mid = (hip[0], hip[1] - 7.5, 0)
        cylinder(mb, mat, B("rig_thigh_" + side), (hip[0], hip[1] + 2, 0), mid, 4.3 * k, 4.0 * k, thigh_top, sides=8)
        cylinder(mb, mat, B("rig_thigh_" + side), mid, kn, 3.6, 2.9, skin, sides=8)
        ellipsoid(mb, mat, B("rig_shin_" + side), kn, (2.9, 2.9, 2.9), skin, segs=6, rings=3)
        cylinder(mb, mat, B("rig_shin_" + side), kn, (an[0], an[1] + 3.0, 0), 2.9, 1.9, socks, sides=8)
        cylinder(mb, mat, B("rig_shin_" + side), (an[0], an[1] + 3.0, 0), an, 1.9, 1.8, socks, sides=8)
        boot = region(SKIN if bare else BOOTS)
        box(mb, mat, B("rig_foot_" + side), (an[0], 1.8, an[2] - 2.2), (3.6, 3.6, 9.6), boot)
        box(mb, mat, B("rig_foot_" + side), (an[0], 3.6, an[2] + 0.2), (3.2, 3.0, 4.0), boot)


def hair(mb, mat, style="short"):
    """Hair cap; its colour comes from the shirt picture's hair strip."""
    h = region(HAIR)
    bone = B("rig_head")
    if style == "short":
        ellipsoid(mb, mat, bone, (0, 67.2, 0.1), (5.0, 5.5, 5.6), h, segs=10, rings=4, phi_range=(0, 1.5))
        box(mb, mat, bone, (0, 70.3, -4.2), (7.5, 2.2, 2.6), h)  # fringe
    else:  # the showcase's finer cut: more rings and a quiff
        ellipsoid(mb, mat, bone, (0, 67.2, 0.1), (5.05, 5.6, 5.7), h, segs=14, rings=6, phi_range=(0, 1.55))
        ellipsoid(mb, mat, bone, (0, 71.6, -2.6), (3.6, 1.8, 3.0), h, segs=10, rings=4)


def ears(mb, mat):
    for sx in (1, -1):
        ellipsoid(mb, mat, B("rig_head"), (sx * 4.7, 66.0, -0.2), (0.9, 1.7, 1.3), region(SKIN), segs=6, rings=3)


def hd_eyes(mb, white, pupil, side):
    sx = 1 if side == "L" else -1
    ellipsoid(mb, white, B("rig_head"), (sx * 1.7, 67.0, -5.05), (1.05, 0.85, 0.5), SHADE, segs=8, rings=4)
    ellipsoid(mb, pupil, B("rig_head"), (sx * 1.7, 67.0, -5.45), (0.55, 0.55, 0.25), SHADE, segs=6, rings=3)


def shadow(mb, mat):
    pts = [(14 * math.cos(a), 0.6, 11 * math.sin(a)) for a in [2 * math.pi * i / 16 for i in range(16)]]
    pts.reverse()  # facing up
    mb.poly(mat, None, pts, [(0.5, 0.5)] * 16)


def ball(mb, mat):
    ellipsoid(mb, mat, None, (0, 0, 0), (4.4, 4.4, 4.4), ("region", (0, 0, 64, 64)), segs=10, rings=7)


# --- apparels ------------------------------------------------------------------------------
def apparels(w, mats, shop=False):
    """Every switchable mesh but the bodies; answers {name: MeshBuilder}."""
    out = {}

    def new(name):
        out[name] = MeshBuilder()
        return out[name]

    m = mats
    head, chest, hips = B("rig_head"), B("rig_chest"), B("rig_Control_hips")
    # pitch invader's censor bars: eyes, front and back
    mb = new("Censure_1")
    box(mb, m["black"], head, (0, 67.1, -5.4), (10.0, 2.4, 0.8), SHADE)
    mb = new("Censure_2")
    box(mb, m["black"], hips, (0, 36.0, -5.8), (9.0, 5.0, 0.8), SHADE)
    mb = new("Censure_3")
    box(mb, m["black"], hips, (0, 37.0, 5.8), (12.0, 5.0, 0.8), SHADE)
    # referee: whistle on a cord, red card in the right hand
    mb = new("Sifflet")
    box(mb, m["silver"], chest, (0, 53.0, -5.9), (1.6, 1.2, 2.2), SHADE)
    cylinder(mb, m["black"], chest, (-2.5, 58.5, -3.9), (0, 53.6, -5.7), 0.3, 0.3, SHADE, sides=4)
    cylinder(mb, m["black"], chest, (2.5, 58.5, -3.9), (0, 53.6, -5.7), 0.3, 0.3, SHADE, sides=4)
    mb = new("Carton_Rouge")
    wr = at("rig_hand_R")
    box(mb, m["red"], B("rig_hand_R"), (wr[0] - 1.0, wr[1] - 3.0, wr[2] - 2.6), (0.3, 4.4, 3.2), SHADE)
    # stretcher bearer's armband
    mb = new("Brassard_Brancardier")
    sh = at("rig_upperarm_L")
    cylinder(mb, m["white"], B("rig_upperarm_L"), (sh[0], sh[1] - 3.0, 0), (sh[0], sh[1] - 5.5, 0), 3.1, 3.0, SHADE,
             sides=7)
    box(mb, m["red"], B("rig_upperarm_L"), (sh[0] + 3.1, sh[1] - 4.25, 0), (0.3, 1.8, 0.6), SHADE)
    box(mb, m["red"], B("rig_upperarm_L"), (sh[0] + 3.1, sh[1] - 4.25, 0), (0.3, 0.6, 1.8), SHADE)
    # the stretcher, carried by the back bearer: its hips stand 55 behind the middle of the
    # stretcher while carrying, so at rest it lies in front of him
    mb = new("Brancard")
    y, zc = 31.0, -55.0
    for sx in (12.5, -12.5):
        cylinder(mb, m["wood"], hips, (sx, y, zc - 50), (sx, y, zc + 46), 0.8, 0.8, SHADE, sides=5)
        for zz in (zc - 36, zc + 34):
            cylinder(mb, m["grey"], hips, (sx, y, zz), (sx, y - 9, zz), 0.5, 0.5, SHADE, sides=4)
    box(mb, m["canvas"], hips, (0, y + 0.2, zc - 1), (24.0, 0.6, 72.0), SHADE)
    for zz in (zc - 36, zc + 34):
        box(mb, m["grey"], hips, (0, y - 0.3, zz), (25.0, 0.8, 0.8), SHADE)
    # goalkeeper's gloves
    for side, sx in (("Left", "L"), ("Right", "R")):
        mb = new("Glove_" + side)
        wr = at("rig_hand_" + sx)
        box(mb, m["glove"], B("rig_hand_" + sx), (wr[0], wr[1] - 2.7, wr[2] - 0.2), (2.6, 6.0, 4.2), SHADE)
        box(mb, m["glove_cuff"], B("rig_hand_" + sx), (wr[0], wr[1] + 0.5, wr[2] - 0.2), (3.0, 2.4, 4.0), SHADE)
    # speed boots (the power-up): golden, over the plain boots, with a little wing
    for side, sx, sign in (("Left", "L", 1), ("Right", "R", -1)):
        mb = new("Shoes_" + side)
        an = at("rig_foot_" + sx)
        box(mb, m["gold"], B("rig_foot_" + sx), (an[0], 1.9, an[2] - 2.2), (4.2, 4.0, 10.2), SHADE)
        box(mb, m["gold"], B("rig_foot_" + sx), (an[0], 4.0, an[2] + 0.2), (3.8, 3.4, 4.6), SHADE)
        box(mb, m["white"], B("rig_foot_" + sx), (an[0] + sign * 2.4, 5.0, an[2] + 2.0), (0.4, 2.6, 5.0), SHADE)
    # --- shirts' extras ---
    # 1020: sunglasses, tinted lenses
    mb = new("1020")
    for sx in (1.75, -1.75):
        box(mb, m["lens"], head, (sx, 67.0, -5.6), (2.9, 1.8, 0.4), SHADE)
    box(mb, m["lens"], head, (0, 67.4, -5.6), (1.0, 0.5, 0.4), SHADE)
    # 1120: clear visor
    mb = new("1120")
    ellipsoid(mb, m["visor"], head, (0, 67.0, -1.0), (5.6, 3.0, 5.3), SHADE, segs=10, rings=3,
              phi_range=(1.2, 1.9))
    # 1160: halo (seen from both sides)
    mb = new("1160")
    for i in range(12):
        a0, a1 = 2 * math.pi * i / 12, 2 * math.pi * (i + 1) / 12
        pts = []
        for a, r in ((a0, 4.0), (a1, 4.0), (a1, 5.6), (a0, 5.6)):
            pts.append((r * math.cos(a), 76.0, r * math.sin(a)))
        mb.poly(m["halo"], head, pts, [(0.9, 0.5)] * 4)
    # 4020: wristbands
    mb = new("4020")
    for sx in ("L", "R"):
        wr = at("rig_hand_" + sx)
        cylinder(mb, m["white"], B("rig_forearm_" + sx), (wr[0], wr[1] + 2.6, 0), (wr[0], wr[1] + 0.2, 0), 1.95, 1.8,
                 SHADE, sides=7)
    # 4030: mohawk
    mb = new("4030")
    for i in range(5):
        z = -3.6 + i * 1.8
        box(mb, m["mohawk"], head, (0, 71.5 + 0.6 * math.sin(i), z), (1.2, 3.4 - abs(i - 2) * 0.4, 1.6), SHADE)
    # 4070: sombrero
    mb = new("4070")
    cylinder(mb, m["straw"], head, (0, 72.5, 0), (0, 71.2, 0), 8.5, 12.5, SHADE, sides=12)
    cylinder(mb, m["straw"], head, (0, 77.0, 0), (0, 72.0, 0), 2.0, 4.6, SHADE, sides=10)
    cylinder(mb, m["red"], head, (0, 73.6, 0), (0, 72.4, 0), 4.5, 4.7, SHADE, sides=10, caps=False)
    # 4080: headband
    mb = new("4080")
    cylinder(mb, m["white"], head, (0, 70.0, 0), (0, 68.6, 0), 5.0, 5.1, SHADE, sides=10)
    # 4090: face paint (two stripes on the cheeks, half seen through)
    mb = new("4090")
    for sx in (1, -1):
        box(mb, m["paint"], head, (sx * 2.6, 65.0, -4.9), (1.4, 2.6, 0.5), SHADE)
    # 4100: captain's armband
    mb = new("4100")
    sh = at("rig_upperarm_R")
    cylinder(mb, m["captain"], B("rig_upperarm_R"), (sh[0], sh[1] - 2.5, 0), (sh[0], sh[1] - 5.0, 0), 3.05, 2.95,
             SHADE, sides=7)
    # 4110: beard
    mb = new("4110")
    ellipsoid(mb, m["beard"], head, (0, 63.4, -2.2), (4.2, 3.2, 3.4), SHADE, segs=10, rings=4, phi_range=(1.2, 3.1))
    # 4140: flag cape on the back (seen from both sides)
    mb = new("4140")
    top, bottom = 58.0, 34.0
    for i in range(4):
        x0, x1 = -8 + 4 * i, -8 + 4 * (i + 1)
        pts = [(x0, bottom, 6.5 + 0.4 * i), (x1, bottom, 6.5 + 0.4 * (i + 1)), (x1 * 0.8, top, 5.2), (x0 * 0.8, top, 5.2)]
        mb.poly(m["cape"], chest, pts, [(0.8, 0.5)] * 4)
    return out
