// The main window: class name, title, icon, position, always-on-top.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/main_icon.h"
#include "platform/x11/x11_button.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_report.h"
#include "platform/x11/x11_seam.h"
#include "platform/x11/x11_windows.h"

namespace {

struct ClassRecord {
  std::string name;
  desktop::WindowProcedure procedure;
};

std::vector<ClassRecord> classes;
std::vector<x11::WindowRecord> windows;

// The colour of menus on the classic desktop: plain and not white.
constexpr unsigned short kBackgroundRed = 212, kBackgroundGreen = 208,
                         kBackgroundBlue = 200;

unsigned long BackgroundPixel(Display* display) {
  const int screen = DefaultScreen(display);
  XColor colour{};
  colour.red = kBackgroundRed * 257;
  colour.green = kBackgroundGreen * 257;
  colour.blue = kBackgroundBlue * 257;
  colour.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, DefaultColormap(display, screen), &colour))
    return colour.pixel;
  return BlackPixel(display, screen);
}

void SetUtf8Property(Display* display, Window window, const char* name,
                     const std::string& text) {
  XChangeProperty(display, window, x11::AtomNamed(name),
                  x11::AtomNamed("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

// _NET_WM_ICON: width, height, then one ARGB value a pixel, top row first.
// Format 32 properties travel as longs in Xlib, whatever their width.
void SetIcon(Display* display, Window window) {
  std::vector<long> data;
  data.push_back(kMainIconSize);
  data.push_back(kMainIconSize);
  for (int y = 0; y < kMainIconSize; ++y)
    for (int x = 0; x < kMainIconSize; ++x) {
      const IconColour c = kMainIconPalette[MainIconIndexAt(x, y)];
      data.push_back(static_cast<long>(0xff000000ul | c.red << 16 |
                                       c.green << 8 | c.blue));
    }
  XChangeProperty(display, window, x11::AtomNamed("_NET_WM_ICON"), XA_CARDINAL,
                  32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

// Move, minimize and close, but neither maximize nor resize.
void SetFrameHints(Display* display, Window window) {
  enum : long {
    kHintFunctions = 1,
    kHintDecorations = 2,
    kFunctionMove = 4,
    kFunctionMinimize = 8,
    kFunctionClose = 32,
    kDecorBorder = 2,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
  };
  const long hints[5] = {
      kHintFunctions | kHintDecorations,
      kFunctionMove | kFunctionMinimize | kFunctionClose,
      kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize, 0, 0};
  const Atom atom = x11::AtomNamed("_MOTIF_WM_HINTS");
  XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

void SetClassAndProtocols(Display* display, Window window,
                          const char* className) {
  std::string name = className;
  XClassHint classHint{name.data(), name.data()};
  XSetClassHint(display, window, &classHint);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display, window, &wmHints);
  Atom deleteWindow = x11::AtomNamed("WM_DELETE_WINDOW");
  XSetWMProtocols(display, window, &deleteWindow, 1);
}

void SetPlacementHints(Display* display, Window window, int32_t x, int32_t y,
                       int32_t width, int32_t height) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  hints.width = hints.min_width = hints.max_width = width;
  hints.height = hints.min_height = hints.max_height = height;
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display, window, &hints);
}

// Asks a running window manager to keep a mapped window above the others.
void RequestAbove(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x11::AtomNamed("_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] =
      static_cast<long>(x11::AtomNamed("_NET_WM_STATE_ABOVE"));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, x11::RootOf(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool HasAboveState(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, x11::AtomNamed("_NET_WM_STATE"), 0,
                         64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) != Success ||
      data == nullptr)
    return false;
  const Atom above = x11::AtomNamed("_NET_WM_STATE_ABOVE");
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  const bool found =
      format == 32 && std::find(atoms, atoms + count, above) != atoms + count;
  XFree(data);
  return found;
}

bool WindowManagerRunning(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool running =
      XGetWindowProperty(display, x11::RootOf(display),
                         x11::AtomNamed("_NET_SUPPORTING_WM_CHECK"), 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return running;
}

struct FrameExtents {
  long left = 0, right = 0, top = 0, bottom = 0;
};

bool ReadFrameExtents(Display* display, Window window, FrameExtents& extents) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, x11::AtomNamed("_NET_FRAME_EXTENTS"),
                         0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success ||
      data == nullptr)
    return false;
  const auto* values = reinterpret_cast<const long*>(data);
  const bool complete = format == 32 && count == 4;
  if (complete) extents = {values[0], values[1], values[2], values[3]};
  XFree(data);
  return complete;
}

// The frame a window manager will put around the window, asked for before
// the window is mapped (_NET_REQUEST_FRAME_EXTENTS); none without a window
// manager, or when it does not answer within a second.
FrameExtents ExpectedFrame(Display* display, Window window) {
  FrameExtents extents;
  if (!WindowManagerRunning(display)) return extents;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x11::AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(display, x11::RootOf(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  constexpr int kLooks = 100, kLookGapMs = 10;
  for (int look = 0; look < kLooks; ++look) {
    XSync(display, False);
    if (ReadFrameExtents(display, window, extents)) return extents;
    desktop::SleepMilliseconds(kLookGapMs);
  }
  return FrameExtents{};
}

}  // namespace

namespace x11 {

WindowRecord* FindWindowRecord(Window id) {
  for (WindowRecord& record : windows)
    if (record.id == id) return &record;
  return nullptr;
}

void ForgetWindow(Window id) {
  std::erase_if(windows, [id](const WindowRecord& r) { return r.id == id; });
}

void RaiseIfCoveredWithoutManager(Window id) {
  Display* display = Connection();
  if (display == nullptr) return;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, id, &root, &parent, &children, &count)) return;
  if (children != nullptr) XFree(children);
  if (parent != root) return;  // reparented: a window manager stacks it
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return;
  // Siblings from the bottom up: look at those above this window.
  bool above = false, coveredByOrdinary = false;
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == id) {
      above = true;
      continue;
    }
    if (!above) continue;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable &&
        !HasAboveState(display, children[i]))
      coveredByOrdinary = true;
  }
  if (children != nullptr) XFree(children);
  if (coveredByOrdinary) XRaiseWindow(display, id);
}

}  // namespace x11

