// The practice program's command line, the same for every front end:
//
//   karvento-practice PUZZLEFILE            show the puzzle, play it by mouse
//   karvento-practice --generate W H SEED   write a random solvable puzzle
#pragma once

#include "puzzles/puzzle.h"

// Shows the puzzle in a window until it is closed; returns the exit code.
using ShowPuzzle = int (*)(const Puzzle& puzzle);

// Exit codes: 0 done, 1 the front end failed, 2 bad arguments or a bad
// puzzle file (with the reason on standard error).
int RunPracticeCommand(int argc, char** argv, ShowPuzzle show);
