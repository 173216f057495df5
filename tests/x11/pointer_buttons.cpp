// x11-pointer-buttons: prints "down" while the left button is held on the
// display, "up" otherwise, for end-to-end runs that check that a stopped
// solver left the button up.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11-pointer-buttons: cannot open the X display\n");
    return 1;
  }
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX,
                &rootY, &x, &y, &mask);
  std::printf("%s\n", (mask & Button1Mask) != 0 ? "down" : "up");
  XCloseDisplay(display);
  return 0;
}
