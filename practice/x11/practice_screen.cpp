#include "practice/x11/practice_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/x11/x11_pixels.h"
#include "practice/picture.h"

bool OpenPracticeScreen(PracticeScreen& screen, Display* display, Window window,
                        const ScreenRect& area, Window desktop, int32_t width,
                        int32_t height) {
  screen.display = display;
  screen.window = window;
  screen.area = area;
  screen.desktop = desktop;
  const int number = DefaultScreen(display);
  const int depth = DefaultDepth(display, number);
  screen.image = XCreateImage(display, DefaultVisual(display, number),
                              static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 32, 0);
  if (screen.image == nullptr) return false;
  screen.image->data = static_cast<char*>(std::calloc(
      static_cast<size_t>(screen.image->bytes_per_line) * height, 1));
  if (screen.image->data == nullptr) return false;
  screen.gc = XCreateGC(display, window, 0, nullptr);
  SizeFrame(screen.shown, width, height);
  SizeFrame(screen.drawing, width, height);
  return true;
}

void ClosePracticeScreen(PracticeScreen& screen) {
  if (screen.image != nullptr) XDestroyImage(screen.image);  // frees its data
  if (screen.gc != nullptr) XFreeGC(screen.display, screen.gc);
  screen.image = nullptr;
  screen.gc = nullptr;
}

void ShowAgain(PracticeScreen& screen, const PixelBox& box) {
  const ScreenRect& a = screen.area;
  const int32_t x0 = std::max(box.x, a.x);
  const int32_t y0 = std::max(box.y, a.y);
  const int32_t x1 = std::min(box.x + box.width, a.x + a.width);
  const int32_t y1 = std::min(box.y + box.height, a.y + a.height);
  if (x1 <= x0 || y1 <= y0) return;
  XPutImage(screen.display, screen.window, screen.gc, screen.image, x0, y0,
            x0 - a.x, y0 - a.y, static_cast<unsigned>(x1 - x0),
            static_cast<unsigned>(y1 - y0));
}

void ShowDesktopAgain(PracticeScreen& screen, const PixelBox& box) {
  if (screen.desktop == None || box.width <= 0 || box.height <= 0) return;
  XPutImage(screen.display, screen.desktop, screen.gc, screen.image, box.x,
            box.y, box.x, box.y, static_cast<unsigned>(box.width),
            static_cast<unsigned>(box.height));
}

void ShowModel(PracticeScreen& screen, const PracticeModel& model,
               bool everything) {
  RenderPicture(model, TargetOf(screen.drawing));
  const PixelBox box =
      everything ? PixelBox{0, 0, screen.drawing.width, screen.drawing.height}
                 : ChangedBox(TargetOf(screen.shown), TargetOf(screen.drawing));
  std::swap(screen.shown, screen.drawing);
  if (box.width == 0) return;
  x11::CopyTargetToImage(TargetOf(screen.shown), box.x, box.y, box.width,
                         box.height, *screen.image, box.x, box.y);
  ShowAgain(screen, box);
  if (everything) ShowDesktopAgain(screen, box);
}
