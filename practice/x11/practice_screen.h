// The practice picture on X11 windows: rendered into a 24-bit frame of the
// whole screen, compared with what the windows already show, and only the
// rectangle that changed is sent to the server, pixel for pixel. The puzzle
// window shows its area of the screen (all of it, or a window's client
// area); a puzzle kept in a window has a second window, the desktop around
// it, which covers the screen under it and never changes.
#pragma once

#include "practice/model.h"
#include "practice/picture_frame.h"
#include "practice/x11/xlib.h"

struct PracticeScreen {
  Display* display = nullptr;
  Window window = None;   // the puzzle
  ScreenRect area;        // where the puzzle window's pixels lie on screen
  Window desktop = None;  // the desktop around a windowed puzzle, or None
  GC gc = nullptr;
  XImage* image = nullptr;  // the whole window's picture, client side
  FrameBuffer shown;        // what the window shows
  FrameBuffer drawing;      // the next picture, being rendered
};

// An image and frames of the screen's size, for the puzzle window at `area`
// and the desktop window (None when the puzzle fills the screen).
bool OpenPracticeScreen(PracticeScreen& screen, Display* display, Window window,
                        const ScreenRect& area, Window desktop, int32_t width,
                        int32_t height);
void ClosePracticeScreen(PracticeScreen& screen);

// Renders the model and sends what changed; the first call sends it all.
void ShowModel(PracticeScreen& screen, const PracticeModel& model,
               bool everything);
// Sends again a part of the screen that the server lost (an Expose; the
// box in screen pixels): to the puzzle window, or to the desktop window.
void ShowAgain(PracticeScreen& screen, const PixelBox& box);
void ShowDesktopAgain(PracticeScreen& screen, const PixelBox& box);
