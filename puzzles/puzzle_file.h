// Reading and writing puzzle files.
//
//   ; comment          blank lines are ignored
//   board              then rows of '.' (a cell) and '#' (no cell)
//   piece [R G B]      then rows of 'X' (a cell) and '.' (none)
//   style NAME VALUE…  how the practice puzzle draws it, once, anywhere:
//                      pitch 10..80, margin 0..2000 (tray pixels after the
//                      last piece), pieces blocks|cells, tray textured|flat,
//                      board high|low, answer 0..5000 (milliseconds
//                      before the puzzle answers the mouse); and where the
//                      user keeps it: window X Y W H (its client area on
//                      screen; X and Y may be negative; a size of 0: full
//                      screen), scroll 0..999999 (pixels the tray starts
//                      scrolled), scrollbar (no value), caption left|right,
//                      colours 0 or 2..1000 (pieces in that many colours,
//                      repeating)
#pragma once

#include <string>

#include "puzzles/puzzle.h"

struct PuzzleError {
  // 1-based line of the file the error is about; 0 for the file itself.
  int line = 0;
  std::string message;
};

// True and the puzzle on success; false and the error (naming the line)
// otherwise: ragged rows, unknown characters, a piece with no cell, a board
// or piece over 32 columns or 255 rows, a malformed, light, black or
// repeated piece colour, a second board, no board, rows before any section,
// an unknown or repeated style setting or a second style line.
bool ParsePuzzle(const std::string& text, Puzzle& puzzle, PuzzleError& error);
bool ReadPuzzleFile(const std::string& path, Puzzle& puzzle,
                    PuzzleError& error);
std::string FormatPuzzle(const Puzzle& puzzle);
bool WritePuzzleFile(const std::string& path, const Puzzle& puzzle);
// "path:line: message", or "path: message" when the line is 0.
std::string DescribeError(const std::string& path, const PuzzleError& error);
