#!/usr/bin/env bash
# Builds the whole project (game, tests, benchmarks, tools) with clang in build-clang/, so that
# code only gcc accepts is caught; the tests themselves run in the gcc build (scripts/test.sh).
# Unoptimised and without debug information: the quickest build that still compiles and links
# everything. Tests are listed when ctest runs, not by running each binary at build time.
# Usage: scripts/build-clang.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST > /dev/null
cmake --build build-clang -j "$(nproc)"
echo "clang build: OK"
