// `karvento-solver --solve` on X11: a client message of our own type sent
// to the running solver's window, found by its class.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

bool IsSolveRequest(const XClientMessageEvent& message);

}  // namespace x11
