# Helpers to run the Windows build under wine; sourced by the scripts.
#
# use_wine_prefix DIR: exports what wine needs to run quietly from the
# prefix DIR, and makes the prefix once (about 10 s; later runs reuse it).
# Several callers may race for the first one: they take turns.
use_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEARCH=win64
  # No prompts to fetch the .NET and HTML engines: nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f $WINEPREFIX/.karvento-ready ]]; then
      rm -rf "$WINEPREFIX"
      DISPLAY= wine wineboot --init >/dev/null 2>&1
      wineserver --wait
      touch "$WINEPREFIX/.karvento-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# use_own_wine_prefix DIR: like use_wine_prefix, then moves to a copy of
# the prefix of this run's own, so runs side by side each have a wine
# server, a desktop and hot keys of their own. The system's libraries, only
# ever read, are hard links; the rest (the registry, the users' folders),
# which wine rewrites, is copied. stop_wine removes the copy.
own_wine_prefix=
use_own_wine_prefix() {
  use_wine_prefix "$1"
  own_wine_prefix=$(mktemp -d "$1.run-XXXXXX")
  local libraries=drive_c/windows/system32
  tar -C "$1" --exclude="./$libraries" --exclude=./.karvento-ready -cf - . |
    tar -C "$own_wine_prefix" -xf -
  cp -al "$1/$libraries" "$own_wine_prefix/$libraries"
  export WINEPREFIX=$own_wine_prefix
}

# The wine server outlives its last program by a few seconds and keeps
# the display it was started with: stop it, so the next run starts afresh
# on its own display.
stop_wine() {
  wineserver --kill >/dev/null 2>&1 || true
  wineserver --wait >/dev/null 2>&1 || true
  if [[ -n $own_wine_prefix ]]; then rm -rf "$own_wine_prefix"; fi
  own_wine_prefix=
}

wine_missing() { ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; }
