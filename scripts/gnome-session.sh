# A throwaway GNOME desktop for the tests: headless mutter (a virtual
# 1920x1080 monitor, XWayland beside it) with PipeWire, WirePlumber and the
# desktop portal on a session bus of its own. Sourced.
#
# in_gnome_session COMMAND...: runs the command inside a new session bus
# and a mount namespace of its own (mutter wants /tmp/.X11-unix writable by
# all, which a shared machine may not have), as `start_gnome` expects.
# start_gnome FOLDER: starts the desktop with its runtime folder and logs in
# FOLDER; exports WAYLAND_DISPLAY, DISPLAY and XAUTHORITY (the puzzle's
# XWayland display) and sets GNOME_PIDS. False, with why on stderr, when
# mutter does not start.
# GNOME_TOOLS: the programs it needs, for a check before the namespace.

GNOME_TOOLS=(mutter pipewire wireplumber dbus-run-session unshare gst-launch-1.0)

in_gnome_session() {
  unshare --mount --propagation private dbus-run-session -- "$@"
}

start_gnome() {
  local folder=$1 i socket
  GNOME_PIDS=()
  mount -t tmpfs -o mode=1777 none /tmp/.X11-unix || return 1
  export XDG_RUNTIME_DIR=$folder/runtime
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  dbus-update-activation-environment XDG_RUNTIME_DIR
  pipewire >"$folder/pipewire.log" 2>&1 &
  GNOME_PIDS+=($!)
  # WirePlumber gives up at once when PipeWire is not listening yet, and
  # without it no stream is ever linked (no picture comes).
  for ((i = 0; i < 100; i++)); do
    [[ -S $XDG_RUNTIME_DIR/pipewire-0 ]] && break
    sleep 0.1
  done
  wireplumber >"$folder/wireplumber.log" 2>&1 &
  GNOME_PIDS+=($!)
  mutter --headless --wayland --virtual-monitor 1920x1080 \
    >"$folder/mutter.log" 2>&1 &
  GNOME_PIDS+=($!)
  for ((i = 0; i < 100; i++)); do
    socket=$(ls /tmp/.X11-unix 2>/dev/null | head -n 1)
    [[ -S $XDG_RUNTIME_DIR/wayland-0 && -n $socket ]] && break
    kill -0 "${GNOME_PIDS[2]}" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -S $XDG_RUNTIME_DIR/wayland-0 || -z $socket ]]; then
    echo "mutter did not start: $(tail -n 3 "$folder/mutter.log")" >&2
    return 1
  fi
  export WAYLAND_DISPLAY=wayland-0 DISPLAY=":${socket#X}"
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
  export XAUTHORITY
  # The portal and its GNOME part start on demand: they must find the
  # desktop.
  dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY
}

stop_gnome() {
  local pid
  for pid in "${GNOME_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}
