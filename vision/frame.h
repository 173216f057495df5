// 24-bit screen frames: storage of our own, reached through a table of row
// addresses, bytes blue, green, red per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ScreenFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;     // rows padded to 4 bytes, plus tail slack
  std::vector<uint8_t*> rowTable;  // entry 0 = top row; rebuilt on every resize
};

// Bytes past a frame's last pixel that may be read (never written) by code
// that compares many pixels at a time.
constexpr int32_t kFrameTailSlack = 64;

// Resize one dimension: the common area keeps its pixels, new pixels are
// white, the same value changes nothing. The row table is rebuilt at once.
void SetFrameWidth(ScreenFrame& frame, int32_t width);
void SetFrameHeight(ScreenFrame& frame, int32_t height);
void SetFrameSize(ScreenFrame& frame, int32_t width, int32_t height);
int32_t FrameStride(int32_t width);

inline uint8_t* PixelAt(const ScreenFrame& frame, int32_t x, int32_t y) {
  return frame.rowTable[static_cast<size_t>(y)] + 3 * static_cast<size_t>(x);
}
void SetPixel(ScreenFrame& frame, int32_t x, int32_t y, uint8_t red,
              uint8_t green, uint8_t blue);

// Screen rectangle at (srcX, srcY) into frame at (dstX, dstY), through the
// platform's rectangle copy. Frame pixels outside the rectangle keep theirs.
// Throws RunStopped{RunStop::ScreenUnreadable} when the platform refuses.
void CopyFromScreen(ScreenFrame& frame, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY);
// The same copy with another frame as the source; parts outside either frame
// are left out. Within one frame, overlapping rectangles copy as if through
// a buffer.
void CopyFrame(ScreenFrame& dst, int32_t dstX, int32_t dstY, int32_t width,
               int32_t height, const ScreenFrame& src, int32_t srcX,
               int32_t srcY);
// dst becomes a picture of its own with src's size and pixels (a plain copy
// of a ScreenFrame would share src's row addresses).
void AssignFrame(ScreenFrame& dst, const ScreenFrame& src);
// Black, one pixel wide; start pixel drawn, end pixel not; clipped.
void DrawLine(ScreenFrame& frame, int32_t x0, int32_t y0, int32_t x1,
              int32_t y1);

extern ScreenFrame screenFrame;
extern ScreenFrame trayFrame;
