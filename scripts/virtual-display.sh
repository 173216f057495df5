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
  local progress='^solver: (reading the board|scanning the tray|searching|placing piece .*)$'
  [[ $1 == solver* && ! $1 =~ $progress ]]
}

# check_report solved|no-packing TITLE PUZZLEFILE PACK_PROGRAM PRACTICE_OUTPUT:
# the solver's title reports the outcome with the steps that karvento-pack
# counts on the same file, and the practice puzzle agrees (solved, or not a
# piece moved). Calls the caller's `fail MESSAGE` on the first mismatch.
check_report() {
  local outcome=$1 title=$2 puzzle=$3 pack=$4 practice_out=$5 expected_steps
  expected_steps=$("$pack" "$puzzle" | sed -n 's/^steps //p' || true)
  case $outcome in
    solved)
      [[ $title =~ ^solver\ time=[0-9.E-]+\ ([0-9]+)$ ]] || fail "unexpected title '$title'"
      [[ ${BASH_REMATCH[1]} == "$expected_steps" ]] || fail "steps ${BASH_REMATCH[1]}, karvento-pack says $expected_steps"
      TIMEOUT=10 wait_for grep -q "practice: solved" "$practice_out" || fail "the puzzle is not solved"
      ;;
    no-packing)
      [[ $title =~ ^solver\ time=[0-9.E-]+\ ([0-9]+)\ no\ packing$ ]] || fail "unexpected title '$title'"
      [[ ${BASH_REMATCH[1]} == "$expected_steps" ]] || fail "steps ${BASH_REMATCH[1]}, karvento-pack says $expected_steps"
      if grep -qE "practice: [1-9][0-9]* of" "$practice_out"; then fail "a piece was moved"; fi
      ;;
  esac
}
