"""Builds the footballer: the run model (assets/3d/player.glb, every character of the pitch)
or, with --shop, the showcase model of the menu and shop (assets/3d/player_shop.glb).

  blender -b --python tools/assets/blender/build_player.py -- assets/3d/player.glb
  blender -b --python tools/assets/blender/build_player.py -- assets/3d/player_shop.glb --shop

Direct children of the model: the bodies, hair, ears, shadow, ball and every apparel the
game switches by name, then the skeleton "rig". One animation holds the whole timeline,
a key on every frame (frame F at F / 60 s).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import footballer as F  # noqa: E402
import moves  # noqa: E402
import shirts  # noqa: E402
from glb_writer import GlbWriter, quat_axis, quat_euler, quat_mul, translation_matrix  # noqa: E402
from png import Canvas  # noqa: E402
from shapes import MeshBuilder, ramp_picture  # noqa: E402

COLOURS = {
    "black": (0.05, 0.05, 0.06), "silver": (0.8, 0.82, 0.85), "red": (0.85, 0.08, 0.1), "white": (0.95, 0.95, 0.95),
    "wood": (0.55, 0.38, 0.2), "grey": (0.45, 0.47, 0.5), "canvas": (0.2, 0.45, 0.75), "glove": (0.55, 0.85, 0.15),
    "glove_cuff": (0.1, 0.1, 0.12), "gold": (1.0, 0.78, 0.15), "mohawk": (0.9, 0.15, 0.5), "straw": (0.93, 0.78, 0.45),
    "captain": (1.0, 0.8, 0.1), "beard": (0.3, 0.2, 0.12), "eye_white": (0.97, 0.97, 0.97),
    "eye_pupil": (0.12, 0.22, 0.35),
}
SEE_THROUGH = {"lens": ((0.1, 0.1, 0.12), 0.7, False), "visor": ((0.75, 0.9, 1.0), 0.35, False),
               "halo": ((1.0, 0.92, 0.45), 0.75, True), "paint": ((0.1, 0.3, 0.85), 0.65, False),
               "cape": ((0.9, 0.15, 0.15), 0.85, True)}


def ball_picture():
    cv = Canvas(64, 64, fill=(245, 245, 245))
    for y in range(64):
        for x in range(64):
            # dark patches on a rotated grid read as the classic ball at this size
            if ((x // 11) + (y // 11)) % 3 == 0 and (x % 11) > 2 and (y % 11) > 2:
                cv.set(x, y, (30, 30, 30))
    return cv.png()


def materials(w):
    ramp = w.image(ramp_picture(), "shade_ramp")
    mats = {name: w.material(name.capitalize(), c, texture=ramp) for name, c in COLOURS.items()}
    for name, (c, a, two) in SEE_THROUGH.items():
        mats[name] = w.material(name.capitalize(), c, alpha=a, texture=ramp, two_sided=two)
    mats["shadow"] = w.material("Shadow", (0.0, 0.0, 0.0), alpha=0.35)
    shirt = w.image(shirts.shirt_picture(0).png(), "shirt_1000")
    mats["Player"] = w.material("Player", texture=shirt)
    mats["ball"] = w.material("Ball", texture=w.image(ball_picture(), "ball"))
    return mats


def build(out, shop):
    w = GlbWriter()
    mats = materials(w)
    player = mats["Player"]
    meshes = []  # (name, MeshBuilder, skinned)

    def body_mesh(name, kind, bulk=1.0):
        mb = MeshBuilder()
        F.body(mb, player, kind, bulk)
        meshes.append((name, mb, True))

    body_mesh("player_body", "player")
    mb = MeshBuilder()
    F.hair(mb, player, "fine" if shop else "short")
    meshes.append(("3001" if shop else "3000", mb, True))
    mb = MeshBuilder()
    F.ears(mb, player)
    meshes.append(("Ears", mb, True))
    if shop:
        for side in ("Left", "Right"):
            mb = MeshBuilder()
            F.hd_eyes(mb, mats["eye_white"], mats["eye_pupil"], side[0])
            meshes.append(("Eye_%s_HD" % side, mb, True))
    mb = MeshBuilder()
    F.shadow(mb, mats["shadow"])
    meshes.append(("Shadow_Player", mb, False))
    if not shop:
        body_mesh("ennemy_body", "enemy", 1.06)
        body_mesh("streaker_body", "streaker")
    extras = F.apparels(mats)
    keep_in_shop = {"1020", "1120", "1160", "4020", "4030", "4070", "4080", "4090", "4100", "4110", "4140",
                    "Shoes_Left", "Shoes_Right"}
    for name, mb in extras.items():
        if shop and name not in keep_in_shop:
            continue
        meshes.append((name, mb, True))

    # skeleton first, so the skin can point at it; the node goes last in the scene's list
    rest = F.REST
    joint_nodes = {}
    rig_index = len(w.g["nodes"])
    w.g["nodes"].append({"name": "rig"})
    for name, parent, off in F.BONES:
        parent_index = joint_nodes[parent] if parent else rig_index
        joint_nodes[name] = w.node(name, parent=parent_index, translation=off)
    joints = [joint_nodes[b[0]] for b in F.BONES]
    skin = w.skin("rig", joints, [translation_matrix(*[-c for c in rest[b[0]]]) for b in F.BONES])

    for name, mb, skinned in meshes:
        mesh = w.mesh(name, mb.primitives(skinned))
        w.node(name, mesh=mesh, skin=skin if skinned else None)
    ball_mesh = MeshBuilder()
    F.ball(ball_mesh, mats["ball"])
    ball_node = w.node("Ball_LD", mesh=w.mesh("Ball_LD", ball_mesh.primitives(False)),
                       translation=moves.BALL_REST)
    w.g["scenes"][0]["nodes"].append(rig_index)

    frames = moves.SHOP_FRAMES if shop else moves.RUN_FRAMES
    pose_at = moves.shop_pose if shop else moves.run_pose
    rotations = {b[0]: [] for b in F.BONES}
    hips_t, ball_t, ball_r = [], [], []
    roll = 0.0
    last_ball = None
    for f in range(frames):
        p = pose_at(f)
        for name, _parent, _off in F.BONES:
            rx, ry, rz = p.get(name, (0.0, 0.0, 0.0))
            q = quat_euler(rx, ry, rz)
            if name == "rig_Control_hips":
                q = quat_mul(quat_euler(*p["turn"]), q)
            rotations[name].append(q)
        m = p["move"]
        hips_t.append(tuple(r + d for r, d in zip(rest["rig_Control_hips"], m)))
        b = tuple(p["ball"])
        if last_ball is not None:
            roll -= (b[2] - last_ball[2]) / moves.BALL_R
        last_ball = b
        ball_t.append(b)
        ball_r.append(quat_axis((1, 0, 0), roll))
    tracks = [(joint_nodes[name], "rotation", rotations[name]) for name, _p, _o in F.BONES]
    tracks.append((joint_nodes["rig_Control_hips"], "translation", hips_t))
    tracks.append((ball_node, "translation", ball_t))
    tracks.append((ball_node, "rotation", ball_r))
    w.animation("timeline", frames, tracks)
    size = w.write(out)
    print("wrote %s: %d bytes, %d frames, %d meshes" % (out, size, frames, len(meshes) + 1))


def main():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
    out = next((a for a in args if not a.startswith("--")), "player.glb")
    build(out, "--shop" in args)


main()
