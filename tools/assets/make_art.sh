#!/usr/bin/env bash
# Rebuilds every 2D picture of the game: the SVG sources (tools/assets/art/svg, written by
# make_svgs.py), the atlases "main", "dialogs", "flags", "shop" and "game" (assets/atlases), the
# six bitmap fonts (descriptions in assets/fonts, glyph pages packed into "main" and "game"), the
# splash background and the loading spinner (assets/images). Byte-identical on every run.
# Needs a build (the atlas packer and the font maker) and the authoring packages:
#   bash scripts/install-deps.sh --authoring && cmake --build build
#   bash tools/assets/make_art.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
tools=build/tools/assets
for tool in tool_atlas_packer tool_font_maker; do
  [[ -x "$tools/$tool" ]] || { echo "make_art: build $tools/$tool first" >&2; exit 1; }
done
command -v rsvg-convert >/dev/null || { echo "make_art: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
lato=/usr/share/fonts/truetype/lato/Lato-Black.ttf
lato_bold=/usr/share/fonts/truetype/lato/Lato-Bold.ttf
bebas=/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf
for f in "$lato" "$bebas" /usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf; do
  [[ -f "$f" ]] || { echo "make_art: missing $f (fonts-lato, fonts-bebas-neue, fonts-fork-awesome)" >&2; exit 1; }
done

src=tools/assets/art/svg
work=build/art
rm -rf "$src" "$work"
python3 tools/assets/art/make_svgs.py "$src"

# Pictures: one PNG per SVG, at the SVG's own size.
for svg in "$src"/*/*.svg; do
  atlas=$(basename "$(dirname "$svg")")
  mkdir -p "$work/$atlas"
  rsvg-convert "$svg" -o "$work/$atlas/$(basename "${svg%.svg}").png"
done

# Bitmap fonts: the page goes into its atlas, the description beside the game's fonts. The
# loader shifts are the corrections the game applies when it registers each font.
font() {  # name atlas ttf size loader-advance loader-offset style...
  local name=$1 atlas=$2 ttf=$3 size=$4 advance=$5 offset=$6
  shift 6
  "$tools/tool_font_maker" --font "$ttf" --size "$size" --face "$name" --out "$work/$atlas/$name" \
    --loader-advance "$advance" --loader-offset "$offset" --tight 1 "$@" >/dev/null
  mv "$work/$atlas/$name.xml" "assets/fonts/$name.xml"
  whole+=(--whole "$work/$atlas/$name.png")
}
mkdir -p assets/fonts assets/atlases assets/images
whole=()
font font_grey main "$lato" 28 -1 -7 --color FFFFFF --color2 DCE4EE --outline 2 --outline-color 0D2A4A
font font_grey_big main "$lato_bold" 29 -3 -7 --color FFFFFF --color2 DCE4EE --outline 2 --outline-color 0D2A4A
font font_chrome_big main "$bebas" 36 -3 -7 --color FFFFFF --color2 9FB3C8 --outline 3 --outline-color 0D2A4A \
  --shadow 3 --shadow-color 0D2A4A
font font_balls main "$bebas" 44 -1 -5 --color FFFFFF --outline 4 --outline-color 0D2A4A
main_fonts=("${whole[@]}")
whole=()
font font_game_score game "$bebas" 38 -3 -8 --color FFF6B0 --color2 FFB21A --outline 3 --outline-color 0D2A4A \
  --shadow 3 --shadow-color 0D2A4A
font font_game_title game "$bebas" 48 -6 -6 --color FFFFFF --color2 FFD72A --outline 4 --outline-color 0D2A4A \
  --shadow 3 --shadow-color 0D2A4A
game_fonts=("${whole[@]}")

pack() {  # atlas extra-args...
  local atlas=$1
  shift
  local pictures=()
  for png in "$work/$atlas"/*.png; do
    case " $* " in *" $png "*) ;; *) pictures+=("$png") ;; esac
  done
  "$tools/tool_atlas_packer" --out "assets/atlases/$atlas" --padding 2 --shrink 1 "$@" "${pictures[@]}"
}
pack main "${main_fonts[@]}"
pack game "${game_fonts[@]}"
pack dialogs
pack flags
pack shop

# Full-screen pictures, outside the atlases: the splash and login background and the spinner.
for png in "$work/images"/*.png; do cp "$png" "assets/images/$(basename "$png")"; done

# Licences of the fonts drawn into the pictures and the bitmap fonts.
cp /usr/share/doc/fonts-lato/copyright assets/fonts/LICENSE-Lato.txt
cp /usr/share/doc/fonts-bebas-neue/copyright assets/fonts/LICENSE-BebasNeue.txt
cp /usr/share/doc/fonts-fork-awesome/copyright tools/assets/art/LICENSE-ForkAwesome.txt
echo "make_art: done"
