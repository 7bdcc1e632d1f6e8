#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes each decoder of outside
# input for a bounded time: AMF3, outside JSON as each of its readers sees it (configuration,
# level data, local store), atlas XML, bitmap-font XML, pictures (PNG, JPEG) and glTF binaries.
# Usage: scripts/fuzz.sh [total seconds, default 200] [extra libFuzzer flags...]
# Fails (non-zero) when a crash, a leak, a sanitizer report, an input slower than the time cap
# or one past the memory cap turns up; the input that did it is written to build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

total="${1:-200}"
[[ $# -gt 0 ]] && shift
# target:corpus:share of the total time (in parts of 10):longest input
targets=(
  amf3_decode_fuzz:amf3:2:16384
  json_config_fuzz:json_config:0.8:16384
  json_store_fuzz:json_store:0.8:16384
  json_level_fuzz:json_level:1.4:16384
  atlas_xml_fuzz:atlas_xml:1:16384
  bmfont_xml_fuzz:bmfont_xml:1:16384
  picture_decode_fuzz:picture:1.5:16384
  glb_load_fuzz:glb:1.5:65536
)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZLM_FUZZ=ON -DZLM_TESTS=OFF -DZLM_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]%%:*}"

mkdir -p build-fuzz/artifacts
# A smaller quarantine keeps each run well below the memory cap.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1
for entry in "${targets[@]}"; do
  IFS=: read -r target corpus share maxlen <<< "$entry"
  seconds=$(awk -v t="$total" -v s="$share" 'BEGIN { v = int(t * s / 10); print (v < 1 ? 1 : v) }')
  # New inputs go to build-fuzz/corpus; the committed seeds in fuzz/corpus stay as they are.
  work="build-fuzz/corpus/$corpus"
  mkdir -p "$work"
  log="build-fuzz/$target.log"
  echo "-- $target, ${seconds}s"
  # Each input within 1 s and 256 MB, or the run fails.
  if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=1 -rss_limit_mb=256 \
    -malloc_limit_mb=256 -artifact_prefix=build-fuzz/artifacts/"$target"- -print_final_stats=1 "$@" \
    "$work" fuzz/corpus/"$corpus" > "$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$log" || tail -n 5 "$log"
  else
    status=$?
    tail -n 60 "$log"
    exit "$status"
  fi
done
