#include "practice/picture_frame.h"

#include <algorithm>
#include <cstring>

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
