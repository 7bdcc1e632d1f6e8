"""Mesh building blocks: tapered cylinders, ellipsoids and boxes, each bound rigidly to one
bone, with one of two texture mappings:
  ("region", (x0, y0, x1, y1))  cylindrical mapping into a pixel rectangle of a 256 x 256
                                 picture (u around the part, v along it); the shirt pictures
                                 bake their shading by the angle around the part
  ("shade",)                     u from the face's facing toward the light, on the shared
                                 grey ramp: a plain-coloured part still reads as round
The game draws unlit, so these two are all the shading there is.
"""
import math

from png import Canvas

TEX = 256.0
LIGHT = (0.5, 0.75, 0.45)
_l = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _l for c in LIGHT)
RAMP_LOW, RAMP_HIGH = 0.4, 1.0


def ramp_picture():
    """The shading ramp every lit material samples: brightness RAMP_LOW to RAMP_HIGH, left to right."""
    cv = Canvas(64, 4)
    for x in range(64):
        b = RAMP_LOW + (RAMP_HIGH - RAMP_LOW) * (x + 0.5) / 64
        for y in range(4):
            cv.set(x, y, (255 * b,) * 3)
    return cv.png()


def brightness(n):
    d = sum(a * b for a, b in zip(n, LIGHT))
    return 0.55 + 0.45 * (0.5 + 0.5 * d)


def cyl_brightness(theta):
    """Brightness of a vertical surface facing angle theta (0 = +x, pi/2 = +z)."""
    return brightness((math.cos(theta), 0.0, math.sin(theta)))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    l = math.sqrt(dot(a, a)) or 1.0
    return scale(a, 1.0 / l)


class MeshBuilder:
    """Triangles grouped by material; each vertex has one bone (or none)."""

    def __init__(self):
        self.prims = {}

    def _prim(self, material):
        return self.prims.setdefault(material, {"positions": [], "uvs": [], "joints": [], "indices": [],
                                                "material": material})

    def poly(self, material, bone, pts, uvs):
        """A convex polygon (fan)."""
        p = self._prim(material)
        base = len(p["positions"])
        for q, uv in zip(pts, uvs):
            p["positions"].append(tuple(float(c) for c in q))
            p["uvs"].append((float(uv[0]), float(uv[1])))
            p["joints"].append(bone if bone is not None else 0)
        for i in range(1, len(pts) - 1):
            p["indices"].extend((base, base + i, base + i + 1))

    def primitives(self, skinned=True):
        out = []
        for p in self.prims.values():
            q = dict(p)
            if not skinned:
                q["joints"] = None
            out.append(q)
        return out


def _uv(mapping, u, v, n):
    if mapping[0] == "shade":
        b = brightness(n)
        return ((b - RAMP_LOW) / (RAMP_HIGH - RAMP_LOW), 0.5)
    x0, y0, x1, y1 = mapping[1]
    u = min(max(u, 0.0), 1.0)
    v = min(max(v, 0.0), 1.0)
    return ((x0 + 0.5 + (x1 - x0 - 1) * u) / TEX, (y0 + 0.5 + (y1 - y0 - 1) * v) / TEX)


def _frame(axis):
    ref1 = (1.0, 0.0, 0.0) if abs(axis[0]) < 0.9 else (0.0, 1.0, 0.0)
    e1 = norm(sub(ref1, scale(axis, dot(ref1, axis))))
    ref2 = (0.0, 0.0, 1.0) if abs(axis[2]) < 0.9 else (0.0, 1.0, 0.0)
    e2 = sub(ref2, scale(axis, dot(ref2, axis)))
    e2 = norm(sub(e2, scale(e1, dot(e2, e1))))
    return e1, e2


