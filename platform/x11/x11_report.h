// The report inside our windows, drawn with Xft so that any font that
// fontconfig finds (DejaVu Sans on a stock Debian desktop) reads smoothly.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

// Draws the window's report again, as after an Expose; nothing for a
// window without one.
void PaintReport(Window window);

}  // namespace x11
