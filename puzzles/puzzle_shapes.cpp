#include "puzzles/puzzle_shapes.h"

#include <cstddef>

#include "solver/bits.h"

namespace {

// One mask as a row of `setChar` where its bit is set, `clearChar` elsewhere.
std::string RowText(int32_t mask, int cols, char setChar, char clearChar) {
  std::string row(static_cast<size_t>(cols), clearChar);
  for (int k = 0; k < cols; ++k)
    if (ColumnBit(mask, cols, k)) row[static_cast<size_t>(k)] = setChar;
  return row;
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
    result.masks.push_back(static_cast<int32_t>(RowMask(row, '#')));
  }
  return result;
}

elem PieceOf(const PuzzlePiece& piece) {
  elem result;
  result.rows = static_cast<uint8_t>(piece.rows.size());
  result.cols = static_cast<uint8_t>(Width(piece.rows));
  for (const std::string& row : piece.rows) {
    result.masks.push_back(static_cast<int32_t>(RowMask(row, 'X')));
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

Puzzle PuzzleOf(const Tpole& board, const Tfishki& pieces,
                const std::vector<Rgb>& colours) {
  Puzzle puzzle;
  for (int32_t mask : board.masks)
    puzzle.board.push_back(RowText(mask, board.cols, '#', '.'));
  for (size_t i = 0; i < pieces.size(); ++i) {
    PuzzlePiece piece;
    for (int32_t mask : pieces[i].masks)
      piece.rows.push_back(RowText(mask, pieces[i].cols, 'X', '.'));
    piece.hasColour = i < colours.size();
    if (piece.hasColour) piece.colour = colours[i];
    puzzle.pieces.push_back(piece);
  }
  return puzzle;
}
