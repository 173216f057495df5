// The practice puzzle as a Windows window covering the whole screen, or,
// kept in a window, as an ordinary window over a desktop window of its own.
#pragma once

#include "puzzles/puzzle.h"

// Shows the puzzle and plays it by mouse until the window is closed. Writes
// "practice: N of M placed" at the start and after every drop, and
// "practice: solved" at the end, to the title and to standard output.
// Returns the process exit code (2 for a window that cannot hold the
// puzzle, with the reason on standard error).
int RunPracticeWindow(const Puzzle& puzzle);
