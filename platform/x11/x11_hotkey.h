// The system-wide hot key, grabbed on the root window.
#pragma once

#include <X11/Xlib.h>

#include "platform/desktop.h"

namespace x11 {

struct HotKeyHit {
  desktop::Handle window;
  int32_t id;
  bool repeat;  // the keyboard repeating a key still held: not a press
};

// Whether a key press is a registered hot key, and whose.
bool MatchHotKey(const XKeyEvent& event, HotKeyHit& hit);
// Follows the release of a hot key, so that its next press counts again.
void NoteKeyRelease(Display* display, const XKeyEvent& event);

}  // namespace x11
