#!/usr/bin/env bash
# Regenerates every file of assets/sounds (and assets/coins.mp3): make_sounds.py synthesises 16-bit WAV files and lame
# encodes each to a constant-bit-rate 44.1 kHz MP3 (effects 64 kbps mono; the two files whose
# names say 96 kbps at that rate, the music in joint stereo). 44.1 kHz is the mixer's rate, so
# nothing is resampled and the music loop keeps its exact length. The same tools give the same
# bytes: check with `git status assets/sounds` after a run.
# Needs python3-numpy, lame and sox (`scripts/install-deps.sh --authoring`); CI never runs it.
# Usage: bash tools/assets/sounds/build_all.sh [--check]   (--check: print sox's levels)
set -euo pipefail
cd "$(dirname "$0")/../../.."
out=assets/sounds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
/usr/bin/python3 tools/assets/sounds/make_sounds.py "$work"
for wav in "$work"/*.wav; do
  name=$(basename "$wav" .wav)
  case "$name" in
    bg_music_96kbps) flags=(-b 96 -m j) ;;
    goal_96kbps) flags=(-b 96 -m m) ;;
    *) flags=(-b 64 -m m) ;;
  esac
  # The sound list names the token-pack sound "coins": it lives at the asset folder's root.
  dest="$out/$name.mp3"
  [[ "$name" == coins ]] && dest="assets/coins.mp3"
  lame --quiet --noreplaygain --cbr --resample 44.1 "${flags[@]}" "$wav" "$dest"
  if [[ "${1:-}" == "--check" ]]; then
    # Decoded back, the peaks must stay below full scale (no clipping in the player).
    lame --quiet --decode "$dest" "$work/$name.decoded.wav"
    sox "$work/$name.decoded.wav" -n stat 2>&1 |
      awk -v n="$name" '/Length/ {len=$3} /Maximum amplitude/ {mx=$3} /Minimum amplitude/ {mn=$3}
        /RMS +amplitude/ {rms=$3} END {printf "%-16s %6.2f s  peak %+.3f %+.3f  rms %.3f\n", n, len, mx, mn, rms}'
  fi
done
