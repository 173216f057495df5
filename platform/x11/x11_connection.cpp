#include "platform/x11/x11_connection.h"

#include <cstdio>

#include "platform/x11/x11_desktop.h"

namespace x11 {
namespace {

Display* openDisplay = nullptr;
bool openTried = false;  // the main thread alone talks to the display
int trappedError = Success;

// A stale window or a refused request must not end the program, which is
// what Xlib's default handler does; the fault is told on standard error.
int ReportError(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text,
               error->request_code, error->minor_code, error->resourceid);
  return 0;
}

int TrapError(Display*, XErrorEvent* error) {
  if (trappedError == Success) trappedError = error->error_code;
  return 0;
}

}  // namespace

bool OpenDisplay() {
  if (!openTried) {
    openTried = true;
    openDisplay = XOpenDisplay(nullptr);
    if (openDisplay != nullptr) XSetErrorHandler(ReportError);
  }
  return openDisplay != nullptr;
}

Display* Connection() {
  OpenDisplay();
  return openDisplay;
}

Window RootOf(Display* display) {
  return RootWindow(display, DefaultScreen(display));
}

Atom AtomNamed(const char* name) {
  Display* display = Connection();
  return display == nullptr ? None : XInternAtom(display, name, False);
}

ErrorTrap::ErrorTrap() {
  if (Display* display = Connection()) XSync(display, False);
  trappedError = Success;
  previous_ = XSetErrorHandler(TrapError);
}

ErrorTrap::~ErrorTrap() { Finish(); }

int ErrorTrap::Finish() {
  if (!finished_) {
    if (Display* display = Connection()) XSync(display, False);
    XSetErrorHandler(previous_);
    finished_ = true;
  }
  return trappedError;
}

}  // namespace x11
