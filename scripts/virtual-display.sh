# Helpers to run programs on a throwaway Xvfb; sourced by the scripts.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# start_virtual_display WIDTHxHEIGHT: a private Xvfb with DISPLAY exported
# and its pid in XVFB_PID.
start_virtual_display() { start_xvfb "$1"; }

# wait_for COMMAND... : retries the command for up to TIMEOUT seconds (30).
wait_for() {
  local deadline=$((SECONDS + ${TIMEOUT:-30}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Our X11 window's class, or the one wine gives karvento-solver.exe (whose
# process has hidden windows of that class too).
solver_window() { xdotool search --onlyvisible --classname '^(KarventoSolver|karvento-solver\.exe)$' 2>/dev/null | head -n 1; }
solver_window_shown() { [[ -n $(solver_window) ]]; }
solver_title() {
  local window
  window=$(solver_window)
  [[ -n "$window" ]] && xdotool getwindowname "$window"
}

# is_final_report TITLE: the title is the solver's report of a run, not one
# of the titles that show a run's progress.
is_final_report() {
  local progress='^solver: (reading the board|scanning the tray|searching|placing piece .*|solving in [0-9]+)$'
  [[ $1 == solver* && ! $1 =~ $progress ]]
}

# start_window_manager LOG: openbox on $DISPLAY, its pid in WM_PID; returns
# once it manages the screen.
start_window_manager() {
  command -v openbox >/dev/null || { echo "openbox is not installed (scripts/install-packages)" >&2; return 1; }
  openbox --sm-disable >"$1" 2>&1 &
  WM_PID=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  TIMEOUT=20 wait_for wm_running
}

# window_geometry WINDOW: sets x, y, width and height to the window's inside
# on the screen. xwininfo, not xdotool: xdotool counts a window manager's
# frame twice.
window_geometry() {
  local info
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
}

# check_outer_rectangle WINDOW X Y WIDTH HEIGHT: the window with the frame
# its window manager put round it (_NET_FRAME_EXTENTS) covers exactly that
# rectangle. Calls the caller's `fail MESSAGE` otherwise.
check_outer_rectangle() {
  local x y width height left right top bottom outer
  window_geometry "$1"
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *//p' | tr -d ,)
  outer="$((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
  echo "solver window with its frame: $outer"
  [[ $outer == "$2,$3 $4x$5" ]] || fail "the solver's window with its frame is $outer, not $2,$3 $4x$5"
}

# check_window_shows_report WINDOW BACKGROUND SHOT: a screenshot (kept in
# SHOT) shows the window's own pixels at its place, not whatever lies under
# it: mostly its BACKGROUND colour ("rgb(r,g,b)"), with the dark ink of a
# report on it. Calls the caller's `fail MESSAGE` otherwise.
check_window_shows_report() {
  local window=$1 colour=$2 shot=$3 x y width height background ink
  window_geometry "$window"
  import -window root "$shot"
  # Fractions of the window's pixels: its background colour, and dark ink.
  background=$(convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage \
    -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format "%[fx:mean]" info:)
  ink=$(convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage \
    -colorspace gray -threshold 25% -negate -format "%[fx:mean]" info:)
  echo "solver window at $x,$y ${width}x$height: background $background, ink $ink"
  awk -v b="$background" 'BEGIN { exit !(b > 0.6) }' ||
    fail "the solver's window is not what shows at its place ($shot)"
  awk -v i="$ink" 'BEGIN { exit !(i > 0.01 && i < 0.3) }' ||
    fail "no report is drawn inside the solver's window ($shot)"
}

# check_left_alone PRACTICE_OUTPUT BUTTONS_PROGRAM: after a stopped run,
# nothing more reaches the screen for 3 s (the pointer stays where it is and
# the puzzle hears of no drop), the puzzle is not solved, and the left button
# is up. Calls the caller's `fail MESSAGE` on the first mismatch.
check_left_alone() {
  local practice_out=$1 buttons=$2 lines pointer
  # The release that the stop itself sends may reach the puzzle's report a
  # moment after the title.
  sleep 1
  lines=$(wc -l <"$practice_out")
  pointer=$(xdotool getmouselocation)
  sleep 3
  [[ $(xdotool getmouselocation) == "$pointer" ]] || fail "the pointer was moved after the stop"
  [[ $(wc -l <"$practice_out") == "$lines" ]] || fail "the puzzle was dragged to after the stop"
  if grep -q "practice: solved" "$practice_out"; then fail "the puzzle was solved: the run did not stop"; fi
  [[ $("$buttons") == up ]] || fail "the left button is held"
}
