#include "solver/shapes.h"

#include <cstddef>

#include "solver/bits.h"

Tpole board;
Tfishki pieces;

namespace {

bool FitsAt(const Tpole& board, const elem& piece, unsigned shift,
            unsigned row) {
  const int32_t* boardRow = board.masks.data() + row;
  for (size_t a = 0; a < piece.masks.size(); ++a) {
    if ((ShiftedRow(piece.masks[a], shift) &
         static_cast<uint32_t>(boardRow[a])) != 0) {
      return false;
    }
  }
  return true;
}

void AppendPlacements(const Tpole& board, elem& piece) {
  if (!PieceWithinLimits(piece)) return;
  const int dc = int{board.cols} - int{piece.cols};
  const int dr = int{board.rows} - int{piece.rows};
  if (dc < 0 || dr < 0) return;
  for (int shift = 0; shift <= dc; ++shift) {
    for (int row = 0; row <= dr; ++row) {
      if (FitsAt(board, piece, shift, row)) {
        piece.placements.push_back(
            {static_cast<uint8_t>(shift), static_cast<uint8_t>(row)});
      }
    }
  }
}

}  // namespace

bool BoardWithinLimits(const Tpole& board) {
  return board.cols <= kMaxShapeCols && board.masks.size() == board.rows;
}

bool PieceWithinLimits(const elem& piece) {
  if (piece.cols < 1 || piece.cols > kMaxShapeCols || piece.rows < 1 ||
      piece.masks.size() != piece.rows) {
    return false;
  }
  const uint32_t outside = ~ColumnsMask(piece.cols);
  for (int32_t mask : piece.masks) {
    if ((static_cast<uint32_t>(mask) & outside) != 0) return false;
  }
  return piece.masks[0] != 0;
}

int64_t FreeCellCount(const Tpole& board) {
  const uint32_t inside = ColumnsMask(board.cols);
  int64_t taken = 0;
  for (int32_t mask : board.masks) {
    taken += BitCount(static_cast<uint32_t>(mask) & inside);
  }
  return int64_t{board.cols} * static_cast<int64_t>(board.masks.size()) - taken;
}

int64_t CellCount(const elem& piece) {
  int64_t cells = 0;
  for (int32_t mask : piece.masks) {
    cells += BitCount(static_cast<uint32_t>(mask));
  }
  return cells;
}

void EnumeratePlacements(const Tpole& board, Tfishki& pieces) {
  if (!BoardWithinLimits(board)) return;
  for (elem& piece : pieces) AppendPlacements(board, piece);
}
