#include "practice/x11/practice_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/x11/x11_pixels.h"
#include "practice/picture.h"

PixelBox ChangedBox(const desktop::PixelTarget& before,
                    const desktop::PixelTarget& after) {
  const size_t rowBytes = 3 * static_cast<size_t>(after.width);
  int32_t top = -1, bottom = -1;
  size_t left = rowBytes, right = 0;
  for (int32_t y = 0; y < after.height; ++y) {
    const uint8_t* a = before.rows[y];
    const uint8_t* b = after.rows[y];
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    size_t first = 0;
    while (a[first] == b[first]) ++first;
    size_t last = rowBytes - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  const auto x0 = static_cast<int32_t>(left / 3);
  const auto x1 = static_cast<int32_t>(right / 3);
  return {x0, top, x1 - x0 + 1, bottom - top + 1};
}

void SizeFrame(FrameBuffer& frame, int32_t width, int32_t height) {
  frame.width = width;
  frame.height = height;
  frame.bytes.assign(3 * static_cast<size_t>(width) * height, 0);
  frame.rows.resize(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    frame.rows[static_cast<size_t>(y)] =
        frame.bytes.data() + 3 * static_cast<size_t>(width) * y;
}

desktop::PixelTarget TargetOf(FrameBuffer& frame) {
  return {frame.rows.data(), frame.width, frame.height};
}

bool OpenPracticeScreen(PracticeScreen& screen, Display* display, Window window,
                        int32_t width, int32_t height) {
  screen.display = display;
  screen.window = window;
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
  if (box.width <= 0 || box.height <= 0) return;
  XPutImage(screen.display, screen.window, screen.gc, screen.image, box.x,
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
}
