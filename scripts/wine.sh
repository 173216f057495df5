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

# The wine server outlives its last program by a few seconds and keeps
# the display it was started with: stop it, so the next run starts afresh
# on its own display.
stop_wine() {
  wineserver --kill >/dev/null 2>&1 || true
  wineserver --wait >/dev/null 2>&1 || true
}

wine_missing() { ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; }
