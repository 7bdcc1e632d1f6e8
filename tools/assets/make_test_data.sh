#!/usr/bin/env bash
# Regenerates the 2D layer's test atlas and test bitmap font under tests/data/display/.
# Run from the repository root after a build: bash tools/assets/make_test_data.sh
set -euo pipefail
out=tests/data/display
mkdir -p "$out"
python3 tools/assets/make_test_sources.py tools/assets/test_sources
build/tools/assets/tool_atlas_packer --out "$out/test_atlas" --padding 2 tools/assets/test_sources/*.png
build/tools/assets/tool_font_maker --font assets/fonts/LiberationSans-Bold.ttf --size 24 \
  --face "TestFont" --color FFFFFF --out "$out/test_font"
