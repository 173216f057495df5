// The complete search on its own: every packing it reports is valid and
// indexes each piece's own placement list, it proves the absence of a
// packing where there is none, and it agrees with the exhaustive prescribed
// search on many small random puzzles.

#include "solver/complete_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "practice/generator.h"
#include "practice/puzzle.h"
#include "solver/search.h"
#include "solver/shapes.h"
#include "tests/solver_test_support.h"

namespace {

using Problem = ShapePuzzle;

Problem Enumerated(Tpole board, Tfishki pieces) {
  EnumeratePlacements(board, pieces);
  return {std::move(board), std::move(pieces)};
}

// The prescribed search as it leaves the stack before handing over: one
// level per piece, every current 0.
void PrepareStack(const Problem& problem) {
  searchStack.assign(problem.pieces.size(), Tcomb{});
  for (size_t i = 0; i < problem.pieces.size(); ++i) {
    searchStack[i].last =
        static_cast<uint16_t>(problem.pieces[i].placements.size() - 1);
  }
  stepCount = 1;
}

PackingOutcome Solve(const Problem& problem) {
  PrepareStack(problem);
  return CompleteSearch(problem.board, problem.pieces);
}

class CompleteSearchTest : public testing::Test {
 protected:
  void TearDown() override {
    searchStack.clear();
    stepCount = 1;
  }
};

struct LayoutCase {
  const char* name;
  std::vector<std::string> layout;
  std::string order;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class SolvableLayoutTest : public CompleteSearchTest,
                           public testing::WithParamInterface<LayoutCase> {};

TEST_P(SolvableLayoutTest, FindsAValidPacking) {
  const Problem problem =
      ShapePuzzleFromLayout(GetParam().layout, GetParam().order);
  ASSERT_EQ(Solve(problem), PackingOutcome::Found);
  ExpectValidPacking(problem);
  EXPECT_GT(stepCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SolvableLayoutTest,
    testing::Values(
        LayoutCase{"WorkedExample", {"#AB", "AAB"}, "AB"},
        LayoutCase{"SinglePiece", {"AA", "A."}, "A"},
        // Eight identical dominoes: one class of eight copies.
        LayoutCase{
            "IdenticalDominoes", {"AABB", "CCDD", "EEFF", "GGHH"}, "ABCDEFGH"},
        // Identical pieces among distinct ones, in a scattered tray order.
        LayoutCase{"RepeatedShapesMixed",
                   {"AABBCC", "ADBBCE", "ADDFEE", "GGDFFE", "GGHHHE"},
                   "HGBFEDCA"},
        LayoutCase{"HolesAndSpareCells",
                   {"AAB#C", "ADBBC", "DDD.C", "EEEE#"},
                   "EDCBA"},
        // Wider than tall and taller than wide: both sweep directions.
        LayoutCase{"WideBoard",
                   {"AAABBBCCCDDDEEEFFFGGGHHHIIIJJJKK",
                    "LLLLMMMMNNNNOOOOPPPPQQQQRRRRSSKK"},
                   "SRQPONMLKJIHGFEDCBA"},
        LayoutCase{"TallBoard",
                   {"AB", "AB", "AB", "CB", "CD", "CD", "EE", "FF", "FG", "FG",
                    "HG", "HH"},
                   "HGFEDCBA"},
        // A piece of two parts touching at a corner: the masks allow it.
        LayoutCase{"PieceInTwoParts",
                   {"AABBCC", "ADBBCE", "ADDFEE", "GGDFFE", "GGHHHF"},
                   "ABCDEFGH"},
        LayoutCase{"ThirtyTwoColumns",
                   {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef"},
                   "fedcbaZYXWVUTSRQPONMLKJIHGFEDCBA"}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
      return std::string(info.param.name);
    });

struct NoPackingCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::vector<std::string>> pieces;
};

void PrintTo(const NoPackingCase& c, std::ostream* out) { *out << c.name; }

class NoPackingTest : public CompleteSearchTest,
                      public testing::WithParamInterface<NoPackingCase> {};

TEST_P(NoPackingTest, ProvesThereIsNone) {
  Tfishki pieces;
  for (const auto& rows : GetParam().pieces) pieces.push_back(PieceFrom(rows));
  const Problem problem = Enumerated(BoardFrom(GetParam().board), pieces);
  EXPECT_EQ(Solve(problem), PackingOutcome::NoPacking);
}

const std::vector<std::string> kUpright = {"XXX", ".X."};

INSTANTIATE_TEST_SUITE_P(
    Puzzles, NoPackingTest,
    testing::Values(
        // The area fits, but the second T would have to stand on its head.
        NoPackingCase{"TwoUprightTees", {"....", "...."}, {kUpright, kUpright}},
        NoPackingCase{
            "MoreCellsThanFree", {"..", ".#"}, {{"XX"}, {"X"}, {"X"}}},
        NoPackingCase{"PieceFitsNowhere", {"...", "..."}, {{"XXXX"}, {"X"}}},
        // Two spare cells, yet the squares cannot both avoid the hole.
        NoPackingCase{"SpareCellsDoNotHelp",
                      {"....", ".#..", "..#.", "...."},
                      {{"XX", "XX"}, {"XX", "XX"}, {"XX", "XX"}, {"X"}}},
        // Seven cells enclosed by holes cannot take tetrominoes only.
        NoPackingCase{
            "EnclosedRegionOfWrongSize",
            {"....#...", "....#...", "....#..."},
            {{"XXXX"}, {"XXXX"}, {"XX", "XX"}, {"XX", "XX"}, {"XXXX"}}},
        NoPackingCase{"NoPieces", {".."}, {}}),
    [](const testing::TestParamInfo<NoPackingCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(CompleteSearchTest, PieceWithoutPlacementsMeansNoPacking) {
  Problem problem = Enumerated(BoardFrom({"..", ".."}), {PieceFrom({"X"})});
  problem.pieces.push_back(PieceFrom({"X"}));  // never enumerated
  EXPECT_EQ(Solve(problem), PackingOutcome::NoPacking);
}

TEST_F(CompleteSearchTest, BoardOutsideTheMaskModelIsOutOfLimits) {
  Problem problem = Enumerated(BoardFrom({"..", ".."}), {PieceFrom({"X"})});
  problem.board.masks.pop_back();  // fewer masks than rows
  EXPECT_EQ(Solve(problem), PackingOutcome::OutOfLimits);
}

// Padding rows and columns, and a list enumerated twice: the index found
// must still be one of the piece's own, and its cells the ones searched.
TEST_F(CompleteSearchTest, IndexesEachPiecesOwnListWhateverItsPadding) {
  const Tpole board = BoardFrom({"....", "....", "...."});
  Tfishki pieces = {PieceFrom({"XX..", "X...", "...."}),
                    PieceFrom({".X", "XX", ".."}), PieceFrom({"XX"}),
                    PieceFrom({".X", ".X"}), PieceFrom({"XX"})};
  EnumeratePlacements(board, pieces);
  EnumeratePlacements(board, pieces);
  const Problem problem{board, pieces};
  ASSERT_EQ(Solve(problem), PackingOutcome::Found);
  ExpectValidPacking(problem);
}

TEST_F(CompleteSearchTest, AddsItsPassesToStepCountAndRepeatsThem) {
  const Problem problem = ShapePuzzleFromLayout(
      {"AABBCC", "ADBBCE", "ADDFEE", "GGDFFE", "GGHHHE"}, "HGFEDCBA");
  PrepareStack(problem);
  stepCount = 1000;
  ASSERT_EQ(CompleteSearch(problem.board, problem.pieces),
            PackingOutcome::Found);
  const int64_t passes = stepCount - 1000;
  EXPECT_GT(passes, 0);
  const std::vector<Tcomb> first = searchStack;

  PrepareStack(problem);
  ASSERT_EQ(CompleteSearch(problem.board, problem.pieces),
            PackingOutcome::Found);
  EXPECT_EQ(stepCount, 1 + passes);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(searchStack[i].current, first[i].current) << "piece " << i;
  }
}

// A random small puzzle: a board with holes and up to five pieces of 1 to
// 4 cells, some repeated, their area at most the free cells. Small enough
// for the prescribed search to try every arrangement.
Problem RandomProblem(std::mt19937& random) {
  const int rows = 2 + static_cast<int>(random() % 3);
  const int cols = 2 + static_cast<int>(random() % 3);
  std::vector<std::string> board(rows, std::string(cols, '.'));
  int free = rows * cols;
  for (int hole = static_cast<int>(random() % 3); hole > 0; --hole) {
    char& cell = board[random() % rows][random() % cols];
    if (cell == '.') --free;
    cell = '#';
  }
  Tfishki pieces;
  int area = 0;
  for (int tries = 0; tries < 4 && pieces.size() < 5; ++tries) {
    std::vector<std::string> shape(2, std::string(3, '.'));
    for (int c = 1 + static_cast<int>(random() % 4); c > 0; --c) {
      shape[random() % 2][random() % 3] = 'X';
    }
    while (shape.back().find('X') == std::string::npos) shape.pop_back();
    if (shape[0].find('X') == std::string::npos) shape.erase(shape.begin());
    const elem piece = PieceFrom(shape);
    int cells = 0;
    for (int32_t mask : piece.masks) {
      cells += std::popcount(static_cast<uint32_t>(mask));
    }
    for (int copies = 1 + static_cast<int>(random() % 2); copies > 0;
         --copies) {
      if (area + cells > free || pieces.size() == 5) break;
      pieces.push_back(piece);
      area += cells;
    }
  }
  return Enumerated(BoardFrom(board), pieces);
}

TEST_F(CompleteSearchTest, AgreesWithTheExhaustivePrescribedSearch) {
  std::mt19937 random(20240611);
  int found = 0, none = 0;
  for (int round = 0; round < 400; ++round) {
    const Problem problem = RandomProblem(random);
    const PrescribedStop reference =
        RunPrescribedSearch(problem.board, problem.pieces, kUnlimitedPasses);
    ASSERT_NE(reference, PrescribedStop::OutOfLimits);
    const PackingOutcome outcome = Solve(problem);
    if (reference == PrescribedStop::Found) {
      ++found;
      ASSERT_EQ(outcome, PackingOutcome::Found) << "round " << round;
      ExpectValidPacking(problem);
    } else {
      ++none;
      ASSERT_EQ(outcome, PackingOutcome::NoPacking) << "round " << round;
    }
  }
  // Both answers occur often enough to mean something.
  EXPECT_GT(found, 50);
  EXPECT_GT(none, 50);
}

struct GeneratedCase {
  int width;
  int height;
  uint64_t seed;
  double blockedFraction;
  int spareCells;
};

void PrintTo(const GeneratedCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << " seed " << c.seed;
}

class GeneratedPuzzleTest : public CompleteSearchTest,
                            public testing::WithParamInterface<GeneratedCase> {
};

// Puzzles as users meet them: many pieces, holes, spare cells, shuffled
// tray order; the prescribed search would not finish these.
TEST_P(GeneratedPuzzleTest, FindsAValidPacking) {
  const GeneratedCase& c = GetParam();
  GeneratorSettings settings;
  settings.width = c.width;
  settings.height = c.height;
  settings.seed = c.seed;
  settings.blockedFraction = c.blockedFraction;
  settings.spareCells = c.spareCells;
  const Puzzle puzzle = GeneratePuzzle(settings);
  const Problem problem = Enumerated(BoardOf(puzzle), PiecesOf(puzzle));
  ASSERT_EQ(Solve(problem), PackingOutcome::Found);
  ExpectValidPacking(problem);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedPuzzleTest,
                         testing::Values(GeneratedCase{10, 6, 1, 0.0, 0},
                                         GeneratedCase{15, 8, 2, 0.0, 0},
                                         GeneratedCase{15, 8, 3, 0.1, 0},
                                         GeneratedCase{20, 12, 4, 0.0, 6},
                                         GeneratedCase{32, 20, 1, 0.0, 0},
                                         GeneratedCase{32, 20, 5, 0.1, 8},
                                         GeneratedCase{12, 40, 6, 0.05, 3}));

}  // namespace
