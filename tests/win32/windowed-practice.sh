#!/usr/bin/env bash
# The practice puzzle kept in a window, the Windows build under wine beside
# the native X11 program: both show the same screen (the desktop around the
# window, the puzzle at its rectangle), and both answer the mouse in screen
# pixels: a press on the desktop beside the strip does nothing, a drag from
# the first piece places it. Exits 77 (skipped) without wine.
#
#   windowed-practice.sh WINE_PREFIX PRACTICE.exe NATIVE_PRACTICE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
prefix=$1 windows_program=$2 native_program=$3
source "$root/scripts/e2e-helpers.sh"
if wine_missing; then
  echo "windowed-practice.sh: wine is not installed here; skipped" >&2
  exit 77
fi

work=$(mktemp -d)
program_pid=
cleanup() {
  stop_wine
  local pid
  for pid in $program_pid ${XVFB_PID:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work"/*.out >&2 2>/dev/null || true
  exit 1
}

# A 3 x 2 board that an L and a turned L fill. In the window at (400, 300)
# (right of the solver's window, so the board sits 40 pixels down), with a
# caption of 60 pixels at the strip's left: the board's cell (0, 0) centres
# at (758, 358), the first piece's top-left cell at (520, 480).
cat >"$work/puzzle.txt" <<'PUZZLE'
style window 400 300 800 500 scrollbar caption left
board
...
...
piece 200 60 40
XX
X.
piece 40 90 200
.X
XX
PUZZLE

drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove 600 400
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

# play NAME COMMAND...: shows the puzzle, takes a screenshot, plays it.
play() {
  local name=$1
  shift
  "$@" "$work/puzzle.txt" >"$work/$name.out" 2>&1 &
  program_pid=$!
  TIMEOUT=30 wait_for grep -qs "practice: 0 of 2 placed" "$work/$name.out" ||
    fail "$name: the puzzle did not start"
  sleep 1
  import -window root "$work/$name.png"
  drag 390 480 758 358  # from the desktop beside the strip
  drag 520 480 758 358
  TIMEOUT=10 wait_for grep -qs "practice: 1 of 2 placed" "$work/$name.out" ||
    fail "$name: the first piece was not placed"
  [[ $(grep -c "placed" "$work/$name.out") == 2 ]] ||
    fail "$name: the press on the desktop reached the puzzle"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

use_own_wine_prefix "$prefix"
start_xvfb 1280x1024
play native "$native_program"
play windows wine "$windows_program"
stop_wine
differ=$(compare -metric AE "$work/native.png" "$work/windows.png" null: 2>&1 || true)
[[ $differ == 0 ]] || fail "the screens differ in $differ pixels"
echo "PASS: the same screen, and the mouse plays it"
