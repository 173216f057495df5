// The output layout's arithmetic, apart from the protocol: where each
// output lies in the desktop's coordinates and which of its buffer's pixels
// a desktop pixel shows. Desktop pixels are the compositor's logical pixels
// (at scale 2 an output of 3840 x 2160 pixels spans 1920 x 1080 of them),
// the one space in which every output, the pointer and the layer surfaces
// agree.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop.h"

namespace wayland {

struct OutputGeometry {
  desktop::ScreenRect logical;  // in the layout, logical pixels
};

// The smallest rectangle holding every output; all zero without outputs.
desktop::ScreenRect LayoutExtent(const std::vector<OutputGeometry>& outputs);

// The part of `a` inside `b`; zero width or height when they do not meet.
desktop::ScreenRect Intersect(const desktop::ScreenRect& a,
                              const desktop::ScreenRect& b);

// A captured region: `region` (desktop pixels) drawn into a buffer of
// width x height pixels, rows `stride` bytes apart, 4 bytes a pixel, the
// red, green and blue bytes at these offsets; rows bottom-up when
// `yInverted`.
struct CapturedPixels {
  desktop::ScreenRect region;
  const uint8_t* data;
  int32_t width;
  int32_t height;
  int32_t stride;
  int redByte, greenByte, blueByte;
  bool yInverted;
};

// Writes the desktop rectangle `wanted` of the capture into `target`, the
// desktop pixel (wanted.x, wanted.y) landing at (atX, atY): each desktop
// pixel takes the buffer pixel at its top-left corner (a scaled output
// holds scale x scale of them per desktop pixel). Only the part of `wanted`
// inside the capture's region and the target is written.
void CopyCaptured(const CapturedPixels& capture,
                  const desktop::PixelTarget& target, int32_t atX, int32_t atY,
                  const desktop::ScreenRect& wanted);

}  // namespace wayland
