// The practice picture on an X11 window: rendered into a 24-bit frame,
// compared with what the window already shows, and only the rectangle that
// changed is sent to the server, pixel for pixel.
#pragma once

#include "practice/model.h"
#include "practice/picture_frame.h"
#include "practice/x11/xlib.h"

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
