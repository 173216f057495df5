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
