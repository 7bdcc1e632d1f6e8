#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix, the prefix MOVED elsewhere, then
# the installed program answers --version, --help and a misuse, its desktop entry validates,
# and it boots headless (offscreen video, no sound device) on the installed assets up to the
# menu; SIGTERM (or SIGINT) then ends it with status 0 and the profile on disk.
# Usage: installed_game_test.sh <build dir> <cmake> [TERM|INT]
set -uo pipefail
# Under the sanitizers the program's GL driver (Mesa) keeps allocations it never frees; the
# leak check of this whole-program run would report them, not the game's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$1
cmake=$2
signal=${3:-TERM}
work=$(mktemp -d "${TMPDIR:-/tmp}/zlm_install_XXXXXX")
pid=
cleanup() {
  if [[ -n "$pid" ]]; then kill -KILL "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$work/game.log" ]]; then tail -n 40 "$work/game.log" >&2; fi
  exit 1
}

"$cmake" --install "$build" --prefix "$work/first" > /dev/null || fail "cmake --install"
mv "$work/first" "$work/moved" || fail "moving the prefix"
prefix="$work/moved"
game="$prefix/bin/zelmo_runner"
[[ -x "$game" ]] || fail "no bin/zelmo_runner"
[[ -f "$prefix/share/zelmo-runner/config/config.json" ]] || fail "no packaged assets under share/zelmo-runner"
[[ -f "$prefix/share/icons/hicolor/128x128/apps/zelmo-runner.png" ]] || fail "no icon"

version=$("$game" --version) || fail "--version ended with $?"
[[ "$version" == "zelmo_runner 1.5" ]] || fail "--version printed '$version'"
"$game" --help | grep -q -- "--rest URL" || fail "--help does not show the usage"
"$game" --no-such-option > /dev/null 2> "$work/misuse.txt"
status=$?
[[ $status == 2 ]] || fail "an unknown option ended with $status, not 2"
grep -q "Usage:" "$work/misuse.txt" || fail "an unknown option prints no usage"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/zelmo-runner.desktop" || fail "desktop-file-validate"
else
  echo "note: desktop-file-validate is not installed (scripts/install-deps.sh)"
fi

# A returning guest: the account store holds an (empty) account, so the boot goes past the
# login screen, which waits for a click the offscreen driver cannot give. The boot's guest
# connection writes the whole account back.
mkdir -p "$work/data/zelmo-runner"
echo '{"sharedVersion":3,"member":{}}' > "$work/data/zelmo-runner/game_3.json"
# Boot from the moved prefix, away from the source tree's folder and with no override.
cd "$work"
env -u ZLM_ASSETS_DIR -u ZLM_REST_URL XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$game" > "$work/game.out" 2> "$work/game.log" &
pid=$!
for _ in $(seq 1 1200); do  # up to two minutes on a loaded machine
  grep -q "running: the menu is shown" "$work/game.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "running: the menu is shown" "$work/game.log" || fail "the game did not reach the menu"
grep -q "assets: $prefix/share/zelmo-runner" "$work/game.log" || fail "the game did not read the installed assets"
kill -"$signal" "$pid"
wait "$pid"
status=$?
pid=
[[ $status == 0 ]] || fail "SIG$signal ended the game with status $status"
grep -q "quit" "$work/game.log" || fail "no clean quit in the log"
profile="$work/data/zelmo-runner/game_3.json"
grep -q '"memberId"' "$profile" || fail "the account store was not written: $(cat "$profile")"
echo "installed game: the moved prefix boots to the menu, SIG$signal quits with 0, the account store is kept"
