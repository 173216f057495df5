// What the X11 back end offers beyond the desktop seam: the connection to
// the display, which a program opens before anything else so it can say so
// when there is none, and a few looks into the message queue.
#pragma once

#include <cstdint>

namespace x11 {

// Connects to the display named by $DISPLAY (once; later calls report the
// same outcome). Without a display every desktop operation is a harmless
// no-op: nothing on screen, no window, no hot key, no messages.
bool OpenDisplay();

// Events that PumpOneMessage would return at once without waiting.
int PendingMessageCount();

// The code handed to PostQuit, 0 before.
int32_t QuitExitCode();

}  // namespace x11
