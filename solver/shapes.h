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

// The bit of column `col` in a row mask of a shape `cols` columns wide.
constexpr bool ColumnBit(int32_t mask, int cols, int col) {
  return (static_cast<uint32_t>(mask) >> (cols - 1 - col)) & 1;
}

// True when the board fits the mask model: at most 32 columns and one mask
// per row (so at most 255 rows). Bits at or above `cols` are ignored.
bool BoardWithinLimits(const Tpole& board);

// True when the piece fits the mask model: 1 to 32 columns, one mask per
// row (1 to 255 rows), no cell at or above bit `cols`, and a cell in its
// first row (dragging takes hold of the piece there).
bool PieceWithinLimits(const elem& piece);

// The number of free cells of the board (clear bits below `cols`).
int64_t FreeCellCount(const Tpole& board);

// The number of cells of the piece.
int64_t CellCount(const elem& piece);

// Appends to each piece's placements every (shift, row) at which it fits the
// board: shift outer (right edge first), row inner (top first).
// A board or piece outside the limits above gets nothing appended, so no
// mask is read past its end and no shift reaches 32.
void EnumeratePlacements(const Tpole& board, Tfishki& pieces);
