#include "tests/x11/x11_test_support.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"

namespace x11test {
namespace {

int lastProbeError = Success;

int RecordProbeError(Display*, XErrorEvent* error) {
  lastProbeError = error->error_code;
  return 0;
}

constexpr auto kPatience = std::chrono::seconds(2);

// Tests run on the 24-bit true-colour screen Xvfb gives: 32 bits a pixel,
// red, green, blue in the low three bytes.
unsigned long PixelOf(Colour c) {
  return static_cast<unsigned long>(c.red) << 16 | c.green << 8 | c.blue;
}

}  // namespace

Probe::Probe() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  root = DefaultRootWindow(display);
  XSetErrorHandler(RecordProbeError);
}

Probe::~Probe() {
  if (display == nullptr) return;
  for (Window window : windows) XDestroyWindow(display, window);
  XCloseDisplay(display);
}

Window Probe::MakeWindow(int x, int y, int width, int height, Colour fill,
                         long eventMask) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = PixelOf(fill);
  attributes.event_mask = eventMask | ExposureMask;
  const Window window = XCreateWindow(
      display, root, x, y, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
      &attributes);
  windows.push_back(window);
  XMapRaised(display, window);
  XEvent event;
  WaitForWindowEvent(window, Expose, event);
  return window;
}

void Probe::Paint(Window window, int width, int height,
                  const std::function<Colour(int x, int y)>& colourAt) {
  const int screen = DefaultScreen(display);
  XImage* image = XCreateImage(
      display, DefaultVisual(display, screen),
      static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
      static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  image->data = static_cast<char*>(std::calloc(
      static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height),
      1));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      XPutPixel(image, x, y, PixelOf(colourAt(x, y)));
  GC gc = XCreateGC(display, window, 0, nullptr);
  XPutImage(display, window, gc, image, 0, 0, 0, 0,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFreeGC(display, gc);
  XDestroyImage(image);
  XSync(display, False);
}

void Probe::Destroy(Window window) {
  XDestroyWindow(display, window);
  std::erase(windows, window);
  XSync(display, False);
}

void Probe::Key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym),
                    down ? True : False, CurrentTime);
  XSync(display, False);
}

bool Probe::NumLockOn() {
  unsigned int indicators = 0;
  XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators);
  return (indicators & 2) != 0;  // the second indicator is NumLock
}

void Probe::SetNumLock(bool on) {
  if (NumLockOn() == on) return;
  Key(XK_Num_Lock, true);
  Key(XK_Num_Lock, false);
}

bool Probe::RefusedWithBadAccess(const std::function<void()>& request) {
  XSync(display, False);
  lastProbeError = Success;
  request();
  XSync(display, False);
  return lastProbeError == BadAccess;
}

bool Probe::WaitForWindowEvent(Window window, int type, XEvent& event) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (XCheckTypedWindowEvent(display, window, type, &event)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

std::vector<Window> Probe::Stacking() {
  Window rootReturn = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> order;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
    order.assign(children, children + count);
    if (children != nullptr) XFree(children);
  }
  return order;
}

std::string Probe::Utf8Property(Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0,
                         1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    text.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return text;
}

std::vector<long> Probe::LongProperty(Window window, const char* name,
                                      Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0,
                         100000, False, type, &actualType, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    XFree(data);
  }
  return values;
}

namespace {

bool PumpWithin(std::chrono::milliseconds patience,
                const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    while (x11::PendingMessageCount() > 0 && desktop::PumpOneMessage()) {
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done) {
  return PumpWithin(kPatience, done);
}

void PumpBriefly() {
  PumpWithin(std::chrono::milliseconds(200), [] { return false; });
}

}  // namespace x11test

namespace x11test {
namespace {

std::vector<ProcedureCall> calls;

void RecordCall(desktop::Handle window, desktop::WindowMessage message,
                int32_t id) {
  calls.push_back({window, static_cast<int>(message), id});
}

}  // namespace

std::vector<ProcedureCall>& ProcedureCalls() { return calls; }

SolverWindow::SolverWindow(Probe& probe) : probe(probe) {
  calls.clear();
  desktop::RegisterWindowClass({"KarventoSolver", RecordCall});
  window = desktop::CreateMainWindow("KarventoSolver", " Karvento solver");
  desktop::PlaceWindowOnTop(window, 100, 200, 220, 165);
}

SolverWindow::~SolverWindow() {
  if (probe.display == nullptr || window == 0) return;
  const auto destroyed = [this] {
    return std::any_of(
        calls.begin(), calls.end(), [this](const ProcedureCall& c) {
          return c.window == window &&
                 c.message ==
                     static_cast<int>(desktop::WindowMessage::Destroyed);
        });
  };
  if (!destroyed()) {
    XDestroyWindow(probe.display, window);
    XSync(probe.display, False);
    EXPECT_TRUE(PumpUntil(destroyed))
        << "no Destroyed for a window destroyed outside";
  }
  desktop::UnregisterWindowClass("KarventoSolver");
}

}  // namespace x11test
