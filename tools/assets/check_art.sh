#!/usr/bin/env bash
# Rebuilds every 2D picture with make_art.sh and fails when any committed output changed: the
# SVG sources, the atlases, the font descriptions, the full-screen pictures and the licences.
# Run from anywhere after a build: bash tools/assets/check_art.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/assets/make_art.sh >/dev/null
outputs=(tools/assets/art/svg assets/atlases assets/fonts assets/images tools/assets/art/LICENSE-ForkAwesome.txt)
changed=$(git status --porcelain -- "${outputs[@]}")
if [[ -n "$changed" ]]; then
  echo "check_art: the rebuild changed committed files:" >&2
  echo "$changed" >&2
  exit 1
fi
echo "check_art: every picture, atlas and font rebuilt byte-identically"
