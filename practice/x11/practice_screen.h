// The practice picture on an X11 window: rendered into a 24-bit frame,
// compared with what the window already shows, and only the rectangle that
// changed is sent to the server, pixel for pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop.h"
#include "practice/model.h"
#include "practice/x11/xlib.h"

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

struct PracticeScreen {
  Display* display = nullptr;
  Window window = None;
  GC gc = nullptr;
  XImage* image = nullptr;  // the whole window's picture, client side
  FrameBuffer shown;        // what the window shows
  FrameBuffer drawing;      // the next picture, being rendered
};

// An image and frames for a window of the screen's size.
bool OpenPracticeScreen(PracticeScreen& screen, Display* display, Window window,
                        int32_t width, int32_t height);
void ClosePracticeScreen(PracticeScreen& screen);

// Renders the model and sends what changed; the first call sends it all.
void ShowModel(PracticeScreen& screen, const PracticeModel& model,
               bool everything);
// Sends again a part the server lost (an Expose).
void ShowAgain(PracticeScreen& screen, const PixelBox& box);
