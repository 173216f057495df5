#!/usr/bin/env bash
# Checks the Windows zip: the four programs, the readme and the puzzles are
# in it, the readme lists every title of README.md's table, and each program
# imports only DLLs that every Windows has (the C++ runtime and the thread
# library are linked in statically).
#
#   check-package.sh ZIPFILE README.md
set -euo pipefail
zip=$(realpath "$1")
readme=$2
objdump=x86_64-w64-mingw32-objdump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -f $zip ]] || { echo "no package at $zip" >&2; exit 1; }
(cd "$work" && cmake -E tar xf "$zip")

status=0
for file in karvento-solver.exe karvento-practice.exe karvento-pack.exe \
            karvento-read.exe \
            README.txt puzzles/small.txt puzzles/wide-tray.txt; do
  [[ -f $work/$file ]] || { echo "missing from the package: $file" >&2; status=1; }
done
# The titles stand in backticks in the table's first column.
while IFS= read -r title; do
  grep -qF "\"$title\"" "$work/README.txt" ||
    { echo "README.txt does not list the title \"$title\"" >&2; status=1; }
done < <(sed -n '/^| title | the window shows | meaning |$/,/^$/p' "$readme" |
  sed -n 's/^| \([^|]*\) |.*/\1/p' | grep -o '`[^`]*`' | tr -d '`')
system_dlls='^(kernel32|user32|gdi32|winmm|msvcrt|advapi32|shell32|ole32|ws2_32)\.dll$'
for program in "$work"/*.exe; do
  while read -r dll; do
    if ! grep -qiE "$system_dlls" <<<"$dll"; then
      echo "$(basename "$program") needs $dll, which Windows does not have" >&2
      status=1
    fi
  done < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
# The solver's window class loads its icon from this resource.
"$objdump" -h "$work/karvento-solver.exe" | grep -q '\.rsrc' ||
  { echo "karvento-solver.exe has no resources (MAINICON)" >&2; status=1; }
((status == 0)) && echo "package ok: $(cd "$work" && find . -type f | wc -l) files"
exit $status
