#!/usr/bin/env bash
# Builds and runs every test. Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
[[ "${1:-}" == "--sanitize" ]] && dir=build-asan
bash scripts/build.sh "$@"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
cd "$dir"
ctest --output-on-failure -j "$(nproc)" --timeout 300
