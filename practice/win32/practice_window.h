// The practice puzzle as a Windows window covering the whole screen.
#pragma once

#include "puzzles/puzzle.h"

// Shows the puzzle and plays it by mouse until the window is closed. Writes
// "practice: N of M placed" at the start and after every drop, and
// "practice: solved" at the end, to the title and to standard output.
// Returns the process exit code.
int RunPracticeWindow(const Puzzle& puzzle);
