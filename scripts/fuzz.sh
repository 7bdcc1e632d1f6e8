#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes the AMF3 decoder for a
# bounded time. Usage: scripts/fuzz.sh [seconds, default 60] [extra libFuzzer flags...]
# Fails (non-zero) when a crash, a leak or a sanitizer report turns up; the input that did
# it is written to build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds="${1:-60}"
[[ $# -gt 0 ]] && shift
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZLM_FUZZ=ON -DZLM_TESTS=OFF -DZLM_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz -j "$(nproc)" --target amf3_decode_fuzz

# New inputs go to build-fuzz/corpus; the committed seeds in fuzz/corpus stay as they are.
work=build-fuzz/corpus/amf3
mkdir -p "$work" build-fuzz/artifacts
# A smaller quarantine keeps a long run well below the memory limit.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1
# The fuzzer's progress lines go to build-fuzz/fuzz.log; its summary (or the finding) is printed.
log=build-fuzz/fuzz.log
if build-fuzz/fuzz/amf3_decode_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 "$@" "$work" fuzz/corpus/amf3 > "$log" 2>&1; then
  grep -E '^(stat::|Done)' "$log" || tail -n 5 "$log"
else
  status=$?
  tail -n 60 "$log"
  exit "$status"
fi

# The picture decoder and the glTF binary loader, 35 s each whatever the AMF3 run's length,
# with no input allowed over 1 s or 256 MB.
cmake --build build-fuzz -j "$(nproc)" --target picture_decode_fuzz glb_load_fuzz
for entry in picture_decode_fuzz:picture:16384 glb_load_fuzz:glb:65536; do
  IFS=: read -r target corpus maxlen <<< "$entry"
  mkdir -p "build-fuzz/corpus/$corpus"
  log="build-fuzz/$target.log"
  if "build-fuzz/fuzz/$target" -max_total_time=35 -max_len="$maxlen" -timeout=1 -rss_limit_mb=256 \
    -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 "build-fuzz/corpus/$corpus" "fuzz/corpus/$corpus" > "$log" 2>&1; then
    echo "$target:"
    grep -E '^(stat::|Done)' "$log" || tail -n 5 "$log"
  else
    status=$?
    tail -n 60 "$log"
    exit "$status"
  fi
done
