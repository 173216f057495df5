# The one Xvfb starter of the scripts and tests; sourced.
#
# start_xvfb WIDTHxHEIGHT [SERVER_OPTION...]: starts a private Xvfb, exports
# DISPLAY (and unsets WAYLAND_DISPLAY) and sets XVFB_PID. The server picks a free display number itself
# and writes it to a pipe (-displayfd), so servers started side by side never
# race for one number, and the display we talk to is our own.
start_xvfb() {
  local size=$1 fifo number=
  shift
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  mkfifo "$fifo" || return 1
  # -noreset: the server would otherwise reset whenever its last client
  # leaves, and connections made meanwhile fail.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp "$@" \
    3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  # The server writes the number once it is ready for clients; the timeout
  # covers a server that dies before it writes.
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  if [[ -z $number ]] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
    stop_xvfb
    echo "start_xvfb: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":${number}"
  # Programs started from a Wayland session would take its compositor
  # instead of this display (the solver prefers a Wayland back end).
  unset WAYLAND_DISPLAY
}

stop_xvfb() {
  if [[ -n ${XVFB_PID:-} ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
  return 0
}
