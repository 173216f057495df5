#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "puzzles/generator.h"
#include "puzzles/palette.h"

namespace {

struct Cell {
  int row;
  int col;
  friend bool operator==(const Cell&, const Cell&) = default;
};

std::vector<Cell> CellsOf(const PuzzlePiece& piece) {
  std::vector<Cell> cells;
  for (size_t r = 0; r < piece.rows.size(); ++r) {
    for (size_t c = 0; c < piece.rows[r].size(); ++c) {
      if (piece.rows[r][c] == 'X') {
        cells.push_back({static_cast<int>(r), static_cast<int>(c)});
      }
    }
  }
  return cells;
}

bool Connected(const std::vector<Cell>& cells) {
  std::vector<Cell> reached{cells.front()};
  for (size_t i = 0; i < reached.size(); ++i) {
    for (const Cell& other : cells) {
      const int distance = std::abs(other.row - reached[i].row) +
                           std::abs(other.col - reached[i].col);
      if (distance == 1 &&
          std::find(reached.begin(), reached.end(), other) == reached.end()) {
        reached.push_back(other);
      }
    }
  }
  return reached.size() == cells.size();
}

bool Trimmed(const PuzzlePiece& piece) {
  const auto& rows = piece.rows;
  auto rowHas = [](const std::string& row) {
    return row.find('X') != std::string::npos;
  };
  auto colHas = [&rows](size_t c) {
    return std::any_of(rows.begin(), rows.end(),
                       [c](const std::string& row) { return row[c] == 'X'; });
  };
  return rowHas(rows.front()) && rowHas(rows.back()) && colHas(0) &&
         colHas(rows.front().size() - 1);
}

int FreeCells(const Puzzle& puzzle) {
  int count = 0;
  for (const std::string& row : puzzle.board) {
    count += static_cast<int>(std::count(row.begin(), row.end(), '.'));
  }
  return count;
}

bool PieceCellsMatchFreeCellsMinusSpare(const Puzzle& puzzle, int spare) {
  int pieceCells = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) {
    pieceCells += static_cast<int>(CellsOf(piece).size());
  }
  return pieceCells == FreeCells(puzzle) - spare;
}

int ColourDistance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                   std::abs(a.blue - b.blue)});
}

struct Shape {
  int width;
  int height;
  double blocked;
  int spare;
};

TEST(Generator, PiecesAreConnectedTrimmedAndOfThreeToSixCells) {
  const std::vector<Shape> shapes = {
      {10, 6, 0.0, 0}, {5, 5, 0.0, 1}, {12, 8, 0.15, 0}, {32, 20, 0.1, 3},
      {3, 1, 0.0, 0},  {7, 9, 0.3, 2}, {1, 12, 0.0, 0}};
  for (const Shape& shape : shapes) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      GeneratorSettings settings{shape.width,   shape.height, seed,
                                 shape.blocked, shape.spare,  true};
      const Puzzle puzzle = GeneratePuzzle(settings);
      const std::string label = std::to_string(shape.width) + "x" +
                                std::to_string(shape.height) + " seed " +
                                std::to_string(seed);
      ASSERT_EQ(puzzle.board.size(), static_cast<size_t>(shape.height))
          << label;
      for (const std::string& row : puzzle.board) {
        ASSERT_EQ(row.size(), static_cast<size_t>(shape.width)) << label;
      }
      for (const PuzzlePiece& piece : puzzle.pieces) {
        const std::vector<Cell> cells = CellsOf(piece);
        EXPECT_GE(cells.size(), 3u) << label;
        EXPECT_LE(cells.size(), 6u) << label;
        EXPECT_TRUE(Connected(cells)) << label;
        EXPECT_TRUE(Trimmed(piece)) << label;
      }
      EXPECT_TRUE(PieceCellsMatchFreeCellsMinusSpare(puzzle, shape.spare))
          << label;
    }
  }
}

struct SizeRange {
  int smallest;
  int largest;
};

void PrintTo(const SizeRange& range, std::ostream* out) {
  *out << range.smallest << "-" << range.largest << " cells";
}

class GeneratorPieceSizes : public testing::TestWithParam<SizeRange> {};

