#!/usr/bin/env bash
# Runs a command on a private Xvfb and always stops that server afterwards.
#
#   with-xvfb.sh [--size WxH] [--server-option OPTION]... COMMAND [ARGS...]
#
# The server takes the first free display number from :90 upwards; a number
# that another server claims meanwhile is skipped. The command's exit status
# is the script's.
set -u
size=640x480
server_options=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --size) size=$2; shift 2 ;;
    --server-option) server_options+=("$2"); shift 2 ;;
    *) break ;;
  esac
done

xvfb_pid=
stop_server() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap stop_server EXIT
trap 'exit 130' INT TERM

server_answers() {
  if command -v xdpyinfo >/dev/null; then
    DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
  else
    [[ -S /tmp/.X11-unix/X$1 ]]
  fi
}

for number in $(seq 90 189); do
  [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]] && continue
  # -noreset: the server would otherwise reset whenever its last client
  # leaves, and connections made meanwhile fail.
  Xvfb ":${number}" -screen 0 "${size}x24" -noreset -nolisten tcp \
    "${server_options[@]}" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if server_answers "$number"; then
      # Still alive: the server that answers is this one, not a rival that
      # took the number first (this one would have given up).
      if kill -0 "$xvfb_pid" 2>/dev/null; then
        DISPLAY=":${number}" "$@"
        exit $?
      fi
      break
    fi
    sleep 0.05
  done
  stop_server
  xvfb_pid=
done
echo "with-xvfb.sh: no display number free for Xvfb" >&2
exit 1
