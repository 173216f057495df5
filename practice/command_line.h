// The practice program's command line, the same for every front end:
//
//   karvento-practice PUZZLEFILE            show the puzzle, play it by mouse
//   karvento-practice --generate W H SEED   write a random solvable puzzle
//       [--pieces MIN-MAX]  cells per piece, 1 to 10 (3-6 unless given)
//       [--holes PERCENT]   share of lattice positions without a cell
//       [--spare CELLS]     free cells that no piece covers
//       [STYLE...]          drawing style words, as in a puzzle's style line
#pragma once

#include "puzzles/puzzle.h"

// Shows the puzzle in a window until it is closed; returns the exit code.
using ShowPuzzle = int (*)(const Puzzle& puzzle);

// Exit codes: 0 done, 1 the front end failed, 2 bad arguments or a bad
// puzzle file (with the reason on standard error).
int RunPracticeCommand(int argc, char** argv, ShowPuzzle show);
