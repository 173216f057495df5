#!/usr/bin/env bash
# Runs a Windows program under wine on a private Xvfb, from a copy of a
# wine prefix that is made once and kept.
#
#   with-wine.sh --prefix DIR --prepare
#   with-wine.sh --prefix DIR [--size WxH] PROGRAM.exe [ARGS...]
#
# Exits 77 (a skipped test) where wine is not installed; otherwise with the
# program's exit status.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/wine.sh"

prefix= size=1024x768 prepare= on_display=
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --prepare) prepare=1; shift ;;
    --on-display) on_display=1; shift ;;  # inner call, on the new Xvfb
    *) break ;;
  esac
done
if wine_missing; then
  echo "with-wine.sh: wine is not installed here; skipped" >&2
  exit 77
fi
if [[ -n $on_display ]]; then
  # The outer call made the prefix; this one runs from a copy of it.
  use_own_wine_prefix "$prefix"
  # The wine server goes before the display does, not after it; the copy
  # of the prefix goes also when the run is cut short.
  trap stop_wine EXIT
  wine "$@"
  exit $?
fi
use_wine_prefix "$prefix"
[[ -n $prepare ]] && exit 0
exec "$root/tests/x11/with-xvfb.sh" --size "$size" "$0" --prefix "$prefix" \
  --on-display "$@"
