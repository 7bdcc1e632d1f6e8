#!/usr/bin/env bash
# The game in a real X window (Xvfb, no window manager) quits with status 0 and its account
# store on disk when the window is closed: by the close request a window manager sends
# ("delete") and by the window being destroyed from outside ("destroy"). Skipped (77) where
# Xvfb is not installed.
# Usage: window_close_test.sh <game> <x_close_window> delete|destroy
set -uo pipefail
# Under the sanitizers the program's GL driver (Mesa) keeps allocations it never frees; the
# leak check of this whole-program run would report them, not the game's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
game=$1
closer=$2
how=$3
command -v Xvfb > /dev/null || { echo "skipped: no Xvfb (apt-get install xvfb)"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zlm_xclose_XXXXXX")
pid=
xpid=
cleanup() {
  if [[ -n "$pid" ]]; then kill -KILL "$pid" 2>/dev/null; fi
  if [[ -n "$xpid" ]]; then kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$work/game.log" ]]; then tail -n 30 "$work/game.log" >&2; fi
  exit 1
}

# A display number of its own: Xvfb writes the one it took.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# A returning guest (see installed_game_test.sh), so the boot goes on to the menu.
mkdir -p "$work/data/zelmo-runner"
echo '{"sharedVersion":3,"member":{}}' > "$work/data/zelmo-runner/game_3.json"
env -u SDL_VIDEODRIVER XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy "$game" > /dev/null 2> "$work/game.log" &
pid=$!
for _ in $(seq 1 1200); do
  grep -q "running: the menu is shown" "$work/game.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "running: the menu is shown" "$work/game.log" || fail "the game did not reach the menu"
sleep 0.5  # a few frames drawn and swapped on the menu
"$closer" "$how" "Zelmo Runner" || fail "the window could not be closed"
wait "$pid"
status=$?
pid=
[[ $status == 0 ]] || fail "closing the window ($how) ended the game with status $status"
grep -q '"memberId"' "$work/data/zelmo-runner/game_3.json" || fail "the account store was not written"
echo "window close ($how): status 0, the account store is kept"
