// Board and piece shapes as one 32-bit mask per row, and the list of every
// position at which each piece fits the board on its own.
//
// Column k of a shape of `cols` columns is bit (cols - 1 - k): the left-most
// column is the highest used bit. Row 0 is the top. Shifts are logical, so
// bit 31 is an ordinary cell.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kMaxShapeCols = 32;
constexpr int kMaxShapeRows = 255;

// A board: a SET bit is a cell that is NOT free.
struct Tpole {
  uint8_t rows = 0;
  uint8_t cols = 0;
  std::vector<int32_t> masks;
};

// One position of a piece: its masks shifted left by `shift` lie on board
// rows `row`, `row` + 1, ...
struct Tplace {
  uint8_t shift = 0;
  uint8_t row = 0;
};

// A piece: a SET bit is a cell of the piece.
struct elem {
  uint8_t rows = 0;
  uint8_t cols = 0;
  std::vector<int32_t> masks;
  std::vector<Tplace> placements;
};

// The pieces in tray order; the index is a piece's identity.
using Tfishki = std::vector<elem>;

extern Tpole board;
extern Tfishki pieces;

constexpr uint32_t ShiftedRow(int32_t mask, unsigned shift) {
  return static_cast<uint32_t>(mask) << shift;
}

// Appends to each piece's placements every (shift, row) at which it fits the
// board: shift outer (right edge first), row inner (top first).
void EnumeratePlacements(const Tpole& board, Tfishki& pieces);
