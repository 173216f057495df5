// The practice puzzle as a real X11 window covering the screen.
#pragma once

#include "practice/x11/xlib.h"
#include "puzzles/puzzle.h"

// Shows the puzzle and answers the mouse until the window is destroyed.
// Writes "practice: N of M placed" once the picture is up and after each
// drop (finally "practice: solved") to the window title and to standard
// output. Returns the process exit code.
int RunPracticeWindow(Display* display, const Puzzle& puzzle);
