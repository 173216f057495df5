#!/usr/bin/env bash
# Packs the build into a Debian package in a scratch folder, as
# scripts/package does, and checks it: its control fields and declared
# dependencies, its exact file list, the launcher (desktop-file-validate)
# and its icon, the manual pages (rendered by man without a warning), and
# that the programs run from a throwaway root (dpkg -x).
#
#   check-package.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build=$(realpath "$2")
version=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
complain() { echo "$*" >&2; status=1; }

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "cpack failed" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/karvento-solver_${version}_${arch}.deb
[[ -f $deb ]] || { ls "$work/out" >&2; echo "no package at $deb" >&2; exit 1; }

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
for expected in "Package karvento-solver" "Version $version" "Architecture $arch" \
                "Section games" "Priority optional"; do
  name=${expected%% *} value=${expected#* }
  [[ $(field "$name") == "$value" ]] ||
    complain "$name is '$(field "$name")', not '$value'"
done
[[ -n $(field Maintainer) ]] || complain "no Maintainer"
description=$(field Description)
(($(wc -l <<<"$description") > 1)) || complain "no long description"
while IFS= read -r line; do
  ((${#line} <= 80)) || complain "description line over 80 columns: $line"
done <<<"$description"
# dpkg-shlibdeps worked them out from the programs' shared libraries.
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6 libx11-6 libxtst6 libxext6 libxft2; do
  grep -qxF "$library" <<<"$depended" || complain "Depends lacks $library: $depends"
done

# Exactly these files, owned by root, programs executable.
programs=(karvento-solver karvento-practice karvento-pack karvento-read)
expected=()
for program in "${programs[@]}"; do
  expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz")
done
for puzzle in "$source_dir"/practice/puzzles/*.txt; do
  expected+=("usr/share/karvento-solver/puzzles/$(basename "$puzzle")")
done
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/karvento-solver.png")
done
expected+=(usr/share/applications/karvento-solver.desktop
           usr/share/doc/karvento-solver/copyright
           usr/share/doc/karvento-solver/changelog.gz)
dpkg-deb --contents "$deb" >"$work/contents"
diff <(printf '%s\n' "${expected[@]}" | sort) \
     <(awk '$1 !~ /^d/ { sub("^\\./", "", $6); print $6 }' "$work/contents" | sort) ||
  complain "the package's files differ from the expected ones (< expected, > packed)"
awk '$2 != "root/root" { print "not owned by root: " $6 }' "$work/contents" | grep . >&2 &&
  status=1
awk '$6 ~ /usr\/bin\/./ && $1 != "-rwxr-xr-x" { print "not 0755: " $6 }' \
  "$work/contents" | grep . >&2 && status=1

root=$work/root
dpkg-deb --extract "$deb" "$root"

# The launcher: valid, and naming an installed program and icon.
desktop=$root/usr/share/applications/karvento-solver.desktop
# Its hints too: a launcher without a main category hides in a catch-all menu.
if ! hints=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $hints ]]; then
  complain "desktop-file-validate: ${hints:-rejects the launcher}"
fi
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ -x $root/usr/bin/$(entry Exec) ]] || complain "Exec=$(entry Exec) is not an installed program"
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$(entry Icon).png
  file "$icon" | grep -q "PNG image data, $size x $size" ||
    complain "Icon=$(entry Icon): not a $size x $size PNG: $(file "$icon")"
done

# Manual pages: man renders each without a warning, and the name line is
# one that whatis and apropos can read.
for program in "${programs[@]}"; do
  page=$root/usr/share/man/man1/$program.1.gz
  gzip --test "$page" || complain "$page is not gzipped"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || complain "man warns on $program.1: $warnings"
  lexgrog "$page" | grep -q "\"$program - " ||
    complain "$program.1 has no name line: $(lexgrog "$page")"
done

# The programs run from the throwaway root, stripped as Debian ships them.
for program in "${programs[@]}"; do
  file "$root/usr/bin/$program" | grep -q ", stripped" ||
    complain "$program is not stripped"
done
for program in "${programs[@]}"; do
  output=$("$root/usr/bin/$program" --version 2>&1) || true
  [[ $output == "$program $version" ]] ||
    complain "the installed $program --version says '$output'"
done
if ! output=$("$root/usr/bin/karvento-pack" \
                "$root/usr/share/karvento-solver/puzzles/small.txt" 2>&1) ||
   ! grep -q "^steps " <<<"$output"; then
  complain "the installed karvento-pack does not solve an installed puzzle: $output"
fi

((status == 0)) && echo "package ok: $(basename "$deb"), $(grep -vc '^d' "$work/contents") files"
exit $status
