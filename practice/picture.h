// Draws the practice puzzle's screen: the desktop around a puzzle kept in a
// window, the app background, the board's pure white cells, the tray strip
// (textured or flat) with its pieces (solid blocks or separate cells), its
// fixed caption and scroll bar, the white band below it, placed pieces on
// the board and the held piece at the pointer (within the window).
#pragma once

#include <cstdint>

#include "platform/desktop.h"
#include "practice/model.h"

// Redraws every pixel of target, which has the model's screen size (a
// smaller or larger target is clipped or left as is beyond the screen); its
// first pixel shows the screen's corner (screenLeft, screenTop).
void RenderPicture(const PracticeModel& model,
                   const desktop::PixelTarget& target);

// The tray background at tray content column x and strip row y (0 = the
// strip's first row): light (every channel 214 to 250, never pure white), in
// blocks of 4 x 4 pixels of hashed shades, as some real trays are patterned.
Rgb TrayBackgroundAt(int32_t contentX, int32_t stripY);
// The flat tray's one colour: light, not white.
constexpr Rgb kFlatTrayColour{232, 235, 239};
