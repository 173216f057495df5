// The one connection to the X server shared by the back end's parts.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

// The open display, or nullptr when none could be opened.
Display* Connection();
Window RootOf(Display* display);
Atom AtomNamed(const char* name);

// Catches the X errors of the requests made while it lives, instead of
// letting them reach the process-wide handler. Finish() waits until the
// server has answered every request and returns the first error code, or
// Success when there was none.
struct ErrorTrap {
  ErrorTrap();
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  int Finish();

 private:
  int (*previous_)(Display*, XErrorEvent*);
  bool finished_ = false;
};

}  // namespace x11
