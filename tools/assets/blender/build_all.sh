#!/usr/bin/env bash
# Regenerates every file of assets/3d with Blender (see README.md).
set -euo pipefail
cd "$(dirname "$0")/../../.."
here=tools/assets/blender
run() { blender -b --python "$here/$1" -- "${@:2}"; }
run build_player.py assets/3d/player.glb
run build_player.py assets/3d/player_shop.glb --shop
run build_props.py assets/3d/props.glb
run build_goal.py assets/3d/goal.glb
run build_field.py assets/3d/field.glb
run build_shirts.py assets/3d/player
run build_skybox.py "$PWD/assets/3d/skybox.jpg"
