# What the end-to-end scripts (e2e-xvfb, e2e-wine, demo) share: the
# programs they start and stop on a throwaway display, the solver's window
# and title read from outside, the user's stop, and the checks of what a
# run left behind. Sourced.
#
# The script sets `work` (its scratch folder, where the practice puzzle's
# output goes to practice.out), `case_name`, `x11_tools` (the native build's
# tests/x11) and `e2e_wine` (yes when the programs run under wine), and
# traps e2e_cleanup on EXIT.
helpers=$(dirname "${BASH_SOURCE[0]}")
source "$helpers/xvfb.sh"
source "$helpers/wine.sh"
source "$helpers/check-report.sh"

pids=()  # the programs started in the background
e2e_wine=no

e2e_cleanup() {
  # The wine server keeps the display it was started with: it goes first.
  if [[ $e2e_wine == yes ]]; then stop_wine; fi
  local pid
  for pid in "${pids[@]}" ${XVFB_PID:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ -n ${work:-} ]]; then rm -rf "$work"; fi
}

# fail MESSAGE: ends the case as failed, with what the puzzle printed and
# the solver's title.
fail() {
  echo "FAIL (${case_name:-e2e}): $*" >&2
  echo "--- practice output" >&2
  cat "$work/practice.out" >&2 2>/dev/null || true
  echo "--- solver title: $(solver_title || true)" >&2
  exit 1
}

# wait_for COMMAND... : retries the command every POLL seconds (0.2) for up
# to TIMEOUT seconds (30). A whole run is awaited with POLL=1: each look at
# the title starts a program, and many runs side by side share the cores.
wait_for() {
  local deadline=$((SECONDS + ${TIMEOUT:-30}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep "${POLL:-0.2}"
  done
}

# start_practice COMMAND...: starts the practice puzzle, its output in
# practice.out, and returns once it shows.
start_practice() {
  "$@" >"$work/practice.out" 2>&1 &
  pids+=($!)
  TIMEOUT=30 wait_for grep -qs "practice:" "$work/practice.out" ||
    fail "the practice puzzle did not start"
}

# --- The solver's window, from outside -------------------------------------
solver_window=  # the one start_solver found
solver_pid=

# Every shown solver window: our X11 window's class, or the one wine gives
# karvento-solver.exe (whose process has hidden windows of that class too).
solver_windows() {
  xdotool search --onlyvisible --classname '^(KarventoSolver|karvento-solver\.exe)$' 2>/dev/null || true
}
solver_title() { [[ -n $solver_window ]] && xdotool getwindowname "$solver_window" 2>/dev/null; }
title_is() { [[ $(solver_title) == "$1" ]]; }

# start_solver OUTPUT COMMAND...: starts a solver, its output in OUTPUT,
# and sets solver_window to its window (the first shown one that was not
# there before) and solver_pid.
start_solver() {
  local output=$1 before
  shift
  before=$(solver_windows)
  "$@" >"$output" 2>&1 &
  solver_pid=$!
  pids+=("$solver_pid")
  new_solver_window() {
    solver_window=$(solver_windows | grep -vxF -e "${before:-none}" | head -n 1 || true)
    [[ -n $solver_window ]]
  }
  TIMEOUT=30 wait_for new_solver_window || fail "the solver window did not appear"
  # The window shows a moment before the hot key is taken.
  sleep 1
}

# key_to_solver XDOTOOL_COMMAND KEYS: keys as the solver hears them: an X11
# solver from the keyboard, a wine one only through its own window.
key_to_solver() {
  if [[ $e2e_wine == yes ]]; then
    xdotool "$1" --window "$solver_window" "$2" 2>/dev/null
  else
    xdotool "$1" "$2"
  fi
}

# press_hot_key: Ctrl+Alt+Numpad 0. KP_Insert is the level of the Numpad 0
# key that xdotool reaches without pressing Num_Lock itself (asking for KP_0
# would flip NumLock); wine takes KP_0 sent to its window as it is.
press_hot_key() {
  if [[ $e2e_wine == yes ]]; then key_to_solver key ctrl+alt+KP_0; else key_to_solver key ctrl+alt+KP_Insert; fi
}

# is_final_report TITLE: the title is the solver's report of a run, not one
# of the titles that show a run's progress.
is_final_report() {
  local progress='^solver: (reading the board|scanning the tray|searching|placing piece .*|solving in [0-9]+)$'
  [[ $1 == solver* && ! $1 =~ $progress ]]
}
title_has_report() { is_final_report "$(solver_title)"; }

# --- The user stopping a run ------------------------------------------------
# stop_mid_drags CASE: once the first piece is down and the next drag is
# under way, stops the run as CASE says (stop-mouse: the pointer moved away;
# stop-escape: Esc pressed; close-mid-run: the window closed), waits until
# the solver took it in, and checks that it then left everything alone.
stop_mid_drags() {
  first_piece_placed() { grep -q "practice: 1 of" "$work/practice.out"; }
  TIMEOUT=120 wait_for first_piece_placed || fail "no piece was placed"
  sleep 0.6
  case $1 in
    # A hand moves the mouse over a stretch, not in one jump: on a busy
    # machine a single jump can be overtaken by the run's next move.
    stop-mouse) for x in 900 920 940 960; do xdotool mousemove "$x" 40; sleep 0.05; done ;;
    stop-escape) key_to_solver keydown Escape && sleep 0.3 && key_to_solver keyup Escape ;;
    close-mid-run) "$x11_tools/x11-send-close" "$solver_window" ;;
  esac
  if [[ $1 == close-mid-run ]]; then
    solver_gone() { ! kill -0 "$solver_pid" 2>/dev/null; }
    TIMEOUT=10 wait_for solver_gone || fail "the solver did not quit when closed"
    wait "$solver_pid" || fail "the solver quit with status $?: $(cat "$work/solver.out")"
  else
    TIMEOUT=10 wait_for title_is "solver: stopped by the user" || fail "the run was not stopped"
  fi
  check_left_alone "$work/practice.out" "$x11_tools/x11-pointer-buttons"
}

