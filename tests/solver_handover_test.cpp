// The prescribed search handing over to the complete search when its pass
// budget runs out: whatever the budget, a packing is found and valid, or its
// absence is proved, and stepCount counts the budget spent before.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "solver/search.h"
#include "solver/shapes.h"

// Outcomes by name in failure messages (found by argument lookup, so here
// beside the enumerations' own namespace).
void PrintTo(PackingOutcome outcome, std::ostream* out) {
  constexpr const char* kNames[] = {"Found", "NoPacking", "OutOfLimits"};
  *out << kNames[static_cast<int>(outcome)];
}
void PrintTo(PrescribedStop stop, std::ostream* out) {
  constexpr const char* kNames[] = {"Found", "NoPacking", "OutOfLimits",
                                    "BudgetSpent"};
  *out << kNames[static_cast<int>(stop)];
}

namespace {

struct Puzzle {
  Tpole board;
  Tfishki pieces;
};

// One letter per piece, '#' a cell that is not free, '.' a free cell left
// over; `order` lists the letters in tray order.
Puzzle PuzzleFromLayout(const std::vector<std::string>& layout,
                        const std::string& order) {
  Puzzle puzzle;
  puzzle.board.rows = static_cast<uint8_t>(layout.size());
  puzzle.board.cols = static_cast<uint8_t>(layout[0].size());
  for (const std::string& row : layout) {
    uint32_t mask = 0;
    for (char cell : row) mask = (mask << 1) | (cell == '#' ? 1u : 0u);
    puzzle.board.masks.push_back(static_cast<int32_t>(mask));
  }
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
    elem piece;
    piece.rows = static_cast<uint8_t>(bottom - top + 1);
    piece.cols = static_cast<uint8_t>(right - left + 1);
    for (int r = top; r <= bottom; ++r) {
      uint32_t mask = 0;
      for (int c = left; c <= right; ++c) {
        mask = (mask << 1) | (layout[r][c] == letter ? 1u : 0u);
      }
      piece.masks.push_back(static_cast<int32_t>(mask));
    }
    puzzle.pieces.push_back(piece);
  }
  EnumeratePlacements(puzzle.board, puzzle.pieces);
  return puzzle;
}

void ExpectValidPacking(const Puzzle& puzzle) {
  ASSERT_EQ(searchStack.size(), puzzle.pieces.size());
  std::vector<uint32_t> taken(puzzle.board.masks.begin(),
                              puzzle.board.masks.end());
  for (size_t i = 0; i < puzzle.pieces.size(); ++i) {
    const elem& piece = puzzle.pieces[i];
    ASSERT_LT(searchStack[i].current, piece.placements.size()) << "piece " << i;
    const Tplace place = piece.placements[searchStack[i].current];
    for (size_t a = 0; a < piece.masks.size(); ++a) {
      const uint32_t cells = ShiftedRow(piece.masks[a], place.shift);
      EXPECT_EQ(cells & taken[place.row + a], 0u)
          << "piece " << i << " overlaps in board row " << place.row + a;
      taken[place.row + a] |= cells;
    }
  }
}

struct HandoverCase {
  const char* name;
  std::vector<std::string> layout;
  std::string order;
  int64_t budget;
};

class HandoverTest : public testing::TestWithParam<HandoverCase> {
 protected:
  void TearDown() override {
    searchStack.clear();
    stepCount = 1;
  }
};

TEST_P(HandoverTest, FindsAValidPackingPastTheBudget) {
  const HandoverCase& c = GetParam();
  const Puzzle puzzle = PuzzleFromLayout(c.layout, c.order);
  // The prescribed search alone needs more passes than the budget.
  ASSERT_EQ(RunPrescribedSearch(puzzle.board, puzzle.pieces, c.budget),
            PrescribedStop::BudgetSpent);

  ASSERT_EQ(SolvePackingWithBudget(puzzle.board, puzzle.pieces, c.budget),
            PackingOutcome::Found);
  ExpectValidPacking(puzzle);
  EXPECT_GT(stepCount, c.budget);
}

const std::vector<std::string> kWorkedExample = {"#AB", "AAB"};
const std::vector<std::string> kThreeLevels = {"HHL", "SLL"};
// Eight pieces on 5 x 6: the prescribed search needs 97276 passes in this
// tray order, 157692 reversed.
const std::vector<std::string> kEightPieces = {"AABBCC", "ADBBCE", "ADDFEE",
                                               "GGDFFE", "GGHHHE"};
