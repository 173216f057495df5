#include "puzzles/puzzle_shapes.h"

#include <cstddef>

namespace {

// One row of '.'/'#' or 'X'/'.' as a mask: column k is bit (cols - 1 - k).
int32_t RowMask(const std::string& row, char setChar) {
  uint32_t mask = 0;
  const size_t cols = row.size();
  for (size_t k = 0; k < cols; ++k) {
    if (row[k] == setChar) mask |= uint32_t{1} << (cols - 1 - k);
  }
  return static_cast<int32_t>(mask);
}

size_t Width(const std::vector<std::string>& rows) {
  return rows.empty() ? 0 : rows.front().size();
}

}  // namespace

Tpole BoardOf(const Puzzle& puzzle) {
  Tpole result;
  result.rows = static_cast<uint8_t>(puzzle.board.size());
  result.cols = static_cast<uint8_t>(Width(puzzle.board));
  for (const std::string& row : puzzle.board) {
    result.masks.push_back(RowMask(row, '#'));
  }
  return result;
}

elem PieceOf(const PuzzlePiece& piece) {
  elem result;
  result.rows = static_cast<uint8_t>(piece.rows.size());
  result.cols = static_cast<uint8_t>(Width(piece.rows));
  for (const std::string& row : piece.rows) {
    result.masks.push_back(RowMask(row, 'X'));
  }
  return result;
}

Tfishki PiecesOf(const Puzzle& puzzle) {
  Tfishki result;
  result.reserve(puzzle.pieces.size());
  for (const PuzzlePiece& piece : puzzle.pieces) {
    result.push_back(PieceOf(piece));
  }
  return result;
}
