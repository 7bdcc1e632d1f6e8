#!/usr/bin/env bash
# Lays out the C++ files of src tests bench tools fuzz with the tree's .clang-format.
# Usage: scripts/format.sh           rewrites every file that differs
#        scripts/format.sh --check   changes nothing; lists the files that differ and exits 1 if any
# Needs clang-format 14 or later (Debian 12: apt-get install clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format > /dev/null; then
  echo "format.sh: clang-format is missing (Debian 12: apt-get install clang-format)" >&2
  exit 2
fi

# Without the file clang-format would fall back to its own default style without a word.
if [[ ! -f .clang-format ]]; then
  echo "format.sh: no .clang-format at $(pwd)" >&2
  exit 2
fi

folders=(src tests bench tools fuzz)
# The files git knows and the new ones it does not ignore; every file below the folders elsewhere.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- "${folders[@]}" |
    grep -zE '\.(cpp|hpp|h|cc)$' || true)
else
  mapfile -d '' files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) -print0)
fi
# A file listed by git but deleted in the working tree is not there to read.
present=()
for f in "${files[@]}"; do [[ -f "$f" ]] && present+=("$f"); done
files=("${present[@]}")

# A namespace closes with a bare brace: clang-format does not take trailer comments away, so the
# layout is clang-format's followed by this one edit.
strip_trailers='s#^\(}\) *// *namespace[ A-Za-z0-9_:]*$#\1#'
export strip_trailers

if (( check == 0 )); then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc)" clang-format -i --style=file
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc)" sed -i "$strip_trailers"
  exit 0
fi

# Each file against its formatted text; a file clang-format cannot read stops the check with an
# error rather than passing it.
check_files() {
  local f formatted
  formatted=$(mktemp)
  for f in "$@"; do
    if ! clang-format --style=file "$f" > "$formatted"; then
      echo "format.sh: clang-format failed on $f" >&2
      rm -f "$formatted"
      exit 255
    fi
    sed -i "$strip_trailers" "$formatted"
    cmp -s "$formatted" "$f" || echo "$f"
  done
  rm -f "$formatted"
}
export -f check_files
differ=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc)" bash -c 'check_files "$@"' _ | sort)
if [[ -n "$differ" ]]; then
  printf '%s\n' "$differ"
  echo "format.sh: $(printf '%s\n' "$differ" | wc -l) of ${#files[@]} files differ from .clang-format (scripts/format.sh rewrites them)" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} files follow .clang-format" >&2
