// The Solve button of a window on X11: drawn with Xft in the look of the
// window's classic grey (raised bevel, sunk while held, a dotted ring while
// the window has the keyboard focus), pressed by the mouse (a press and a
// release on it) or by Space or Enter.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace x11 {

void AddButton(Window window, const std::string& label);

// Where the window's report must end, in pixels from the top of its inside
// of this height: above the button, or the whole height without one.
int ReportBottom(Window window, int insideHeight);

void PaintButton(Window window);

// Follows a mouse, key or focus event of the window; true when it pressed
// the button.
bool ButtonPressedBy(const XEvent& event);

}  // namespace x11
