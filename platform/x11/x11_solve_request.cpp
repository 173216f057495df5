#include "platform/x11/x11_solve_request.h"

#include <X11/Xutil.h>

#include <cstring>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_seam.h"

namespace {

constexpr char kSolveRequestType[] = "_KARVENTO_SOLVE";
// A window manager puts each top-level window inside a frame or two of its
// own: the client lies this many levels below the root at most.
constexpr int kSearchDepth = 3;

bool HasClass(Display* display, Window window, const char* className) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool same =
      hint.res_class != nullptr && std::strcmp(hint.res_class, className) == 0;
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return same;
}

// The first window of the class below `parent`, searched level by level in
// each subtree; None when there is none.
Window FindClass(Display* display, Window parent, const char* className,
                 int depth) {
  Window root = None, up = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (depth == 0 || !XQueryTree(display, parent, &root, &up, &children, &count))
    return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i)
    if (HasClass(display, children[i], className)) found = children[i];
  for (unsigned int i = 0; i < count && found == None; ++i)
    found = FindClass(display, children[i], className, depth - 1);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

namespace x11 {

bool IsSolveRequest(const XClientMessageEvent& message) {
  return message.message_type == AtomNamed(kSolveRequestType);
}

}  // namespace x11

namespace x11 {

bool PostSolveRequest(const char* className) {
  Display* display = x11::Connection();
  if (display == nullptr || className == nullptr) return false;
  // Windows may go while they are looked at: their errors end the look at
  // them, not the program.
  Window window = None;
  {
    x11::ErrorTrap quiet;
    window = FindClass(display, x11::RootOf(display), className, kSearchDepth);
  }
  if (window == None) return false;
  x11::ErrorTrap trap;  // the window gone since: none is running
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x11::AtomNamed(kSolveRequestType);
  event.xclient.format = 32;
  // No event mask: the event goes to the client that made the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  return trap.Finish() == Success;
}

}  // namespace x11
