// The solver's one screen-sharing session on GNOME: opened (the user
// consents) when the window is made, kept for every run, and the screen and
// pointer calls served from it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "platform/gnome/sharing_outcome.h"

namespace gnome {

// Asks the portal for the session and starts the frames; waits for the
// first picture of every monitor. Once per process; later calls report the
// first outcome.
Sharing OpenSharing();
Sharing CurrentSharing();  // Ended once a stream has stopped

desktop::ScreenRect GetScreenRect();
bool CopyScreenRect(const desktop::PixelTarget& target, int32_t dstX,
                    int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY);
desktop::Point GetCursor();
void SetCursor(int32_t x, int32_t y);
void PressLeft();
void ReleaseLeft();

}  // namespace gnome
