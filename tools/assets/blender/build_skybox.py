"""Builds assets/3d/skybox.jpg: the sky box as a 4 x 3 cross of 256-pixel cells (middle
row: left, front, right, back; top above the front, bottom below it), the cells lying the
way the game's sky box reads them. A blue gradient with soft clouds, the far stands' clean
roof line with its light fascia and floodlights around the horizon, and a dark ground below.
Needs numpy, and Blender's image API to write the JPEG:

  blender -b --python tools/assets/blender/build_skybox.py -- assets/3d/skybox.jpg

Without Blender it writes a PPM beside the name, which the project's JPEG writer turns into
the picture:

  python3 tools/assets/blender/build_skybox.py -- assets/3d/skybox.jpg
  build/tools/assets/tool_jpeg_writer assets/3d/skybox.jpg.ppm assets/3d/skybox.jpg
"""
import math
import sys

import numpy as np

CELL = 256
# cell (column, row) and the face's corners seen from inside: top left, top right, bottom
# right, bottom left (as the game's sky box lays them out)
FACES = [
    ((1, 1), [(-1, 1, 1), (1, 1, 1), (1, -1, 1), (-1, -1, 1)]),
    ((2, 1), [(1, 1, 1), (1, 1, -1), (1, -1, -1), (1, -1, 1)]),
    ((3, 1), [(1, 1, -1), (-1, 1, -1), (-1, -1, -1), (1, -1, -1)]),
    ((0, 1), [(-1, 1, -1), (-1, 1, 1), (-1, -1, 1), (-1, -1, -1)]),
    ((1, 0), [(-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)]),
    ((1, 2), [(-1, -1, 1), (1, -1, 1), (1, -1, -1), (-1, -1, -1)]),
]


def value_noise(x, y, seed):
    """Smooth noise on a plane, a few octaves."""
    total = np.zeros_like(x)
    amp, freq = 1.0, 1.0
    rng = np.random.RandomState(seed)
    for _ in range(5):
        grid = rng.rand(64, 64)
        gx, gy = x * freq, y * freq
        x0, y0 = np.floor(gx).astype(int), np.floor(gy).astype(int)
        fx, fy = gx - x0, gy - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        x0, y0 = x0 % 64, y0 % 64
        x1, y1 = (x0 + 1) % 64, (y0 + 1) % 64
        a = grid[y0, x0] * (1 - fx) + grid[y0, x1] * fx
        b = grid[y1, x0] * (1 - fx) + grid[y1, x1] * fx
        total += amp * (a * (1 - fy) + b * fy)
        amp *= 0.5
        freq *= 2.0
    return total / 1.94


def colours(d):
    x, y, z = d[..., 0], d[..., 1], d[..., 2]
    elev = y  # sine of the elevation
    az = np.arctan2(x, z)
    zenith = np.array([0.22, 0.45, 0.85])
    horizon = np.array([0.68, 0.84, 0.97])
    t = np.clip(elev, 0, 1) ** 0.6
    sky = horizon[None, None, :] * (1 - t[..., None]) + zenith[None, None, :] * t[..., None]
    # clouds, projected on a plane above
    up = np.maximum(elev, 0.05)
    px, pz = x / up * 1.4, z / up * 1.4
    n = value_noise(px + 100, pz + 100, 7)
    cover = np.clip((n - 0.52) * 4.0, 0, 1) * np.clip(elev * 6, 0, 1)
    cloud = np.array([0.97, 0.97, 1.0])
    sky = sky * (1 - cover[..., None]) + cloud[None, None, :] * cover[..., None]
    # the far stands: one straight roof line just above the horizon (the pitch's own stands
    # cover the sides), a light fascia under it and the dark stand below
    roof = np.full_like(az, 0.10)
    stand = elev < roof
    rim = np.array([0.26, 0.28, 0.34])
    sky[stand] = rim
    fascia = stand & (elev > roof - 0.012)
    sky[fascia] = np.array([0.86, 0.87, 0.9])
    # floodlights: bright squares on masts at four corners
    for corner in (math.pi / 4, 3 * math.pi / 4, -math.pi / 4, -3 * math.pi / 4):
        da = np.abs((az - corner + math.pi) % (2 * math.pi) - math.pi)
        mast = (da < 0.012) & (elev < roof + 0.14) & (elev > 0)
        sky[mast] = [0.35, 0.36, 0.4]
        lamp = (da < 0.06) & (elev > roof + 0.12) & (elev < roof + 0.19)
        sky[lamp] = [1.0, 1.0, 0.9]
    ground = elev < 0
    sky[ground] = np.array([0.2, 0.42, 0.16])
    return np.clip(sky, 0, 1)


def picture():
    img = np.zeros((CELL * 3, CELL * 4, 3))
    s = (np.arange(CELL) + 0.5) / CELL
    sx, sy = np.meshgrid(s, s)
    for (col, row), corners in FACES:
        tl, tr, br, bl = [np.array(c, float) for c in corners]
        top = tl[None, None, :] * (1 - sx[..., None]) + tr[None, None, :] * sx[..., None]
        bottom = bl[None, None, :] * (1 - sx[..., None]) + br[None, None, :] * sx[..., None]
        d = top * (1 - sy[..., None]) + bottom * sy[..., None]
        d = d / np.linalg.norm(d, axis=2, keepdims=True)
        img[row * CELL:(row + 1) * CELL, col * CELL:(col + 1) * CELL] = colours(d)
    return img


def save_ppm(img, path):
    h, w, _ = img.shape
    data = (np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8)
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(data.tobytes())
    print("wrote", path)


def save(img, path):
    try:
        import bpy  # only Blender's Python has it
    except ImportError:
        save_ppm(img, path + ".ppm")
        return

    h, w, _ = img.shape
    image = bpy.data.images.new("skybox", width=w, height=h, alpha=False)
    rgba = np.ones((h, w, 4))
    rgba[..., :3] = img[::-1]  # Blender's rows run bottom-up
    image.pixels = rgba.ravel().tolist()
    image.filepath_raw = path
    image.file_format = "JPEG"
    bpy.context.scene.render.image_settings.quality = 85
    image.save_render(path)
    print("wrote", path)


args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
save(picture(), args[0] if args else "skybox.jpg")
