#!/usr/bin/env bash
# Builds and runs every benchmark in bench/ and prints their reports.
# Usage: scripts/bench.sh            Release build in build-rel/, full runs
#        scripts/bench.sh --quick    the test build in build/, short runs (what CI prints)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == "--quick" ]]; then
  shift
  dir=build
  bash scripts/build.sh
  set -- --benchmark_min_time=0.05 "$@"
else
  dir=build-rel
  bash scripts/install-deps.sh
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$dir" -j "$(nproc)"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for b in "$dir"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
