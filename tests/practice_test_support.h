// Practice puzzles written in a test, for the practice suites.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "puzzles/puzzle.h"

// A piece with its cell rows ('X' a cell), in no colour of its own.
inline PuzzlePiece Piece(std::vector<std::string> rows) {
  return PuzzlePiece{std::move(rows), false, {}};
}

// Many long pieces on a small board: a tray far wider than the screen.
inline Puzzle WidePuzzle() {
  Puzzle puzzle;
  puzzle.board = {std::string(10, '.'), std::string(10, '.')};
  for (int i = 0; i < 40; ++i) puzzle.pieces.push_back(Piece({"XXX", "..X"}));
  return puzzle;
}
