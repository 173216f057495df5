// The message loop: one X event per call, turned into the window
// procedure's messages.
#include <X11/Xlib.h>

#include "platform/desktop.h"
#include "platform/x11/x11_button.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_hotkey.h"
#include "platform/x11/x11_report.h"
#include "platform/x11/x11_seam.h"
#include "platform/x11/x11_solve_request.h"
#include "platform/x11/x11_windows.h"

namespace {

bool quitPosted = false;
int32_t quitExitCode = 0;

// The window is gone: forget it first, so that whatever the procedure does
// in answer (unregister the hot key, quit) sees it gone.
void ReportDestroyed(Window window) {
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (record == nullptr) return;
  const desktop::WindowProcedure procedure = record->procedure;
  x11::ForgetWindow(window);
  if (procedure != nullptr)
    procedure(window, desktop::WindowMessage::Destroyed, 0);
}

void Tell(Window window, desktop::WindowMessage message, int32_t id = 0) {
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (record != nullptr && record->procedure != nullptr)
    record->procedure(window, message, id);
}

void Dispatch(Display* display, const XEvent& event) {
  switch (event.type) {
    case KeyPress: {
      x11::HotKeyHit hit{};
      if (x11::MatchHotKey(event.xkey, hit)) {
        if (!hit.repeat)
          Tell(hit.window, desktop::WindowMessage::HotKey, hit.id);
      } else if (x11::ButtonPressedBy(event))
        Tell(event.xkey.window, desktop::WindowMessage::SolveClicked);
      return;
    }
    case KeyRelease:
      x11::NoteKeyRelease(display, event.xkey);
      return;
    case ButtonPress:
    case ButtonRelease:
    case FocusIn:
    case FocusOut:
      if (x11::ButtonPressedBy(event))
        Tell(event.xany.window, desktop::WindowMessage::SolveClicked);
      return;
    case ClientMessage: {
      const XClientMessageEvent& message = event.xclient;
      if (x11::IsSolveRequest(message)) {
        Tell(message.window, desktop::WindowMessage::SolveRequested);
        return;
      }
      if (message.format != 32 ||
          static_cast<Atom>(message.data.l[0]) !=
              x11::AtomNamed("WM_DELETE_WINDOW") ||
          x11::FindWindowRecord(message.window) == nullptr)
        return;
      // Gone for every client before the procedure hears of it.
      XDestroyWindow(display, message.window);
      XSync(display, False);
      ReportDestroyed(message.window);
      return;
    }
    case DestroyNotify:
      // Destroyed from outside; one closed by its close box is already gone
      // from the records.
      ReportDestroyed(event.xdestroywindow.window);
      return;
    case Expose:
      // The last of a series: one paint covers them all.
      if (event.xexpose.count == 0) {
        x11::PaintReport(event.xexpose.window);
        x11::PaintButton(event.xexpose.window);
      }
      return;
    case VisibilityNotify:
      if (event.xvisibility.state != VisibilityUnobscured &&
          x11::FindWindowRecord(event.xvisibility.window) != nullptr)
        x11::RaiseIfCoveredWithoutManager(event.xvisibility.window);
      return;
    default:
      return;
  }
}

}  // namespace

namespace x11 {

int PendingMessageCount() {
  Display* display = Connection();
  return display == nullptr ? 0 : XPending(display);
}

int32_t QuitExitCode() { return quitExitCode; }

}  // namespace x11

namespace x11 {

bool PumpOneMessage() {
  Display* display = x11::Connection();
  // Without a display no message can ever come: waiting would never end.
  if (quitPosted || display == nullptr) return false;
  XEvent event{};
  XNextEvent(display, &event);
  Dispatch(display, event);
  return true;
}

void DispatchPendingMessages() {
  Display* display = x11::Connection();
  if (display == nullptr) return;
  // XPending also sends what is buffered, so a title just set shows now.
  while (XPending(display) > 0) {
    XEvent event{};
    XNextEvent(display, &event);
    Dispatch(display, event);
  }
}

void PostQuit(int32_t exitCode) {
  quitPosted = true;
  quitExitCode = exitCode;
}

}  // namespace x11
