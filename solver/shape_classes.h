// Pieces as the complete search sees them: reduced to their cells and
// grouped into classes of interchangeable pieces, those with the same cells
// at the same board positions. Placing a class instead of a piece means no
// arrangement is ever tried twice under other names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/bits.h"
#include "solver/shapes.h"

// A piece reduced to its cells: no empty border rows, its lowest used
// column at bit 0. Anchor (r, s) puts shape row j on board row r + j,
// shifted left by s.
struct NormalShape {
  std::vector<uint32_t> rows;
  int topRow = 0;  // the piece row of shape row 0
  int lowBit = 0;  // the piece bit of shape bit 0
  int area = 0;
};

// Interchangeable pieces: the same shape at the same board anchors.
struct ShapeClass {
  NormalShape shape;
  std::vector<uint32_t> anchors;  // per board row: anchor shifts that fit
  std::vector<int> members;       // piece indices, tray order
  std::vector<uint8_t> cellRow;   // the shape's cells, row by row
  std::vector<uint8_t> cellBit;
};

// A placed copy of a class: the class and the board anchor.
struct PlacedCopy {
  int klass = 0;
  int row = 0;
  int shift = 0;
};

// How a stretch of one of the complete searches ended: with a packing,
// with every option tried (there is none), or paused with its work for the
// stretch spent, to go on from there.
enum class RunEnd { Found, Exhausted, Paused };

// True when the shape's cells hang together side by side.
bool ShapeIsConnected(const NormalShape& shape);

// True when the shape at anchor (row, shift) stays on the board's rows and
// in the 32-bit word and meets no set bit of `taken`.
bool ShapeFitsAt(const NormalShape& shape, const std::vector<uint32_t>& taken,
                 int row, int shift);

// The board's rows with every cell that is not free set, bits at or above
// its columns included.
std::vector<uint32_t> TakenCells(const Tpole& board);

// The pieces with cells, grouped; each class lists its members in tray
// order. A listed placement that leaves the board or covers a cell that is
// not free is dropped.
std::vector<ShapeClass> GroupPieces(const Tfishki& pieces,
                                    const std::vector<uint32_t>& taken);

// The order in which a cell's options are tried: larger shapes first (on
// generated puzzles random orders are many times slower). Run 0 keeps the
// classes' own order among equal areas; run n > 0 shuffles them, the same
// way in every build.
void OrderClasses(const std::vector<ShapeClass>& classes, int64_t run,
                  std::vector<int>& order);

// The index in the piece's own placement list of the placement with this
// anchor of its normal shape.
int PlacementIndex(const elem& piece, const NormalShape& shape, int row,
                   int shift);