// Ten pieces on 6 x 6: over 14 million passes in reverse order.
const std::vector<std::string> kTenPieces = {"AAABBC", "ADDBCC", "EEDBFC",
                                             "EGDFFH", "GGGFHH", "IIIJJH"};
// With a hole and a spare cell.
const std::vector<std::string> kHolesAndSpare = {"AAB#C", "ADBBC", "DDD.C",
                                                 "EEEE#"};
// F lies in two parts, touching only at a corner: the masks allow it.
const std::vector<std::string> kTwoPartPiece = {"AABBCC", "ADBBCE", "ADDFEE",
                                                "GGDFFE", "GGHHHF"};

void PrintTo(const HandoverCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Puzzles, HandoverTest,
    testing::Values(
        HandoverCase{"WorkedExampleNoBudget", kWorkedExample, "AB", 0},
        HandoverCase{"WorkedExampleBudgetOfThree", kWorkedExample, "AB", 3},
        HandoverCase{"WorkedExampleOnePassShort", kWorkedExample, "AB", 5},
        HandoverCase{"ThreeLevels", kThreeLevels, "SLH", 10},
        HandoverCase{"EightPiecesSmallBudget", kEightPieces, "ABCDEFGH", 1000},
        HandoverCase{"EightPiecesLargeBudget", kEightPieces, "ABCDEFGH", 90000},
        HandoverCase{"EightPiecesReversed", kEightPieces, "HGFEDCBA", 500},
        HandoverCase{"TenPiecesReversed", kTenPieces, "JIHGFEDCBA", 100000},
        HandoverCase{"HolesAndSpareCell", kHolesAndSpare, "EDCBA", 20},
        HandoverCase{"PieceInTwoParts", kTwoPartPiece, "ABCDEFGH", 1000}),
    [](const testing::TestParamInfo<HandoverCase>& info) {
      return std::string(info.param.name);
    });

// Boards as rows of '.' and '#', pieces as rows of 'X' and '.'.
struct UnsolvableCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::vector<std::string>> pieces;
  int64_t budget;
};

class UnsolvableHandoverTest : public testing::TestWithParam<UnsolvableCase> {
 protected:
  void TearDown() override {
    searchStack.clear();
    stepCount = 1;
  }
};

Tpole BoardFrom(const std::vector<std::string>& rows) {
  std::vector<std::string> layout = rows;
  return PuzzleFromLayout(layout, "").board;
}

elem PieceFrom(const std::vector<std::string>& rows) {
  return PuzzleFromLayout(rows, "X").pieces[0];
}

void PrintTo(const UnsolvableCase& c, std::ostream* out) { *out << c.name; }

TEST_P(UnsolvableHandoverTest, ProvesThereIsNoPacking) {
  const UnsolvableCase& c = GetParam();
  const Tpole board = BoardFrom(c.board);
  Tfishki shapes;
  for (const auto& rows : c.pieces) shapes.push_back(PieceFrom(rows));
  EnumeratePlacements(board, shapes);
  ASSERT_EQ(RunPrescribedSearch(board, shapes, c.budget),
            PrescribedStop::BudgetSpent);

  EXPECT_EQ(SolvePackingWithBudget(board, shapes, c.budget),
            PackingOutcome::NoPacking);
  EXPECT_GT(stepCount, c.budget);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, UnsolvableHandoverTest,
    testing::Values(UnsolvableCase{"TwoDiagonals",
                                   {"..", ".."},
                                   {{"X.", ".X"}, {"X.", ".X"}},
                                   2},
                    UnsolvableCase{"TwoUprightsAndALyingDomino",
                                   {"...", "..."},
                                   {{"X", "X"}, {"X", "X"}, {"XX"}},
                                   10},
                    // The square leaves one row with a run of three free cells;
                    // the T and the bar each need one.
                    UnsolvableCase{"SquareAndTOnFourByThree",
                                   {"....", "....", "...."},
                                   {{"XXX", ".X."}, {"XX", "XX"}, {"XXX"}},
                                   3}),
    [](const testing::TestParamInfo<UnsolvableCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
