#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [--sanitize] [extra cmake args...]
# Build folders: build/ (normal) and build-asan/ (AddressSanitizer + UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build
args=()
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  dir=build-asan
  args+=(-DZLM_SANITIZE=ON -DZLM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${args[@]}" "$@" > /dev/null
cmake --build "$dir" -j "$(nproc)"
