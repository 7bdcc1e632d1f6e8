"""Builds assets/3d/goal.glb: the goal at the end of a run. Its first child is the net
(skinned: it billows when the shot goes in), animated over frames 0 to 51; then the posts
and the net's small skeleton. The goal mouth faces -z, toward the arriving runner; the net
hangs behind the line at z = 0. Full size: 7.32 m by 2.44 m (293 by 98 units).

  blender -b --python tools/assets/blender/build_goal.py -- assets/3d/goal.glb
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb_writer import GlbWriter, quat_axis, translation_matrix  # noqa: E402
from png import Canvas  # noqa: E402
from shapes import MeshBuilder, cylinder, ramp_picture  # noqa: E402

W, H, DEPTH, TOP_DEPTH = 293.0, 98.0, 80.0, 45.0
FRAMES = 52
HIT = 4  # the ball meets the net on this frame


def net_picture():
    cv = Canvas(256, 128, fill=(255, 255, 255, 0), alpha=True)
    for x in range(256):
        for y in range(128):
            if x % 8 == 0 or y % 8 == 0:
                cv.set(x, y, (245, 245, 245, 230))
    return cv.png()


def bulge_weight(p):
    """How much of the billow a point of the net takes: none along the frame, most in the
    middle of the back."""
    depth = max(0.0, min(1.0, p[2] / DEPTH))
    across = math.cos(0.5 * math.pi * min(1.0, abs(p[0]) / (W / 2)))
    up = math.sin(math.pi * max(0.0, min(1.0, p[1] / H)))
    return max(0.0, min(1.0, depth * across * (0.35 + 0.65 * up)))


def net_panel(prim, corners, nu, nv, uv_rect):
    """A grid of nu x nv cells between four corners (top left, top right, bottom right,
    bottom left), skinned smoothly between the frame (joint 0) and the billow (joint 1)."""
    (a, b, c, d) = corners
    u0, v0, u1, v1 = uv_rect
    base = len(prim["positions"])
    for j in range(nv + 1):
        for i in range(nu + 1):
            s, t = i / nu, j / nv
            top = [a[k] + (b[k] - a[k]) * s for k in range(3)]
            bottom = [d[k] + (c[k] - d[k]) * s for k in range(3)]
            p = tuple(top[k] + (bottom[k] - top[k]) * t for k in range(3))
            prim["positions"].append(p)
            prim["uvs"].append((u0 + (u1 - u0) * s, v0 + (v1 - v0) * t))
            wgt = bulge_weight(p)
            prim["skin4"].append(((0, 1, 0, 0), (1.0 - wgt, wgt, 0.0, 0.0)))
    for j in range(nv):
        for i in range(nu):
            q = base + j * (nu + 1) + i
            prim["indices"].extend((q, q + nu + 1, q + nu + 2, q, q + nu + 2, q + 1))


def billow(f):
    """How far (units, toward +z) the middle of the net is pushed on frame f."""
    if f < HIT:
        return 0.0
    t = f - HIT
    return 34.0 * math.exp(-t / 13.0) * math.sin(math.pi * t / 14.0 + 0.0) if t < 47 else 0.0


def build(out):
    w = GlbWriter()
    white = w.material("Goal_posts", (0.97, 0.97, 0.97), texture=w.image(ramp_picture(), "shade_ramp"))
    net_mat = w.material("Goal_net", (1, 1, 1), alpha=0.99, texture=w.image(net_picture(), "net"), two_sided=True)

    # the net: back, top and both sides
    prim = {"positions": [], "uvs": [], "skin4": [], "indices": [], "material": net_mat}
    hw = W / 2
    net_panel(prim, [(-hw, H, TOP_DEPTH), (hw, H, TOP_DEPTH), (hw, 0.5, DEPTH), (-hw, 0.5, DEPTH)], 16, 6,
              (0, 0, 1, 0.5))
    net_panel(prim, [(-hw, H, 0.5), (hw, H, 0.5), (hw, H, TOP_DEPTH), (-hw, H, TOP_DEPTH)], 16, 3, (0, 0.5, 1, 0.75))
    for x in (-hw, hw):
        net_panel(prim, [(x, H, 0.5), (x, H, TOP_DEPTH), (x, 0.5, DEPTH), (x, 0.5, 0.5)], 4, 5, (0, 0.75, 0.3, 1))
    net_mesh = w.mesh("Filets_But", [prim])

    posts = MeshBuilder()
    r = 2.4
    for x in (-hw - r, hw + r):
        cylinder(posts, white, None, (x, H + r, 0), (x, 0, 0), r, r, ("shade",), sides=8)
        cylinder(posts, white, None, (x, 0.8, 0.5), (x, 0.8, DEPTH), 0.9, 0.9, ("shade",), sides=5)
        cylinder(posts, white, None, (x, H, TOP_DEPTH), (x, 0.8, DEPTH), 0.9, 0.9, ("shade",), sides=5)
        cylinder(posts, white, None, (x, H, 0.5), (x, H, TOP_DEPTH), 0.9, 0.9, ("shade",), sides=5)
    cylinder(posts, white, None, (-hw - 2 * r, H + r, 0), (hw + 2 * r, H + r, 0), r, r, ("shade",), sides=8)
    cylinder(posts, white, None, (-hw, H, TOP_DEPTH), (hw, H, TOP_DEPTH), 0.9, 0.9, ("shade",), sides=5)
    cylinder(posts, white, None, (-hw, 0.8, DEPTH), (hw, 0.8, DEPTH), 0.9, 0.9, ("shade",), sides=5)
    posts_mesh = w.mesh("Poteaux", posts.primitives(skinned=False))

    rig = len(w.g["nodes"])
    w.g["nodes"].append({"name": "net_rig"})
    frame_joint = w.node("net_frame", parent=rig, translation=(0, 0, 0))
    bulge_at = (0.0, H / 2, DEPTH)
    bulge_joint = w.node("net_billow", parent=rig, translation=bulge_at)
    skin = w.skin("net_rig", [frame_joint, bulge_joint],
                  [translation_matrix(0, 0, 0), translation_matrix(*[-c for c in bulge_at])])
    w.node("Filets_But", mesh=net_mesh, skin=skin)  # first child: plays the goal's frames
    w.node("Poteaux", mesh=posts_mesh)
    w.g["scenes"][0]["nodes"].append(rig)

    moves = [(bulge_at[0], bulge_at[1] - 0.15 * billow(f), bulge_at[2] + billow(f)) for f in range(FRAMES)]
    sway = [quat_axis((1, 0, 0), 0.004 * billow(f)) for f in range(FRAMES)]
    w.animation("goal", FRAMES, [(bulge_joint, "translation", moves), (bulge_joint, "rotation", sway)])
    print("wrote %s: %d bytes" % (out, w.write(out)))


args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
build(args[0] if args else "goal.glb")
