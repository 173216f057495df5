// The system-wide hot key, grabbed on the root window.
#pragma once

#include <X11/Xlib.h>

#include "platform/desktop.h"

namespace x11 {

struct HotKeyHit {
  desktop::Handle window;
  int32_t id;
};

// Whether a key press is a registered hot key, and whose.
bool MatchHotKey(const XKeyEvent& event, HotKeyHit& hit);

}  // namespace x11