def cylinder(mb, material, bone, p0, p1, r0, r1, mapping, sides=8, squash=(1.0, 1.0), caps=True, v0=0.0, v1=1.0):
    """A tapered cylinder from p0 (radius r0) to p1 (radius r1); squash scales the two cross
    axes (x-ish, z-ish) for flat parts like the torso."""
    axis = norm(sub(p1, p0))
    e1, e2 = _frame(axis)
    sx, sz = squash
    turn = cross(e1, e2)  # the rings run counter-clockwise seen from this side
    flip = dot(turn, axis) > 0

    def ring_point(c, r, i):
        t = 2 * math.pi * i / sides
        return add(c, add(scale(e1, r * sx * math.cos(t)), scale(e2, r * sz * math.sin(t))))

    for i in range(sides):
        ta, tb = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        tm = (ta + tb) / 2
        n = norm(add(scale(e1, math.cos(tm) / sx), scale(e2, math.sin(tm) / sz)))
        a0, b0 = ring_point(p0, r0, i), ring_point(p0, r0, i + 1)
        a1, b1 = ring_point(p1, r1, i), ring_point(p1, r1, i + 1)
        ua, ub = i / sides, (i + 1) / sides
        pts = [a0, a1, b1, b0]
        uvs = [_uv(mapping, ua, v0, n), _uv(mapping, ua, v1, n), _uv(mapping, ub, v1, n), _uv(mapping, ub, v0, n)]
        if flip:  # counter-clockwise seen from outside
            pts.reverse()
            uvs.reverse()
        mb.poly(material, bone, pts, uvs)
    if caps:
        for c, r, v, sign in ((p0, r0, v0, -1), (p1, r1, v1, 1)):
            if r <= 0:
                continue
            n = scale(axis, sign)
            pts = [ring_point(c, r, i) for i in range(sides)]
            if dot(n, turn) < 0:
                pts.reverse()
            mb.poly(material, bone, pts, [_uv(mapping, 0.5, v, n)] * sides)


def ellipsoid(mb, material, bone, centre, radii, mapping, segs=10, rings=7, v_range=(0.0, 1.0), phi_range=(0.0, math.pi)):
    """u around (0 = +x, 0.25 = +z, 0.75 = -z, the face), v from the top down."""
    p0, p1 = phi_range

    def pt(i, j):
        t = 2 * math.pi * i / segs
        ph = p0 + (p1 - p0) * j / rings
        return (centre[0] + radii[0] * math.sin(ph) * math.cos(t), centre[1] + radii[1] * math.cos(ph),
                centre[2] + radii[2] * math.sin(ph) * math.sin(t))

    for j in range(rings):
        for i in range(segs):
            a, b, c, d = pt(i, j), pt(i, j + 1), pt(i + 1, j + 1), pt(i + 1, j)
            tm = 2 * math.pi * (i + 0.5) / segs
            pm = p0 + (p1 - p0) * (j + 0.5) / rings
            n = norm((math.sin(pm) * math.cos(tm) / radii[0], math.cos(pm) / radii[1], math.sin(pm) * math.sin(tm) / radii[2]))
            vv = [v_range[0] + (v_range[1] - v_range[0]) * (jj / rings) for jj in (j, j + 1)]
            uvs = [_uv(mapping, i / segs, vv[0], n), _uv(mapping, i / segs, vv[1], n),
                   _uv(mapping, (i + 1) / segs, vv[1], n), _uv(mapping, (i + 1) / segs, vv[0], n)]
            # counter-clockwise seen from outside
            if j == 0 and p0 == 0.0:
                mb.poly(material, bone, [a, c, b], [uvs[0], uvs[2], uvs[1]])
            elif j == rings - 1 and abs(p1 - math.pi) < 1e-9:
                mb.poly(material, bone, [a, d, b], [uvs[0], uvs[3], uvs[1]])
            else:
                mb.poly(material, bone, [a, d, c, b], [uvs[0], uvs[3], uvs[2], uvs[1]])


def box(mb, material, bone, centre, size, mapping, rot=None):
    """An axis box (optionally turned by rot, a function on offsets)."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    faces = [((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)]),
             ((-1, 0, 0), [(-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz), (-hx, -hy, -hz)]),
             ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
             ((0, -1, 0), [(-hx, -hy, hz), (-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz)]),
             ((0, 0, 1), [(hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz), (-hx, -hy, hz)]),
             ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)])]
    for n, quad in faces:
        if rot:
            n = rot(n)
            quad = [rot(q) for q in quad]
        pts = [add(centre, q) for q in quad]
        th = math.atan2(n[2], n[0]) % (2 * math.pi)
        u = th / (2 * math.pi)
        mb.poly(material, bone, pts, [_uv(mapping, u, 0.5 - 0.4 * n[1], n)] * 4)


def quad_facing(mb, material, bone, pts, uvs, normal):
    """A flat polygon turned so that it faces `normal`."""
    n = cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))
    if dot(n, normal) < 0:
        pts = list(reversed(pts))
        uvs = list(reversed(uvs))
    mb.poly(material, bone, pts, uvs)


def shade_uv(normal):
    return _uv(("shade",), 0, 0, norm(normal))
