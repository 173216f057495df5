// The windows this process made and the procedure each one reports to.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/desktop.h"

namespace x11 {

// The window's Solve button (x11_button.h).
struct ButtonState {
  std::string label;
  bool held = false;     // the mouse pressed it and has not let go
  bool focused = false;  // the window has the keyboard focus
};

// Everything this process keeps of one of its windows, forgotten with it.
struct WindowRecord {
  Window id = None;
  desktop::WindowProcedure procedure = nullptr;
  bool placed = false;                // mapped by PlaceWindowOnTop
  std::optional<std::string> report;  // as last set (x11_report.h)
  std::optional<ButtonState> button;
};

// nullptr when the window is not (or no longer) one of ours.
WindowRecord* FindWindowRecord(Window id);
void ForgetWindow(Window id);

// Without a window manager nothing keeps an always-on-top window above the
// others: when it is covered, it raises itself again, unless what covers it
// is itself always-on-top.
void RaiseIfCoveredWithoutManager(Window id);

}  // namespace x11
