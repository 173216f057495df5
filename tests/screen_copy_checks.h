// What every desktop back end's screen copies are checked against: a frame
// to copy into, a screen pattern in which every pixel differs, and the
// rectangles that hang off the screen, off the target, or both. Shared by
// the simulated, X11 and Win32 back-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace screencheck {

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue}
             << ")";
}

// Every screen pixel a different colour, each channel telling something
// else: red and green the low bits of x and y, blue their high bits (mixed
// so that no channel is all zero). x and y count from the desktop's top-left
// pixel, wherever its origin lies.
inline Colour PatternAt(int x, int y) {
  return {static_cast<uint8_t>(x & 0xff), static_cast<uint8_t>(y & 0xff),
          static_cast<uint8_t>(((x >> 8) << 4 | (y >> 8)) ^ 0xa5)};
}

// What a copy must leave alone is set to this beforehand.
constexpr uint8_t kUntouched = 0x55;

// A pixel target of the seam's layout: rows of blue, green, red bytes.
struct Frame {
  Frame(int32_t width, int32_t height)
      : width(width),
        height(height),
        bytes(static_cast<size_t>(width) * height * 3, kUntouched) {
    for (int32_t y = 0; y < height; ++y)
      rows.push_back(bytes.data() + static_cast<size_t>(y) * width * 3);
  }
  desktop::PixelTarget Target() { return {rows.data(), width, height}; }
  Colour At(int x, int y) const {
    const uint8_t* p = rows[static_cast<size_t>(y)] + 3 * x;
    return {p[2], p[1], p[0]};
  }
  int32_t width, height;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
};

// A rectangle partly off the screen, partly off the target, or both, copied
// into a 20 x 12 frame. The source corner counts from the desktop's top-left
// pixel (or its right or bottom edge).
struct ClipCase {
  const char* name;
  int32_t dstX, dstY, width, height, srcX, srcY;
  bool srcFromRight = false;   // srcX counts from the screen's right edge
  bool srcFromBottom = false;  // srcY counts from its bottom edge
};

inline void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

inline const std::vector<ClipCase> kClipCases = {
    {"inside", 2, 3, 10, 5, 100, 50},
    {"odd width and place", 1, 2, 13, 7, 257, 313},
    {"off the left edge", 0, 0, 20, 12, -7, 300},
    {"off the top edge", 0, 0, 20, 12, 400, -5},
    {"off the right edge", 0, 0, 20, 12, -9, 40, true},
    {"off the bottom edge", 0, 0, 20, 12, 300, -4, false, true},
    {"past right and bottom edges", 0, 0, 20, 12, -8, -5, true, true},
    {"before left and top edges", 1, 1, 15, 10, -6, -4},
    {"wholly off screen to the right", 0, 0, 20, 12, 50, 10, true},
    {"wholly off screen to the left", 2, 2, 10, 8, -10, 10},
    {"wholly off screen above", 0, 0, 20, 12, 10, -12},
    {"wholly off screen below", 3, 1, 9, 9, 10, 0, false, true},
    {"larger than the screen", -2, -1, 2000, 1000, -5, -3},
    {"target clips left and top", -4, -3, 12, 8, 200, 100},
    {"target clips right and bottom", 14, 8, 30, 30, 10, 20},
    {"both clip at once", -5, 6, 40, 40, -3, -7, false, true},
    {"wholly off the target", 25, 0, 5, 5, 0, 0},
    {"wholly before the target", -5, -5, 5, 5, 0, 0},
    {"empty rectangle", 0, 0, 0, 5, 0, 0},
    {"negative size", 5, 5, -3, 4, 0, 0}};

// The case with its corner in desktop coordinates for this screen: a
// desktop whose origin is negative (a monitor left of or above the primary
// one) moves every corner with it.
inline ClipCase OnScreen(ClipCase c, desktop::ScreenRect screen) {
  c.srcX += screen.x + (c.srcFromRight ? screen.width : 0);
  c.srcY += screen.y + (c.srcFromBottom ? screen.height : 0);
  return c;
}

// What frame pixel (x, y) holds after the copy of c over a screen showing
// the pattern: untouched outside the rectangle, black off the screen.
inline Colour ExpectedAfterCopy(const ClipCase& c, desktop::ScreenRect screen,
                                int x, int y) {
  const bool inRect = x >= c.dstX && x < c.dstX + c.width && y >= c.dstY &&
                      y < c.dstY + c.height;
  if (!inRect) return {kUntouched, kUntouched, kUntouched};
  const int sx = x - c.dstX + c.srcX - screen.x;
  const int sy = y - c.dstY + c.srcY - screen.y;
  const bool onScreen =
      sx >= 0 && sx < screen.width && sy >= 0 && sy < screen.height;
  return onScreen ? PatternAt(sx, sy) : Colour{0, 0, 0};
}

// Copies the case's rectangle into a 20 x 12 frame from a screen that shows
// the pattern, and checks every frame pixel.
inline void CheckClippedCopy(const ClipCase& clipCase,
                             desktop::ScreenRect screen) {
  const ClipCase c = OnScreen(clipCase, screen);
  Frame frame(20, 12);
  desktop::CopyScreenRect(frame.Target(), c.dstX, c.dstY, c.width, c.height,
                          c.srcX, c.srcY);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      ASSERT_EQ(frame.At(x, y), ExpectedAfterCopy(c, screen, x, y))
          << c.name << " at " << x << "," << y;
}

}  // namespace screencheck
