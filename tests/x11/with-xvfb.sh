#!/usr/bin/env bash
# Runs a command on a private Xvfb and always stops that server afterwards.
#
#   with-xvfb.sh [--size WxH] [--server-option OPTION]... COMMAND [ARGS...]
#
# The server picks its own free display number. The command's exit status is
# the script's.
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

source "$(dirname "$0")/../../scripts/xvfb.sh"
trap stop_xvfb EXIT
trap 'exit 130' INT TERM
start_xvfb "$size" "${server_options[@]}" || exit 1
"$@"
exit $?
