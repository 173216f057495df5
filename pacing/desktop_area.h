// The desktop as the reading and the dragging see it: frame coordinates,
// (0, 0) being the desktop's top-left pixel wherever that lies (a monitor
// left of or above the primary one puts it at negative desktop
// coordinates). The one place where frame and desktop coordinates meet:
// every screen copy and every pointer position of a run goes through here.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

// The desktop point of frame pixel (x, y).
desktop::Point ToDesktop(int32_t x, int32_t y);

// The frame pixel the cursor is on.
desktop::Point CursorInFrame();

// desktop::CopyScreenRect with the source rectangle at frame pixel
// (srcX, srcY).
bool CopyDesktopRect(const desktop::PixelTarget& target, int32_t dstX,
                     int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                     int32_t srcY);