namespace x11 {

void RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.name == nullptr) return;
  UnregisterWindowClass(windowClass.name);
  classes.push_back({windowClass.name, windowClass.procedure});
}

void UnregisterWindowClass(const char* className) {
  if (className == nullptr) return;
  std::erase_if(classes, [className](const ClassRecord& c) {
    return c.name == className;
  });
}

Handle CreateMainWindow(const char* className, const char* title) {
  Display* display = x11::Connection();
  if (display == nullptr || className == nullptr) return 0;
  desktop::WindowProcedure procedure = nullptr;
  for (const ClassRecord& c : classes)
    if (c.name == className) procedure = c.procedure;

  XSetWindowAttributes attributes{};
  attributes.background_pixel = BackgroundPixel(display);
  attributes.event_mask =
      ExposureMask | StructureNotifyMask | VisibilityChangeMask;
  // X has no empty windows: it starts at 1 x 1 until it is placed.
  const Window window = XCreateWindow(
      display, x11::RootOf(display), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
      CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  if (window == None) return 0;
  SetClassAndProtocols(display, window, className);
  SetFrameHints(display, window);
  SetIcon(display, window);
  WindowRecord record;
  record.id = window;
  record.procedure = procedure;
  windows.push_back(std::move(record));
  SetWindowTitle(window, title == nullptr ? "" : title);
  return window;
}

void PlaceWindowOnTop(Handle window, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
  Display* display = x11::Connection();
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (display == nullptr || record == nullptr) return;
  const auto id = static_cast<Window>(window);
  // The rectangle is the outer one, frame included, as on Windows: the
  // window's inside is what is left of it.
  const FrameExtents frame = ExpectedFrame(display, id);
  const unsigned int w = static_cast<unsigned int>(
      std::max<long>(width - frame.left - frame.right, 1));
  const unsigned int h = static_cast<unsigned int>(
      std::max<long>(height - frame.top - frame.bottom, 1));
  SetPlacementHints(display, id, x, y, static_cast<int32_t>(w),
                    static_cast<int32_t>(h));
  XMoveResizeWindow(display, id, x, y, w, h);
  if (record->placed) {
    RequestAbove(display, id);
  } else {
    // A window manager reads the state when the window is first mapped.
    Atom above = x11::AtomNamed("_NET_WM_STATE_ABOVE");
    XChangeProperty(display, id, x11::AtomNamed("_NET_WM_STATE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&above),
                    1);
    record->placed = true;
  }
  XMapRaised(display, id);
  XSync(display, False);
}

void AddSolveButton(Handle window, const std::string& label) {
  if (x11::FindWindowRecord(window) != nullptr)
    x11::AddButton(static_cast<Window>(window), label);
}

void SetWindowTitle(Handle window, const std::string& title) {
  Display* display = x11::Connection();
  if (display == nullptr || x11::FindWindowRecord(window) == nullptr) return;
  const auto id = static_cast<Window>(window);
  XStoreName(display, id, title.c_str());
  SetUtf8Property(display, id, "_NET_WM_NAME", title);
  // Synchronous, so whoever reads the title after this returns sees it.
  XSync(display, False);
}

}  // namespace x11
