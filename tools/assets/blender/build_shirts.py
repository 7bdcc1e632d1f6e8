"""Writes the shirt pictures assets/3d/player/<1000 + id>.png for every shirt id: the
shop's shirts 0 to 11, the defenders' 100 to 102, the referee's 200 and the pitch staff's
201 (pitch invaders and stretcher bearers).

  blender -b --python tools/assets/blender/build_shirts.py -- assets/3d/player
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import shirts  # noqa: E402

args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
folder = args[0] if args else "player"
os.makedirs(folder, exist_ok=True)
for sid in shirts.shirt_ids():
    path = os.path.join(folder, "%d.png" % (1000 + sid))
    shirts.shirt_picture(sid).save(path)
    print("wrote", path)
