#!/usr/bin/env bash
# Redraws packaging/zelmo-runner.png, the desktop icon: the running footballer of the "dialogs"
# atlas on a round pitch-green badge, 128 x 128. Needs ImageMagick (apt-get install imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
# Where the atlas keeps the picture (assets/atlases/dialogs.xml, "player_run.png").
read -r x y w h < <(sed -n 's/.*name="player_run.png" x="\([0-9]*\)" y="\([0-9]*\)" width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2 \3 \4/p' assets/atlases/dialogs.xml)
convert=/usr/bin/convert
"$convert" assets/atlases/dialogs.png -crop "${w}x${h}+${x}+${y}" +repage -background none -gravity center \
  -extent 300x300 -resize 112x112 png:- |
  "$convert" -size 128x128 xc:none -fill '#2e8b3a' -draw 'circle 64,64 64,2' png:- -gravity center -composite \
  -strip packaging/zelmo-runner.png
