"""A small glTF 2.0 binary writer for the game's models.

The scripts build their geometry, skeletons and keyframes procedurally and hand them to
GlbWriter, which lays out one binary buffer and the JSON that indexes it. Everything is
written explicitly so that timeline frame F is always key time F / 60 s (the game samples
every model at 60 frames a second) and node names come out exactly as given.
Only the standard library is used, so the scripts run under Blender's Python or python3.
"""
import json
import math
import struct

FPS = 60.0

FLOAT, USHORT, UINT = 5126, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class GlbWriter:
    def __init__(self):
        self.buf = bytearray()
        self.g = {
            "asset": {"version": "2.0", "generator": "zelmo-runner tools/assets/blender"},
            "scene": 0,
            "scenes": [{"nodes": []}],
            "nodes": [], "meshes": [], "materials": [], "accessors": [], "bufferViews": [],
            "buffers": [],
        }
        self._materials = {}

    # --- raw data ------------------------------------------------------------------------
    def _view(self, data, target=None):
        while len(self.buf) % 4:
            self.buf.append(0)
        view = {"buffer": 0, "byteOffset": len(self.buf), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.buf.extend(data)
        self.g["bufferViews"].append(view)
        return len(self.g["bufferViews"]) - 1

    def accessor(self, values, kind, comp=FLOAT, target=None, minmax=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = [v for row in values for v in row] if width > 1 else list(values)
        fmt = {FLOAT: "f", USHORT: "H", UINT: "I"}[comp]
        view = self._view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
        acc = {"bufferView": view, "componentType": comp, "count": len(flat) // width, "type": kind}
        if minmax:
            rows = values if width > 1 else [[v] for v in values]
            acc["min"] = [min(r[i] for r in rows) for i in range(width)]
            acc["max"] = [max(r[i] for r in rows) for i in range(width)]
        self.g["accessors"].append(acc)
        return len(self.g["accessors"]) - 1

    # --- materials and textures ----------------------------------------------------------
    def image(self, png_bytes, name):
        view = self._view(png_bytes)
        self.g.setdefault("images", []).append({"bufferView": view, "mimeType": "image/png", "name": name})
        self.g.setdefault("samplers", [{"magFilter": 9729, "minFilter": 9987, "wrapS": 33071, "wrapT": 33071}])
        self.g.setdefault("textures", []).append({"source": len(self.g["images"]) - 1, "sampler": 0})
        return len(self.g["textures"]) - 1

    def material(self, name, colour=(1, 1, 1), alpha=1.0, texture=None, two_sided=False):
        key = name
        if key in self._materials:
            return self._materials[key]
        pbr = {"baseColorFactor": [colour[0], colour[1], colour[2], alpha], "metallicFactor": 0.0,
               "roughnessFactor": 1.0}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        m = {"name": name, "pbrMetallicRoughness": pbr, "doubleSided": two_sided,
             "extensions": {"KHR_materials_unlit": {}}}
        if alpha < 1.0:
            m["alphaMode"] = "BLEND"
        self.g["materials"].append(m)
        self.g["extensionsUsed"] = ["KHR_materials_unlit"]
        self._materials[key] = len(self.g["materials"]) - 1
        return self._materials[key]

    # --- meshes and nodes ----------------------------------------------------------------
    def mesh(self, name, primitives):
        """primitives: list of dicts with positions, uvs, indices, material, optional joints."""
        prims = []
        for p in primitives:
            if not p["indices"]:
                continue
            attrs = {"POSITION": self.accessor(p["positions"], "VEC3", target=ARRAY_BUFFER, minmax=True)}
            if p.get("uvs"):
                attrs["TEXCOORD_0"] = self.accessor(p["uvs"], "VEC2", target=ARRAY_BUFFER)
            if p.get("skin4"):  # smooth skinning: ((j0..j3), (w0..w3)) per vertex
                attrs["JOINTS_0"] = self.accessor([j for j, _w in p["skin4"]], "VEC4", USHORT, ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = self.accessor([wt for _j, wt in p["skin4"]], "VEC4", target=ARRAY_BUFFER)
            elif p.get("joints"):
                attrs["JOINTS_0"] = self.accessor([(j, 0, 0, 0) for j in p["joints"]], "VEC4", USHORT, ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = self.accessor([(1.0, 0.0, 0.0, 0.0)] * len(p["joints"]), "VEC4",
                                                   target=ARRAY_BUFFER)
            comp = USHORT if len(p["positions"]) < 65536 else UINT
            prim = {"attributes": attrs, "indices": self.accessor(p["indices"], "SCALAR", comp, ELEMENT_ARRAY_BUFFER),
                    "material": p["material"], "mode": 4}
            prims.append(prim)
        self.g["meshes"].append({"name": name, "primitives": prims})
        return len(self.g["meshes"]) - 1

    def node(self, name, parent=None, translation=None, rotation=None, scale=None, mesh=None, skin=None):
        n = {"name": name}
        if translation is not None:
            n["translation"] = [float(v) for v in translation]
        if rotation is not None:
            n["rotation"] = [float(v) for v in rotation]
        if scale is not None:
            n["scale"] = [float(v) for v in scale]
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        self.g["nodes"].append(n)
        index = len(self.g["nodes"]) - 1
        if parent is None:
            self.g["scenes"][0]["nodes"].append(index)
        else:
            self.g["nodes"][parent].setdefault("children", []).append(index)
        return index

    def skin(self, name, joints, inverse_binds):
        ibm = self.accessor(inverse_binds, "MAT4")
        self.g.setdefault("skins", []).append({"name": name, "joints": joints, "inverseBindMatrices": ibm})
        return len(self.g["skins"]) - 1

    # --- animation -----------------------------------------------------------------------
    def animation(self, name, frame_count, tracks):
        """tracks: list of (node, path, per-frame values) for frames 0 .. frame_count-1.

        Every frame is a key at time F / 60. One more key, half a frame after the last, repeats
        the last values, so that the loader's rounding of float key times can never drop the
        final frame from the timeline."""
        times = [f / FPS for f in range(frame_count)] + [(frame_count - 0.5) / FPS]
        t_acc = self.accessor(times, "SCALAR", minmax=True)
        samplers, channels = [], []
        for node, path, values in tracks:
            assert len(values) == frame_count, (path, len(values))
            values = list(values) + [values[-1]]
            kind = "VEC4" if path == "rotation" else "VEC3"
            if path == "rotation":  # keep neighbouring quaternions on the same hemisphere
                fixed = [values[0]]
                for q in values[1:]:
                    p = fixed[-1]
                    if sum(a * b for a, b in zip(p, q)) < 0:
                        q = tuple(-c for c in q)
                    fixed.append(q)
                values = fixed
            samplers.append({"input": t_acc, "output": self.accessor(values, kind), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.g.setdefault("animations", []).append({"name": name, "samplers": samplers, "channels": channels})

    # --- output --------------------------------------------------------------------------
    def write(self, path):
        while len(self.buf) % 4:
            self.buf.append(0)
        self.g["buffers"] = [{"byteLength": len(self.buf)}]
        js = json.dumps(self.g, separators=(",", ":")).encode("utf-8")
        while len(js) % 4:
            js += b" "
        total = 12 + 8 + len(js) + 8 + len(self.buf)
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, total))
            f.write(struct.pack("<II", len(js), 0x4E4F534A))
            f.write(js)
            f.write(struct.pack("<II", len(self.buf), 0x004E4942))
            f.write(self.buf)
        return total


# --- small maths -------------------------------------------------------------------------
def quat_axis(axis, angle):
    s = math.sin(angle / 2)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(angle / 2))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(rx, ry, rz):
    """Yaw about y, then pitch about x, then roll about z (each in the bone's own frame)."""
    q = quat_axis((0, 1, 0), ry)
    q = quat_mul(q, quat_axis((1, 0, 0), rx))
    return quat_mul(q, quat_axis((0, 0, 1), rz))


def quat_rotate(q, v):
    x, y, z, w = q
    qv = (x, y, z)
    t = [2 * (qv[1] * v[2] - qv[2] * v[1]), 2 * (qv[2] * v[0] - qv[0] * v[2]), 2 * (qv[0] * v[1] - qv[1] * v[0])]
    return (v[0] + w * t[0] + (qv[1] * t[2] - qv[2] * t[1]),
            v[1] + w * t[1] + (qv[2] * t[0] - qv[0] * t[2]),
            v[2] + w * t[2] + (qv[0] * t[1] - qv[1] * t[0]))


def translation_matrix(x, y, z):
    """Column-major 4x4, as glTF stores matrices."""
    return (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1)
