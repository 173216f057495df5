// The practice picture as front ends keep it: a 24-bit frame of the
// screen's size, and the rectangle that changed between two pictures, so
// that only that part goes to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop.h"

// The smallest rectangle holding every pixel that differs; empty (width 0)
// when the frames are equal. Both frames have the same size.
struct PixelBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};
PixelBox ChangedBox(const desktop::PixelTarget& before,
                    const desktop::PixelTarget& after);

struct FrameBuffer {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;  // blue, green, red
  std::vector<uint8_t*> rows;
};
void SizeFrame(FrameBuffer& frame, int32_t width, int32_t height);
desktop::PixelTarget TargetOf(FrameBuffer& frame);
