// Shapes written as text, and the check that a reported packing is one, for
// the solver's test suites.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "solver/search.h"
#include "solver/shapes.h"

// Outcomes by name in failure messages (found by argument lookup, so beside
// the enumerations' own namespace).
inline void PrintTo(PackingOutcome outcome, std::ostream* out) {
  constexpr const char* kNames[] = {"Found", "NoPacking", "OutOfLimits"};
  *out << kNames[static_cast<int>(outcome)];
}
inline void PrintTo(PrescribedStop stop, std::ostream* out) {
  constexpr const char* kNames[] = {"Found", "NoPacking", "OutOfLimits",
                                    "BudgetSpent"};
  *out << kNames[static_cast<int>(stop)];
}

// One row mask from text: bit set where the character is `set`.
inline int32_t RowMaskFrom(const std::string& row, char set) {
  uint32_t mask = 0;
  for (char cell : row) mask = (mask << 1) | (cell == set ? 1u : 0u);
  return static_cast<int32_t>(mask);
}

// '#' a cell that is not free, anything else a free cell; column 0 is the left.
inline Tpole BoardFrom(const std::vector<std::string>& rows) {
  Tpole board;
  board.rows = static_cast<uint8_t>(rows.size());
  board.cols = static_cast<uint8_t>(rows.empty() ? 0 : rows[0].size());
  for (const std::string& row : rows)
    board.masks.push_back(RowMaskFrom(row, '#'));
  return board;
}

// 'X' a cell of the piece, '.' none; rows and columns kept as written.
inline elem PieceFrom(const std::vector<std::string>& rows) {
  elem piece;
  piece.rows = static_cast<uint8_t>(rows.size());
  piece.cols = static_cast<uint8_t>(rows.empty() ? 0 : rows[0].size());
  for (const std::string& row : rows)
    piece.masks.push_back(RowMaskFrom(row, 'X'));
  return piece;
}

struct ShapePuzzle {
  Tpole board;
  Tfishki pieces;
};

// A board and pieces written as text (BoardFrom, PieceFrom), enumerated.
inline ShapePuzzle ShapePuzzleFrom(
    const std::vector<std::string>& board,
    const std::vector<std::vector<std::string>>& pieces) {
  ShapePuzzle puzzle;
  puzzle.board = BoardFrom(board);
  for (const std::vector<std::string>& rows : pieces)
    puzzle.pieces.push_back(PieceFrom(rows));
  EnumeratePlacements(puzzle.board, puzzle.pieces);
  return puzzle;
}

// A solved layout: one letter per piece, '#' not free, '.' a spare cell.
// The pieces are cut out of it in the order of `order`, and enumerated.
inline ShapePuzzle ShapePuzzleFromLayout(const std::vector<std::string>& layout,
                                         const std::string& order) {
  ShapePuzzle puzzle;
  puzzle.board = BoardFrom(layout);
  for (char letter : order) {
    int top = 255, bottom = -1, left = 255, right = -1;
    for (int r = 0; r < static_cast<int>(layout.size()); ++r) {
      for (int c = 0; c < static_cast<int>(layout[r].size()); ++c) {
        if (layout[r][c] != letter) continue;
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
      std::string row;
      for (int c = left; c <= right; ++c)
        row += layout[r][c] == letter ? 'X' : '.';
      rows.push_back(row);
    }
    puzzle.pieces.push_back(PieceFrom(rows));
  }
  EnumeratePlacements(puzzle.board, puzzle.pieces);
  return puzzle;
}

// Every level indexes a listed placement of its own piece, every piece lies
// on the board, and no two pieces (nor a piece and a cell that is not free)
// share a cell.
inline void ExpectValidPacking(const Tpole& board, const Tfishki& shapes) {
  ASSERT_EQ(searchStack.size(), shapes.size());
  std::vector<uint32_t> taken(board.masks.begin(), board.masks.end());
  const uint32_t outside =
      board.cols >= 32 ? 0u : ~((uint32_t{1} << board.cols) - 1);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const elem& piece = shapes[i];
    ASSERT_LT(searchStack[i].current, piece.placements.size()) << "piece " << i;
    EXPECT_EQ(searchStack[i].last, piece.placements.size() - 1);
    const Tplace place = piece.placements[searchStack[i].current];
    ASSERT_LE(place.row + piece.rows, board.rows);
    ASSERT_LE(place.shift + piece.cols, board.cols);
    for (size_t a = 0; a < piece.masks.size(); ++a) {
      const uint32_t cells = ShiftedRow(piece.masks[a], place.shift);
      EXPECT_EQ(cells & (taken[place.row + a] | outside), 0u)
          << "piece " << i << " overlaps in board row " << place.row + a;
      taken[place.row + a] |= cells;
    }
  }
}

inline void ExpectValidPacking(const ShapePuzzle& puzzle) {
  ExpectValidPacking(puzzle.board, puzzle.pieces);
}
