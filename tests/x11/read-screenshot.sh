#!/usr/bin/env bash
# A screenshot of the X11 practice puzzle, taken from the display as a user
# takes one, read back by karvento-read: the puzzle file it prints is the
# one the puzzle was started with (drawn as cells on a flat tray that fits
# on the screen).
# Run on a private display (with-xvfb.sh).
#
#   read-screenshot.sh PRACTICE_PROGRAM READ_PROGRAM
set -euo pipefail
practice=$1
reader=$2
work=$(mktemp -d)
practice_pid=
cleanup() {
  [[ -n $practice_pid ]] && kill "$practice_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$practice" --generate 6 4 1 pitch 30 pieces cells tray flat >"$work/puzzle.txt"
"$practice" "$work/puzzle.txt" >"$work/practice.out" 2>&1 &
practice_pid=$!
for _ in $(seq 100); do
  grep -qs "practice:" "$work/practice.out" && break
  sleep 0.1
done
grep -qs "practice:" "$work/practice.out" || { echo "the practice puzzle did not start" >&2; exit 1; }
sleep 0.5  # the first picture reaches the screen after the window maps
import -window root "$work/shot.png"

"$reader" --annotate "$work/read.png" "$work/shot.png" >"$work/read.txt"
# Comments and the drawing style are the file's own, not read from a picture.
if ! diff <(grep -Ev '^(;|style)' "$work/puzzle.txt") <(grep -v '^;' "$work/read.txt"); then
  echo "FAIL: karvento-read did not read the puzzle back (diff above)" >&2
  exit 1
fi
[[ -s $work/read.png ]] || { echo "FAIL: no annotated picture" >&2; exit 1; }
echo "PASS: the screenshot reads back as the puzzle"
