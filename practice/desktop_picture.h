// The desktop around a practice puzzle kept in a window, as real desktops
// look: a wallpaper that is not flat, icons with coloured glyphs and their
// labels, a light task bar, another light window, and the puzzle window's
// own frame (a title bar above its client area, a thin border).
#pragma once

#include "practice/canvas.h"
#include "puzzles/puzzle.h"

// Draws the whole canvas but the client area, which is left as it was.
void DrawDesktop(const Canvas& canvas, const ScreenRect& client);

// The frame around the client area: title bar and border.
ScreenRect WindowFrame(const ScreenRect& client);
