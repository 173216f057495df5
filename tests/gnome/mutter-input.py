#!/usr/bin/python3
"""The test's own hands and eyes inside a headless mutter: a remote-desktop
session of mutter's own (which needs no consent) with a screen cast of the
monitor, driven by one command a line on standard input:

  move X Y      the pointer to (X, Y)
  click X Y     move there, a short pause, press and release the left button
  key NAME      press and release a key: Escape, Tab, space, Return
  shot FILE     one frame of the monitor as a PNG (gst-launch-1.0)

Each command answers "ok" (or "error: ...") on standard output.
"""
import subprocess
import sys
import time

import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS = Gio.bus_get_sync(Gio.BusType.SESSION, None)
# The keys' evdev codes (mutter turns keysyms into keys only for keys its
# keymap has pressed before).
KEYCODES = {"Escape": 1, "Tab": 15, "space": 57, "Return": 28}
BTN_LEFT = 0x110


def call(path, interface, method, args=None, reply=None, name=None):
    return BUS.call_sync(name or "org.gnome.Mutter." + interface.split(".")[3],
                         path, interface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def remote(method, args):
    call(REMOTE, "org.gnome.Mutter.RemoteDesktop.Session", method, args)


def start(connector):
    global REMOTE, STREAM
    REMOTE = call("/org/gnome/Mutter/RemoteDesktop",
                  "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                  None, "(o)").unpack()[0]
    session_id = BUS.call_sync(
        "org.gnome.Mutter.RemoteDesktop", REMOTE,
        "org.freedesktop.DBus.Properties", "Get",
        GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session",
                              "SessionId")),
        GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000,
        None).unpack()[0]
    cast = BUS.call_sync(
        "org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
        "org.gnome.Mutter.ScreenCast", "CreateSession",
        GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                  GLib.Variant("s", session_id)},)),
        GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, 5000,
        None).unpack()[0]
    STREAM = BUS.call_sync(
        "org.gnome.Mutter.ScreenCast", cast,
        "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
        GLib.Variant("(sa{sv})", (connector, {})), GLib.VariantType("(o)"),
        Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    nodes = []
    BUS.signal_subscribe(
        "org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast.Stream",
        "PipeWireStreamAdded", STREAM, None, Gio.DBusSignalFlags.NONE,
        lambda *a: nodes.append(a[5].unpack()[0]))
    remote("Start", None)
    context = GLib.MainContext.default()
    deadline = time.monotonic() + 10
    while not nodes and time.monotonic() < deadline:
        context.iteration(False)
        time.sleep(0.01)
    return nodes[0] if nodes else None


def move(x, y):
    remote("NotifyPointerMotionAbsolute",
           GLib.Variant("(sdd)", (STREAM, float(x), float(y))))


def main():
    connector = sys.argv[1] if len(sys.argv) > 1 else "Meta-0"
    node = start(connector)
    print("ready" if node else "error: no stream", flush=True)
    for line in sys.stdin:
        words = line.split()
        try:
            if words[0] == "move":
                move(*words[1:3])
            elif words[0] == "click":
                move(*words[1:3])
                time.sleep(0.1)
                remote("NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, True)))
                time.sleep(0.05)
                remote("NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, False)))
            elif words[0] == "key":
                code = KEYCODES[words[1]]
                remote("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, True)))
                time.sleep(0.05)
                remote("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, False)))
            elif words[0] == "shot":
                subprocess.run(
                    ["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % node,
                     "num-buffers=1", "!", "videoconvert", "!", "pngenc",
                     "!", "filesink", "location=" + words[1]],
                    check=True, timeout=20, stdout=subprocess.DEVNULL)
            print("ok", flush=True)
        except Exception as error:  # the test reads why, and goes on
            print("error: %s" % error, flush=True)


main()
