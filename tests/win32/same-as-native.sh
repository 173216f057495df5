#!/usr/bin/env bash
# Runs a program of the Windows build under wine and the same program of the
# native build with the same arguments; both must print the same lines and
# end with the same exit status. Exits 77 (skipped) without wine.
#
#   same-as-native.sh WINE_PREFIX PROGRAM.exe NATIVE_PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1 windows_program=$2 native_program=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$native_program" "$@" >"$work/native.out"
native_status=$?
"$here/with-wine.sh" --prefix "$prefix" "$windows_program" "$@" >"$work/windows.out"
windows_status=$?
((windows_status == 77)) && exit 77
# Windows ends its lines with CR LF; the seconds differ from run to run.
normalise() { tr -d '\r' <"$1" | grep -v '^seconds '; }
# The choice of desktop connection exists on Linux only: its paragraph of the
# help (from "Desktops:" to the next blank line, and the blank line before
# it) is left out of the native side.
without_desktops() {
  awk 'BEGIN { RS = ""; ORS = "\n\n" } !/^Desktops:/' | sed '$d'
}
if ! diff <(normalise "$work/native.out" | without_desktops) \
  <(normalise "$work/windows.out" | without_desktops) >"$work/diff"; then
  echo "the outputs differ (< native, > Windows):" >&2
  head -n 20 "$work/diff" >&2
  exit 1
fi
if ((native_status != windows_status)); then
  echo "exit status $windows_status under wine, $native_status natively" >&2
  exit 1
fi
echo "same output ($(wc -l <"$work/native.out") lines) and exit status $native_status"
