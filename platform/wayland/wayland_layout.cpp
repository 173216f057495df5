#include "platform/wayland/wayland_layout.h"

#include <algorithm>

namespace wayland {

desktop::ScreenRect LayoutExtent(const std::vector<OutputGeometry>& outputs) {
  if (outputs.empty()) return {0, 0, 0, 0};
  int32_t left = outputs[0].logical.x, top = outputs[0].logical.y;
  int32_t right = left + outputs[0].logical.width;
  int32_t bottom = top + outputs[0].logical.height;
  for (const OutputGeometry& output : outputs) {
    const desktop::ScreenRect& r = output.logical;
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  return {left, top, right - left, bottom - top};
}

desktop::ScreenRect Intersect(const desktop::ScreenRect& a,
                              const desktop::ScreenRect& b) {
  const int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int32_t right = std::min(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

void CopyCaptured(const CapturedPixels& capture,
                  const desktop::PixelTarget& target, int32_t atX, int32_t atY,
                  const desktop::ScreenRect& wanted) {
  const desktop::ScreenRect& region = capture.region;
  // The desktop pixels that both lie in the capture and land in the target.
  const desktop::ScreenRect landing{wanted.x - atX, wanted.y - atY,
                                    target.width, target.height};
  const desktop::ScreenRect part =
      Intersect(Intersect(wanted, region), landing);
  if (part.width == 0 || part.height == 0 || region.width <= 0 ||
      region.height <= 0)
    return;
  for (int32_t y = part.y; y < part.y + part.height; ++y) {
    int64_t row = int64_t{y - region.y} * capture.height / region.height;
    if (capture.yInverted) row = capture.height - 1 - row;
    const uint8_t* source = capture.data + row * capture.stride;
    uint8_t* out =
        target.rows[y - wanted.y + atY] + 3 * (part.x - wanted.x + atX);
    for (int32_t x = part.x; x < part.x + part.width; ++x, out += 3) {
      const int64_t column =
          int64_t{x - region.x} * capture.width / region.width;
      const uint8_t* pixel = source + 4 * column;
      out[0] = pixel[capture.blueByte];
      out[1] = pixel[capture.greenByte];
      out[2] = pixel[capture.redByte];
    }
  }
}

}  // namespace wayland
