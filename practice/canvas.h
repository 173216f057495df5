// Drawing in screen coordinates on a target that holds the screen (whose
// first pixel may lie left of or above the primary screen's corner).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/desktop.h"
#include "puzzles/puzzle.h"

struct Canvas {
  desktop::PixelTarget target;
  int32_t left = 0;  // screen position of the target's first pixel
  int32_t top = 0;
};

// The part of rect that the canvas holds, and that lies inside clip.
inline ScreenRect Visible(const Canvas& canvas, const ScreenRect& rect,
                          const ScreenRect& clip) {
  const int32_t x0 = std::max({rect.x, clip.x, canvas.left});
  const int32_t y0 = std::max({rect.y, clip.y, canvas.top});
  const int32_t x1 = std::min({rect.x + rect.width, clip.x + clip.width,
                               canvas.left + canvas.target.width});
  const int32_t y1 = std::min({rect.y + rect.height, clip.y + clip.height,
                               canvas.top + canvas.target.height});
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// A screen pixel the canvas holds.
inline void Put(const Canvas& canvas, int32_t x, int32_t y, const Rgb& colour) {
  uint8_t* pixel = canvas.target.rows[y - canvas.top] + 3 * (x - canvas.left);
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

constexpr ScreenRect kEverywhere{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX,
                                 INT32_MAX};

// The first row pixel by pixel, the others copied from it: the picture is
// drawn again on every pointer move.
inline void Fill(const Canvas& canvas, const ScreenRect& rect,
                 const Rgb& colour, const ScreenRect& clip = kEverywhere) {
  const ScreenRect v = Visible(canvas, rect, clip);
  if (v.Empty()) return;
  for (int32_t x = v.x; x < v.x + v.width; ++x) Put(canvas, x, v.y, colour);
  const size_t offset = 3 * static_cast<size_t>(v.x - canvas.left);
  const uint8_t* first = canvas.target.rows[v.y - canvas.top] + offset;
  for (int32_t y = v.y + 1; y < v.y + v.height; ++y)
    std::memcpy(canvas.target.rows[y - canvas.top] + offset, first,
                3 * static_cast<size_t>(v.width));
}
