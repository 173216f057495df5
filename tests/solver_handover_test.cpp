// The prescribed search handing over to the complete search when its pass
// budget runs out: whatever the budget, a packing is found and valid, or its
// absence is proved, and stepCount counts the budget spent before.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "solver/complete_search.h"
#include "solver/search.h"
#include "solver/shapes.h"
#include "tests/case_names.h"
#include "tests/solver_test_support.h"

namespace {

using Puzzle = ShapePuzzle;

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
  const Puzzle puzzle = ShapePuzzleFromLayout(c.layout, c.order);
  // The prescribed search alone needs more passes than the budget.
  ASSERT_EQ(RunPrescribedSearch(puzzle.board, puzzle.pieces, c.budget),
            PrescribedStop::BudgetSpent);

  ASSERT_EQ(SolvePackingWithBudget(puzzle.board, puzzle.pieces, c.budget),
            PackingOutcome::Found);
  ExpectValidPacking(puzzle);
  EXPECT_GT(stepCount, c.budget);
}

std::vector<uint16_t> Currents() {
  std::vector<uint16_t> currents;
  for (const Tcomb& level : searchStack) currents.push_back(level.current);
  return currents;
}

// The complete search runs beside the prescribed one, yet the packing and
// the step count are those of the two one after the other, every time.
TEST_P(HandoverTest, SameOutcomeAsOneSearchAfterTheOther) {
  const HandoverCase& c = GetParam();
  const Puzzle puzzle = ShapePuzzleFromLayout(c.layout, c.order);
  ASSERT_EQ(RunPrescribedSearch(puzzle.board, puzzle.pieces, c.budget),
            PrescribedStop::BudgetSpent);
  ASSERT_EQ(RecordCompleteResult(FindPacking(puzzle.board, puzzle.pieces),
                                 puzzle.pieces),
            PackingOutcome::Found);
  const int64_t steps = stepCount;
  const std::vector<uint16_t> currents = Currents();
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(SolvePackingWithBudget(puzzle.board, puzzle.pieces, c.budget),
              PackingOutcome::Found);
    EXPECT_EQ(stepCount, steps) << "run " << run;
    EXPECT_EQ(handoverStepCount, 1 + c.budget) << "run " << run;
    EXPECT_EQ(Currents(), currents) << "run " << run;
  }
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
    NamedByPrintout{});

// Within its budget the prescribed search decides alone: the complete
// search beside it is stopped and leaves no trace.
TEST(HandoverWithinBudgetTest, PrescribedSearchAloneDecides) {
  const Puzzle puzzle = ShapePuzzleFromLayout(kEightPieces, "ABCDEFGH");
  ASSERT_EQ(RunPrescribedSearch(puzzle.board, puzzle.pieces, kUnlimitedPasses),
            PrescribedStop::Found);
  const int64_t steps = stepCount;
  const std::vector<uint16_t> currents = Currents();
  ASSERT_EQ(SolvePackingWithBudget(puzzle.board, puzzle.pieces, steps),
            PackingOutcome::Found);
  EXPECT_EQ(stepCount, steps);
  EXPECT_EQ(handoverStepCount, 0);
  EXPECT_EQ(Currents(), currents);
  searchStack.clear();
  stepCount = 1;
}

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

void PrintTo(const UnsolvableCase& c, std::ostream* out) { *out << c.name; }

TEST_P(UnsolvableHandoverTest, ProvesThereIsNoPacking) {
  const UnsolvableCase& c = GetParam();
  const ShapePuzzle puzzle = ShapePuzzleFrom(c.board, c.pieces);
  ASSERT_EQ(RunPrescribedSearch(puzzle.board, puzzle.pieces, c.budget),
            PrescribedStop::BudgetSpent);

  EXPECT_EQ(SolvePackingWithBudget(puzzle.board, puzzle.pieces, c.budget),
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
    NamedByPrintout{});

}  // namespace