# check_left_alone PRACTICE_OUTPUT BUTTONS_PROGRAM: after a stopped run,
# nothing more reaches the screen for 3 s (the pointer stays where it is and
# the puzzle hears of no drop), the puzzle is not solved, and the left button
# is up.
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

# --- What a run left behind ------------------------------------------------
# record_folder STATE: the last-run folder of the solver's records under
# STATE (the user's state folder, or a wine prefix's users), if there is one.
record_folder() { find "$1" -type d -name last-run -print -quit 2>/dev/null || true; }

# check_record KIND TITLE STATE: a solved run (KIND solved) left no record;
# any other left, once the title is set, a whole record holding the title
# and what the run got to: the capture always; the stitched tray and the
# puzzle as read after a whole scan (no-packing, stopped: stopped during the
# drags); the puzzle alone when it stopped during the scan (stopped-scanning,
# whose run.txt says the tray was left scrolled); neither when no board was
# found (no-board). Then the README's command reads the record back.
check_record() {
  local kind=$1 title=$2 state=$3 record file files=(screen.png) reading=0
  if [[ $kind == solved ]]; then
    [[ -z $(record_folder "$state") ]] || fail "a solved run left a record"
    return 0
  fi
  case $kind in
    no-packing | stopped) files+=(tray.png puzzle.txt) ;;
    stopped-scanning) files+=(puzzle.txt) reading='[03]' ;;
    no-board) reading=1 ;;
  esac
  record_written() { record=$(record_folder "$state") && [[ -n $record && -s $record/run.txt ]]; }
  TIMEOUT=60 wait_for record_written || fail "no record of the run"
  for file in "${files[@]}"; do
    [[ -s $record/$file ]] || fail "the record has no $file"
  done
  grep -qx "title $title" "$record/run.txt" || fail "run.txt does not hold the title"
  if [[ $kind == stopped-scanning ]]; then
    grep -q "^tray left scrolled" "$record/run.txt" || fail "run.txt does not say the tray was left scrolled"
  fi
  read_record "$record" "$reading"
}

# check_quick_record STATE: a solved run in quick pace kept by --keep-runs:
# its run.txt says the pace and the seconds per piece placed.
check_quick_record() {
  local state=$1 record
  record_written() { record=$(record_folder "$state") && [[ -n $record && -s $record/run.txt ]]; }
  TIMEOUT=60 wait_for record_written || fail "no record of the run"
  grep -qx "pace quick" "$record/run.txt" || fail "run.txt does not say the pace"
  grep -q "^seconds per piece " "$record/run.txt" || fail "run.txt has no time per piece"
  grep "^seconds" "$record/run.txt"
}

# read_record RECORD STATUS: the README's command for a failed run's record,
# run with the script's `reader` (an array: karvento-read, or wine and
# karvento-read.exe) in the folder that holds it, reads it with that exit
# status (a pattern) and draws read.png, whatever the record lacks.
read_record() {
  local record=$1 expected=$2 status=0 slash=/
  [[ $e2e_wine == yes ]] && slash='\'
  (cd "$(dirname "$record")" &&
    "${reader[@]}" --annotate read.png --tray "last-run${slash}tray.png" \
      "last-run${slash}screen.png" >read.txt 2>read.err) || status=$?
  echo "the record read back: exit $status, $(grep -c '^piece' "$record/../read.txt" || true) pieces"
  [[ $status == $expected ]] ||
    fail "the README's command on the record exits $status: $(cat "$record/../read.err")"
  [[ -s $record/../read.png ]] || fail "the README's command on the record drew no read.png"
}

# --- A window manager and what it shows ------------------------------------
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
# rectangle.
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
# report on it.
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
