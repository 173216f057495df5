#include "vision/frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/desktop.h"

ScreenFrame screenFrame;
ScreenFrame probeFrameA;
ScreenFrame probeFrameB;
ScreenFrame trayFrame;

int32_t FrameStride(int32_t width) {
  return (3 * std::max(width, 0) + 3) & ~3;
}

namespace {

void RebuildRowTable(ScreenFrame& frame) {
  const size_t stride = static_cast<size_t>(FrameStride(frame.width));
  frame.rowTable.assign(static_cast<size_t>(frame.height), nullptr);
  for (size_t y = 0; y < frame.rowTable.size(); ++y)
    frame.rowTable[y] = frame.pixels.data() + y * stride;
}

void Resize(ScreenFrame& frame, int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == frame.width && height == frame.height) return;
  const size_t stride = static_cast<size_t>(FrameStride(width));
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height) +
                                  kFrameTailSlack,
                              255);
  const size_t keepBytes = 3 * static_cast<size_t>(std::min(width, frame.width));
  const int32_t keepRows = std::min(height, frame.height);
  for (int32_t y = 0; y < keepRows; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * stride,
                frame.rowTable[static_cast<size_t>(y)], keepBytes);
  frame.pixels.swap(pixels);
  frame.width = width;
  frame.height = height;
  RebuildRowTable(frame);
}

desktop::PixelTarget TargetOf(ScreenFrame& frame) {
  return {frame.rowTable.data(), frame.width, frame.height};
}

}  // namespace

void SetFrameWidth(ScreenFrame& frame, int32_t width) {
  Resize(frame, width, frame.height);
}

void SetFrameHeight(ScreenFrame& frame, int32_t height) {
  Resize(frame, frame.width, height);
}

void SetFrameSize(ScreenFrame& frame, int32_t width, int32_t height) {
  SetFrameWidth(frame, width);
  SetFrameHeight(frame, height);
}

void SetPixel(ScreenFrame& frame, int32_t x, int32_t y, uint8_t red,
              uint8_t green, uint8_t blue) {
  uint8_t* p = PixelAt(frame, x, y);
  p[0] = blue;
  p[1] = green;
  p[2] = red;
}

void CopyFromScreen(ScreenFrame& frame, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY) {
  desktop::CopyScreenRect(TargetOf(frame), dstX, dstY, width, height, srcX,
                          srcY);
}

void CopyFrame(ScreenFrame& dst, int32_t dstX, int32_t dstY, int32_t width,
               int32_t height, const ScreenFrame& src, int32_t srcX,
               int32_t srcY) {
  // Clip the rectangle against both frames, moving both corners together.
  int32_t x0 = std::max({0, -dstX, -srcX});
  int32_t y0 = std::max({0, -dstY, -srcY});
  int32_t x1 = std::min({width, dst.width - dstX, src.width - srcX});
  int32_t y1 = std::min({height, dst.height - dstY, src.height - srcY});
  if (x1 <= x0 || y1 <= y0) return;
  for (int32_t y = y0; y < y1; ++y)
    std::memmove(PixelAt(dst, dstX + x0, dstY + y),
                 PixelAt(src, srcX + x0, srcY + y),
                 3 * static_cast<size_t>(x1 - x0));
}

void GrabScreenRegion(ScreenFrame& target, int32_t x, int32_t y) {
  CopyFromScreen(target, 0, 0, probeFrameA.width, probeFrameA.height, x, y);
}

bool FramesMatch() {
  const int32_t h = probeFrameA.height;
  const int32_t w = probeFrameA.width;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* a = probeFrameA.rowTable[static_cast<size_t>(y)];
    const uint8_t* b = probeFrameB.rowTable[static_cast<size_t>(y)];
    for (int32_t x = 0; x < w; ++x, a += 3, b += 3)
      for (int channel = 2; channel >= 0; --channel)  // red, green, blue
        if (std::abs(a[channel] - b[channel]) > matchTolerance) return false;
  }
  return true;
}

void DrawLine(ScreenFrame& frame, int32_t x0, int32_t y0, int32_t x1,
              int32_t y1) {
  // Bresenham from (x0, y0) towards (x1, y1), the end pixel left out.
  const int64_t dx = std::llabs(int64_t{x1} - x0);
  const int64_t dy = -std::llabs(int64_t{y1} - y0);
  const int32_t sx = x0 < x1 ? 1 : -1;
  const int32_t sy = y0 < y1 ? 1 : -1;
  int64_t error = dx + dy;
  int32_t x = x0;
  int32_t y = y0;
  while (x != x1 || y != y1) {
    if (x >= 0 && y >= 0 && x < frame.width && y < frame.height)
      SetPixel(frame, x, y, 0, 0, 0);
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}
