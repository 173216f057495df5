#include "vision/frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pacing/desktop_area.h"
#include "pacing/run_stop.h"
#include "platform/desktop.h"

ScreenFrame screenFrame;
ScreenFrame trayFrame;

int32_t FrameStride(int32_t width) { return (3 * std::max(width, 0) + 3) & ~3; }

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
  std::vector<uint8_t> pixels(
      stride * static_cast<size_t>(height) + kFrameTailSlack, 255);
  const size_t keepBytes =
      3 * static_cast<size_t>(std::min(width, frame.width));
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
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  // A refused copy holds no picture; read on, it could pass for a black
  // screen that matches, or for a board.
  if (!CopyDesktopRect(TargetOf(frame), dstX, dstY, width, height, srcX, srcY))
    throw RunStopped{RunStop::ScreenUnreadable};
}

void CopyFrame(ScreenFrame& dst, int32_t dstX, int32_t dstY, int32_t width,
               int32_t height, const ScreenFrame& src, int32_t srcX,
               int32_t srcY) {
  // Clip the rectangle against both frames, moving both corners together;
  // 64-bit so that no corner can overflow.
  const int64_t x0 = std::max<int64_t>({0, -int64_t{dstX}, -int64_t{srcX}});
  const int64_t y0 = std::max<int64_t>({0, -int64_t{dstY}, -int64_t{srcY}});
  const int64_t x1 = std::min<int64_t>(
      {width, int64_t{dst.width} - dstX, int64_t{src.width} - srcX});
  const int64_t y1 = std::min<int64_t>(
      {height, int64_t{dst.height} - dstY, int64_t{src.height} - srcY});
  if (x1 <= x0 || y1 <= y0) return;
  const auto copyRow = [&](int64_t y) {
    std::memmove(PixelAt(dst, static_cast<int32_t>(dstX + x0),
                         static_cast<int32_t>(dstY + y)),
                 PixelAt(src, static_cast<int32_t>(srcX + x0),
                         static_cast<int32_t>(srcY + y)),
                 3 * static_cast<size_t>(x1 - x0));
  };
  // Within one frame, a copy downwards goes bottom row first so that no
  // source row is overwritten before it is read.
  if (&dst == &src && dstY > srcY) {
    for (int64_t y = y1 - 1; y >= y0; --y) copyRow(y);
  } else {
    for (int64_t y = y0; y < y1; ++y) copyRow(y);
  }
}

void AssignFrame(ScreenFrame& dst, const ScreenFrame& src) {
  SetFrameSize(dst, src.width, src.height);
  CopyFrame(dst, 0, 0, src.width, src.height, src, 0, 0);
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
