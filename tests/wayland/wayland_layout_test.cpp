// Where outputs lie in the desktop and which buffer pixel each desktop
// pixel shows: scaled and fractionally scaled outputs, upside-down buffers,
// both byte orders, and copies cut by the capture and the target.
#include "platform/wayland/wayland_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using desktop::ScreenRect;
using wayland::CapturedPixels;
using wayland::CopyCaptured;
using wayland::LayoutExtent;
using wayland::OutputGeometry;

bool Same(const ScreenRect& a, const ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(WaylandLayoutTest, TheExtentHoldsEveryOutput) {
  struct Case {
    const char* name;
    std::vector<OutputGeometry> outputs;
    ScreenRect extent;
  } cases[] = {
      {"none", {}, {0, 0, 0, 0}},
      {"one", {{{0, 0, 1920, 1080}}}, {0, 0, 1920, 1080}},
      {"side by side, different heights",
       {{{0, 0, 1920, 1080}}, {{1920, 0, 1280, 1024}}},
       {0, 0, 3200, 1080}},
      {"one left of and above the primary",
       {{{0, 0, 1920, 1080}}, {{-1280, -200, 1280, 720}}},
       {-1280, -200, 3200, 1280}},
      {"a gap between them",
       {{{0, 0, 100, 100}}, {{300, 50, 100, 100}}},
       {0, 0, 400, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Same(LayoutExtent(c.outputs), c.extent));
  }
}

// A buffer of width x height 4-byte pixels whose red byte holds the
// column and green byte the row, blue a fixed mark.
struct Buffer {
  int32_t width, height, stride;
  std::vector<uint8_t> bytes;
  Buffer(int32_t w, int32_t h, int redByte, int greenByte, int blueByte)
      : width(w),
        height(h),
        stride(4 * w + 8),  // rows padded, as a stride may be
        bytes(static_cast<size_t>(stride) * h, 0xEE) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* pixel = &bytes[static_cast<size_t>(y) * stride + 4 * x];
        pixel[redByte] = static_cast<uint8_t>(x);
        pixel[greenByte] = static_cast<uint8_t>(y);
        pixel[blueByte] = 0x5A;
      }
  }
};

// A 24-bit target, bytes blue, green, red, filled with 0x11.
struct Target {
  int32_t width, height;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
  Target(int32_t w, int32_t h)
      : width(w), height(h), bytes(static_cast<size_t>(3 * w * h), 0x11) {
    for (int32_t y = 0; y < h; ++y) rows.push_back(&bytes[3 * w * y]);
  }
  desktop::PixelTarget Pixels() { return {rows.data(), width, height}; }
  std::array<int, 3> At(int32_t x, int32_t y) const {  // red, green, blue
    const uint8_t* p = &bytes[3 * (y * width + x)];
    return {p[2], p[1], p[0]};
  }
};

TEST(WaylandLayoutTest, EachDesktopPixelTakesItsBufferPixel) {
  struct Case {
    const char* name;
    ScreenRect region;         // the captured desktop region
    int32_t bufferW, bufferH;  // its buffer's size
    bool xbgr, yInverted;
    // Desktop pixel (px, py) shows buffer pixel (bx, by).
    int32_t px, py, bx, by;
  } cases[] = {
      {"scale 1", {0, 0, 8, 6}, 8, 6, false, false, 5, 3, 5, 3},
      {"scale 2: the block's top-left",
       {0, 0, 8, 6},
       16,
       12,
       false,
       false,
       5,
       3,
       10,
       6},
      {"scale 1.5", {0, 0, 8, 6}, 12, 9, false, false, 5, 3, 7, 4},
      {"a region away from the origin",
       {-4, 10, 8, 6},
       8,
       6,
       false,
       false,
       -1,
       12,
       3,
       2},
      {"upside down", {0, 0, 8, 6}, 8, 6, false, true, 5, 1, 5, 4},
      {"red first in memory", {0, 0, 8, 6}, 8, 6, true, false, 2, 4, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer(c.bufferW, c.bufferH, c.xbgr ? 0 : 2, 1, c.xbgr ? 2 : 0);
    CapturedPixels capture{c.region,
                           buffer.bytes.data(),
                           buffer.width,
                           buffer.height,
                           buffer.stride,
                           c.xbgr ? 0 : 2,
                           1,
                           c.xbgr ? 2 : 0,
                           c.yInverted};
    Target target(c.region.width, c.region.height);
    CopyCaptured(capture, target.Pixels(), 0, 0, c.region);
    const std::array<int, 3> expected{c.bx, c.by, 0x5A};
    EXPECT_EQ(target.At(c.px - c.region.x, c.py - c.region.y), expected);
  }
}

TEST(WaylandLayoutTest, OnlyWhatLiesInTheCaptureAndTheTargetIsWritten) {
  Buffer buffer(4, 4, 2, 1, 0);
  // The capture covers desktop (10, 10)-(14, 14); the copy wants
  // (8, 8)-(16, 16) landing at (1, 1) of a 6 x 6 target.
  CapturedPixels capture{
      {10, 10, 4, 4}, buffer.bytes.data(), 4, 4, buffer.stride, 2, 1, 0, false};
  Target target(6, 6);
  CopyCaptured(capture, target.Pixels(), 1, 1, {8, 8, 8, 8});
  const std::array<int, 3> untouched{0x11, 0x11, 0x11};
  // Desktop (10, 10) lands at (3, 3); (12, 12) at (5, 5), the last column
  // and row of the target; desktop (9, 9), outside the capture, is kept.
  EXPECT_EQ(target.At(3, 3), (std::array<int, 3>{0, 0, 0x5A}));
  EXPECT_EQ(target.At(5, 5), (std::array<int, 3>{2, 2, 0x5A}));
  EXPECT_EQ(target.At(2, 2), untouched);
  EXPECT_EQ(target.At(0, 0), untouched);
  // A copy wholly outside the capture writes nothing.
  Target other(6, 6);
  CopyCaptured(capture, other.Pixels(), 0, 0, {30, 30, 6, 6});
  EXPECT_EQ(other.bytes, std::vector<uint8_t>(other.bytes.size(), 0x11));
}

}  // namespace
