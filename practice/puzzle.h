// A practice puzzle: a board of cells and pieces in tray order, as written
// in puzzle files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/shapes.h"

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct PuzzlePiece {
  // 'X' a cell, '.' none; trimmed, so the first row holds a cell.
  std::vector<std::string> rows;
  bool hasColour = false;
  Rgb colour;
  friend bool operator==(const PuzzlePiece&, const PuzzlePiece&) = default;
};

struct Puzzle {
  std::vector<std::string> board;   // '.' a board cell, '#' no cell there
  std::vector<PuzzlePiece> pieces;  // tray order
  friend bool operator==(const Puzzle&, const Puzzle&) = default;
};

// The solver's view: a set board bit where no cell is; a set piece bit where
// the piece has a cell. Callers keep within 32 x 255 (the reader does).
Tpole BoardOf(const Puzzle& puzzle);
elem PieceOf(const PuzzlePiece& piece);
Tfishki PiecesOf(const Puzzle& puzzle);
// The other way: a puzzle of the shapes as read, each piece in the colour at
// its index when `colours` has one.
Puzzle PuzzleOf(const Tpole& board, const Tfishki& pieces,
                const std::vector<Rgb>& colours);