// Up to 6 cells every piece is listed, beyond they are sampled: both must
// keep to the range and still tile the board (with holes and spare cells).
TEST_P(GeneratorPieceSizes, PiecesKeepToTheRangeAndTileTheBoard) {
  const SizeRange range = GetParam();
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    GeneratorSettings settings{20, 20, seed, 0.05, 3, false};
    settings.smallestPiece = range.smallest;
    settings.largestPiece = range.largest;
    const Puzzle puzzle = GeneratePuzzle(settings);
    ASSERT_FALSE(puzzle.pieces.empty());
    for (const PuzzlePiece& piece : puzzle.pieces) {
      const std::vector<Cell> cells = CellsOf(piece);
      EXPECT_GE(cells.size(), static_cast<size_t>(range.smallest));
      EXPECT_LE(cells.size(), static_cast<size_t>(range.largest));
      EXPECT_TRUE(Connected(cells));
      EXPECT_TRUE(Trimmed(piece));
    }
    EXPECT_TRUE(PieceCellsMatchFreeCellsMinusSpare(puzzle, 3)) << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, GeneratorPieceSizes,
                         testing::Values(SizeRange{1, 3}, SizeRange{4, 5},
                                         SizeRange{5, 8}, SizeRange{6, 10},
                                         SizeRange{7, 9}),
                         [](const testing::TestParamInfo<SizeRange>& info) {
                           return "cells_" +
                                  std::to_string(info.param.smallest) + "_to_" +
                                  std::to_string(info.param.largest);
                         });

// Puts the pieces back where the generator cut them: a search over the
// free cells in row-major order that must cover all but `spare` cells.
bool Cover(std::vector<std::string>& board, const Puzzle& puzzle,
           std::vector<bool>& used, int spareLeft) {
  int firstRow = -1, firstCol = -1;
  for (size_t r = 0; r < board.size() && firstRow < 0; ++r) {
    const size_t c = board[r].find('.');
    if (c != std::string::npos) {
      firstRow = static_cast<int>(r);
      firstCol = static_cast<int>(c);
    }
  }
  if (firstRow < 0) return true;
  for (size_t i = 0; i < puzzle.pieces.size(); ++i) {
    if (used[i]) continue;
    const std::vector<Cell> cells = CellsOf(puzzle.pieces[i]);
    // The first cell in row-major order of the piece goes on the first free
    // board cell.
    const int dr = firstRow - cells.front().row;
    const int dc = firstCol - cells.front().col;
    bool fits = true;
    for (const Cell& cell : cells) {
      const int r = cell.row + dr, c = cell.col + dc;
      if (r < 0 || c < 0 || r >= static_cast<int>(board.size()) ||
          c >= static_cast<int>(board[0].size()) ||
          board[static_cast<size_t>(r)][static_cast<size_t>(c)] != '.') {
        fits = false;
        break;
      }
    }
    if (!fits) continue;
    for (const Cell& cell : cells) {
      board[static_cast<size_t>(cell.row + dr)]
           [static_cast<size_t>(cell.col + dc)] = 'P';
    }
    used[i] = true;
    if (Cover(board, puzzle, used, spareLeft)) return true;
    used[i] = false;
    for (const Cell& cell : cells) {
      board[static_cast<size_t>(cell.row + dr)]
           [static_cast<size_t>(cell.col + dc)] = '.';
    }
  }
  if (spareLeft == 0) return false;
  board[static_cast<size_t>(firstRow)][static_cast<size_t>(firstCol)] = 's';
  const bool covered = Cover(board, puzzle, used, spareLeft - 1);
  board[static_cast<size_t>(firstRow)][static_cast<size_t>(firstCol)] = '.';
  return covered;
}

TEST(Generator, PiecesExactlyTileTheFreeCellsMinusSpare) {
  const std::vector<Shape> shapes = {
      {6, 4, 0.0, 0}, {5, 4, 0.2, 0}, {6, 5, 0.1, 2}, {4, 4, 0.0, 1}};
  for (const Shape& shape : shapes) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      const Puzzle puzzle = GeneratePuzzle(
          {shape.width, shape.height, seed, shape.blocked, shape.spare, true});
      std::vector<std::string> board = puzzle.board;
      std::vector<bool> used(puzzle.pieces.size(), false);
      EXPECT_TRUE(Cover(board, puzzle, used, shape.spare))
          << shape.width << "x" << shape.height << " seed " << seed;
      EXPECT_TRUE(
          std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
    }
  }
}

