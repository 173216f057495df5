// Pointer and keyboard state, and pointer input synthesised with XTest so
// that the application under the cursor sees real motion and button events.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <initializer_list>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_seam.h"

namespace {

bool HasXTest(Display* display) {
  static const bool present = [display] {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major,
                               &minor) == True;
  }();
  return present;
}

// Each synthesised step is fully processed by the server before the caller
// goes on waiting, so the application sees them in order and apart.
void SendButton(bool press) {
  Display* display = x11::Connection();
  if (display == nullptr || !HasXTest(display)) return;
  XTestFakeButtonEvent(display, Button1, press ? True : False, CurrentTime);
  XSync(display, False);
}

bool IsKeyDown(const char keys[32], KeyCode code) {
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

// Whether any of the keys is down on the keyboard now, whatever window has
// the focus.
bool AnyKeyDown(std::initializer_list<KeySym> syms) {
  Display* display = x11::Connection();
  if (display == nullptr) return false;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (KeySym sym : syms)
    if (IsKeyDown(keys, XKeysymToKeycode(display, sym))) return true;
  return false;
}

}  // namespace

namespace x11 {

Point GetCursor() {
  Display* display = x11::Connection();
  if (display == nullptr) return {0, 0};
  Window root = None, child = None;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int mask = 0;
  XQueryPointer(display, x11::RootOf(display), &root, &child, &rootX, &rootY,
                &windowX, &windowY, &mask);
  return {rootX, rootY};
}

void SetCursor(int32_t x, int32_t y) {
  Display* display = x11::Connection();
  if (display == nullptr) return;
  if (HasXTest(display))
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  else
    XWarpPointer(display, None, x11::RootOf(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
}

void PressLeft() { SendButton(true); }
void ReleaseLeft() { SendButton(false); }

bool IsCtrlOrAltHeld() {
  return AnyKeyDown({XK_Control_L, XK_Control_R, XK_Alt_L, XK_Alt_R, XK_Meta_L,
                     XK_Meta_R, XK_ISO_Level3_Shift});
}

bool IsEscapePressed() { return AnyKeyDown({XK_Escape}); }

}  // namespace x11
