// A window covering the screen with a scene that is not a puzzle, which
// reports every pointer event it receives on standard output: the solver
// must leave such a screen alone.
//
//   x11-show-scene SCENE      prints "shown" once the picture is up
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/non_puzzle_scenes.h"

namespace {

// The scene in the server's 32-bit true-colour pixel layout.
XImage* SceneImage(Display* display, int width, int height,
                   scenes::Scene scene) {
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
  std::vector<uint8_t*> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] = rgb.data() + 3 * static_cast<size_t>(width) * y;
  scenes::Draw(scene, {rows.data(), width, height});
  auto* pixels = static_cast<char*>(std::malloc(4 * static_cast<size_t>(width) * height));
  XImage* image = XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap,
                               0, pixels, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rows[static_cast<size_t>(y)] + 3 * x;
      XPutPixel(image, x, y,
                static_cast<unsigned long>(p[2]) << 16 |
                    static_cast<unsigned long>(p[1]) << 8 | p[0]);
    }
  return image;
}

const char* EventName(int type) {
  switch (type) {
    case ButtonPress:
      return "button press";
    case ButtonRelease:
      return "button release";
    case MotionNotify:
      return "motion";
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  scenes::SceneInfo info{};
  if (argc != 2 || !scenes::Find(argv[1], info)) {
    std::fprintf(stderr, "usage: x11-show-scene SCENE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int width = DisplayWidth(display, 0);
  const int height = DisplayHeight(display, 0);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                          PointerMotionMask;
  const Window window = XCreateWindow(
      display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
      CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XImage* image = SceneImage(display, width, height, info.scene);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XMapWindow(display, window);
  // Below every other window, so the solver's own window stays in view.
  XLowerWindow(display, window);
  bool shown = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose) {
      XPutImage(display, window, gc, image, 0, 0, 0, 0,
                static_cast<unsigned>(width), static_cast<unsigned>(height));
      XSync(display, False);
      if (!shown) std::printf("shown\n");
      shown = true;
    } else if (const char* name = EventName(event.type)) {
      std::printf("pointer: %s\n", name);
    }
    std::fflush(stdout);
  }
}