TEST(Generator, BlockedCellsKeepEveryBorderLineAndTheRequestedCount) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    const Puzzle puzzle = GeneratePuzzle({12, 8, seed, 0.2, 0, true});
    int blocked = 0;
    for (const std::string& row : puzzle.board) {
      blocked += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    }
    EXPECT_EQ(blocked, 19) << "seed " << seed;  // 0.2 of 96, rounded
    EXPECT_NE(puzzle.board.front().find('.'), std::string::npos);
    EXPECT_NE(puzzle.board.back().find('.'), std::string::npos);
    bool left = false, right = false;
    for (const std::string& row : puzzle.board) {
      left = left || row.front() == '.';
      right = right || row.back() == '.';
    }
    EXPECT_TRUE(left && right) << "seed " << seed;
  }
}

TEST(Generator, ColoursAreDistinctVisibleAndApart) {
  const Puzzle puzzle = GeneratePuzzle({32, 20, 9, 0.05, 0, true});
  ASSERT_GT(puzzle.pieces.size(), 100u);
  for (size_t i = 0; i < puzzle.pieces.size(); ++i) {
    const PuzzlePiece& piece = puzzle.pieces[i];
    ASSERT_TRUE(piece.hasColour);
    const Rgb& c = piece.colour;
    EXPECT_TRUE(c.red <= 210 || c.green <= 210 || c.blue <= 210);
    EXPECT_NE(c, (Rgb{0, 0, 0}));
    EXPECT_GE(ColourDistance(c, kAppBackground), 24);
    for (size_t j = 0; j < i; ++j) {
      EXPECT_GE(ColourDistance(c, puzzle.pieces[j].colour), 30)
          << "pieces " << j << " and " << i;
    }
  }
}

TEST(Generator, WithoutColoursPiecesCarryNone) {
  const Puzzle puzzle = GeneratePuzzle({8, 5, 3, 0.0, 0, false});
  for (const PuzzlePiece& piece : puzzle.pieces) {
    EXPECT_FALSE(piece.hasColour);
  }
  // A style that repeats a palette colours the pieces itself: the file
  // carries no colours of its own that would not be shown.
  GeneratorSettings settings{.width = 8, .height = 5, .seed = 3};
  settings.style.paletteSize = 4;
  const Puzzle repeating = GeneratePuzzle(settings);
  EXPECT_EQ(repeating.style.paletteSize, 4);
  for (const PuzzlePiece& piece : repeating.pieces) {
    EXPECT_FALSE(piece.hasColour);
  }
}

TEST(Generator, SameSeedSamePuzzleOtherSeedAnother) {
  const GeneratorSettings settings{14, 9, 42, 0.1, 2, true};
  const Puzzle first = GeneratePuzzle(settings);
  EXPECT_EQ(GeneratePuzzle(settings), first);
  GeneratorSettings other = settings;
  other.seed = 43;
  EXPECT_NE(GeneratePuzzle(other), first);
}

TEST(Generator, TooSmallBoardsGiveNoPiecesButStayValid) {
  const Puzzle puzzle = GeneratePuzzle({2, 1, 1, 0.0, 0, true});
  EXPECT_EQ(puzzle.board, (std::vector<std::string>{".."}));
  EXPECT_TRUE(puzzle.pieces.empty());
}

TEST(Palette, ShownColoursFillMissingOnesWithUnusedColours) {
  Puzzle puzzle;
  puzzle.board = {"...."};
  const std::vector<Rgb> own = DistinctColours(3, 7);
  puzzle.pieces = {{{"X"}, true, own[0]},
                   {{"X"}, false, {}},
                   {{"X"}, true, own[1]},
                   {{"X"}, false, {}}};
  const std::vector<Rgb> shown = ShownColours(puzzle);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], own[0]);
  EXPECT_EQ(shown[2], own[1]);
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(shown[i], shown[j]);
  }
}

}  // namespace
