// The windows this process made and the procedure each one reports to.
#pragma once

#include <X11/Xlib.h>

#include "platform/desktop.h"

namespace x11 {

struct WindowRecord {
  Window id = None;
  desktop::WindowProcedure procedure = nullptr;
  bool placed = false;  // mapped by PlaceWindowOnTop
};

// nullptr when the window is not (or no longer) one of ours.
WindowRecord* FindWindowRecord(Window id);
void ForgetWindow(Window id);

// Without a window manager nothing keeps an always-on-top window above the
// others: when it is covered, it raises itself again, unless what covers it
// is itself always-on-top.
void RaiseIfCoveredWithoutManager(Window id);

}  // namespace x11
