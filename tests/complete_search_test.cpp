// The complete search on its own: every packing it reports is valid and
// indexes each piece's own placement list, it proves the absence of a
// packing where there is none, and it agrees with the exhaustive prescribed
// search on many small random puzzles.

#include "solver/complete_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "puzzles/generator.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/colouring_bound.h"
#include "solver/counting_search.h"
#include "solver/search.h"
#include "solver/search_rounds.h"
#include "solver/shape_classes.h"
#include "solver/shapes.h"
#include "solver/sweep_search.h"
#include "tests/case_names.h"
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
  return RecordCompleteResult(FindPacking(problem.board, problem.pieces),
                              problem.pieces);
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
    NamedByPrintout{});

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
        NoPackingCase{"NoPieces", {".."}, {}},
        // Every straight tromino covers one cell of each column colour
        // mod 3; the missing corner leaves 23, 24 and 16 of them for 21.
        NoPackingCase{"TrominoesOnABoardLessACorner",
                      {"#.......", "........", "........", "........",
                       "........", "........", "........", "........"},
                      std::vector<std::vector<std::string>>(21, {"XXX"})},
        // Each 2x2 square covers one cell of odd row and odd column: 25 of
        // them on 11x11, for 26 squares, however many cells are spare.
        NoPackingCase{"MoreSquaresThanOddCrossings",
                      std::vector<std::string>(11, std::string(11, '.')),
                      std::vector<std::vector<std::string>>(26, {"XX", "XX"})}),
    NamedByPrintout{});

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
  ASSERT_EQ(RecordCompleteResult(FindPacking(problem.board, problem.pieces),
                                 problem.pieces),
            PackingOutcome::Found);
  const int64_t passes = stepCount - 1000;
  EXPECT_GT(passes, 0);
  const std::vector<Tcomb> first = searchStack;

  PrepareStack(problem);
  ASSERT_EQ(RecordCompleteResult(FindPacking(problem.board, problem.pieces),
                                 problem.pieces),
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

// Each of the three searches on its own, to the end.
enum class Searcher { Sweep, CountingOnFront, CountingOnWholeBoard };

void PrintTo(Searcher searcher, std::ostream* out) {
  constexpr const char* kNames[] = {"Sweep", "CountingOnFront",
                                    "CountingOnWholeBoard"};
  *out << kNames[static_cast<int>(searcher)];
}

// Found with the packing in searchStack, or NoPacking. The counting search
// runs twice, reset in between, as the restarts reset it.
PackingOutcome SolveWith(Searcher searcher, const Problem& problem,
                         int64_t run) {
  PrepareStack(problem);
  int64_t cells = 0;
  for (const elem& piece : problem.pieces) cells += CellCount(piece);
  if (cells > FreeCellCount(problem.board)) return PackingOutcome::NoPacking;
  const std::vector<uint32_t> taken = TakenCells(problem.board);
  const std::vector<ShapeClass> classes = GroupPieces(problem.pieces, taken);
  std::vector<PlacedCopy> packing;
  RunEnd end = RunEnd::Paused;
  if (searcher == Searcher::Sweep) {
    SweepSearch sweep;
    SetUpSweepSearch(sweep, classes, taken, problem.board.cols,
                     problem.pieces.size());
    OrderClasses(classes, run, sweep.classOrder);
    while (end == RunEnd::Paused) end = ContinueSweepSearch(sweep, 1000);
    if (end == RunEnd::Found) packing = SweepPacking(sweep);
  } else {
    CountingSearch counting;
    SetUpCountingSearch(counting, classes, taken,
                        problem.board.rows <= problem.board.cols,
                        problem.pieces.size());
    counting.wholeBoard = searcher == Searcher::CountingOnWholeBoard;
    OrderClasses(classes, run, counting.classOrder);
    // Once to the end, then again from another order: a reset must leave
    // nothing of the first run behind.
    while (ContinueCountingSearch(counting, 1000) == RunEnd::Paused) {
    }
    ResetCountingSearch(counting);
    OrderClasses(classes, run + 1, counting.classOrder);
    while (end == RunEnd::Paused) {
      end = ContinueCountingSearch(counting, 1000);
    }
    if (end == RunEnd::Found) packing = CountingPacking(counting);
  }
  if (end != RunEnd::Found) return PackingOutcome::NoPacking;
  std::vector<size_t> handedOut(classes.size(), 0);
  for (const PlacedCopy& copy : packing) {
    const ShapeClass& klass = classes[copy.klass];
    const int piece = klass.members[handedOut[copy.klass]++];
    searchStack[piece].current = static_cast<uint16_t>(PlacementIndex(
        problem.pieces[piece], klass.shape, copy.row, copy.shift));
  }
  for (size_t k = 0; k < classes.size(); ++k) {
    EXPECT_EQ(handedOut[k], classes[k].members.size()) << "class " << k;
  }
  return PackingOutcome::Found;
}

class EachSearchTest : public CompleteSearchTest,
                       public testing::WithParamInterface<Searcher> {};

// Paused and resumed every 1000 units of work, from several orders of the
// shapes; the prescribed search decides what is right.
TEST_P(EachSearchTest, AgreesWithTheExhaustivePrescribedSearch) {
  std::mt19937 random(7);
  for (int round = 0; round < 150; ++round) {
    const Problem problem = RandomProblem(random);
    const bool packable =
        RunPrescribedSearch(problem.board, problem.pieces, kUnlimitedPasses) ==
        PrescribedStop::Found;
    for (int64_t run : {0, 1, 2}) {
      const PackingOutcome outcome = SolveWith(GetParam(), problem, run);
      ASSERT_EQ(outcome,
                packable ? PackingOutcome::Found : PackingOutcome::NoPacking)
          << "round " << round << " run " << run;
      if (packable) ExpectValidPacking(problem);
    }
  }
}

TEST_P(EachSearchTest, SolvesLayoutsWithHolesSpareCellsAndRepeatedShapes) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> layouts =
      {{{"AAB#C", "ADBBC", "DDD.C", "EEEE#"}, "EDCBA"},
       {{"AABB", "CCDD", "EEFF", "GGHH"}, "ABCDEFGH"},
       // Pieces in two parts fill cells with no free neighbour.
       {{"AB", "BA"}, "AB"},
       {{"AABBCC", "ADBBCE", "ADDFEE", "GGDFFE", "GGHHHF"}, "HGFEDCBA"},
       {{"AB", "AB", "AB", "CB", "CD", "CD", "EE", "FF", "FG", "FG", "HG",
         "HH"},
        "ABCDEFGH"}};
  for (const auto& [layout, order] : layouts) {
    const Problem problem = ShapePuzzleFromLayout(layout, order);
    ASSERT_EQ(SolveWith(GetParam(), problem, 0), PackingOutcome::Found)
        << layout[0];
    ExpectValidPacking(problem);
  }
}

// A generated puzzle; when `bent` is not negative, its piece of that index
// loses its first cell to a new one beyond its bottom-right corner: the
// same area, often no packing left.
Problem BentPuzzle(uint64_t seed, int bent) {
  GeneratorSettings settings;
  settings.width = 5 + static_cast<int>(seed % 4);
  settings.height = 5 + static_cast<int>(seed % 3);
  settings.seed = seed;
  settings.smallestPiece = 3 + static_cast<int>(seed % 2);
  settings.largestPiece = 6;
  settings.colours = false;
  Puzzle puzzle = GeneratePuzzle(settings);
  if (bent < 0) return Enumerated(BoardOf(puzzle), PiecesOf(puzzle));
  std::vector<std::string>& rows =
      puzzle.pieces[static_cast<size_t>(bent) % puzzle.pieces.size()].rows;
  rows[0][rows[0].find('X')] = '.';
  rows.back() += '.';
  for (std::string& row : rows) row.resize(rows.back().size(), '.');
  rows.back().back() = 'X';
  while (rows[0].find('X') == std::string::npos) rows.erase(rows.begin());
  return Enumerated(BoardOf(puzzle), PiecesOf(puzzle));
}

// Puzzles without spare cells, packable or not (a piece bent out of its
// place): every search must agree with the exhaustive prescribed search.
TEST_P(EachSearchTest, AgreesOnPuzzlesWithoutSpareCells) {
  int found = 0, none = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (int bent = -1; bent < 2; ++bent) {
      const Problem problem = BentPuzzle(seed, bent);
      const PackingOutcome reference =
          RunPrescribedSearch(problem.board, problem.pieces,
                              kUnlimitedPasses) == PrescribedStop::Found
              ? PackingOutcome::Found
              : PackingOutcome::NoPacking;
      (reference == PackingOutcome::Found ? found : none) += 1;
      for (int64_t run : {0, 1}) {
        ASSERT_EQ(SolveWith(GetParam(), problem, run), reference)
            << "seed " << seed << " bent " << bent << " run " << run;
        if (reference == PackingOutcome::Found) ExpectValidPacking(problem);
      }
    }
  }
  EXPECT_GT(found, 20);
  EXPECT_GT(none, 20);
}

INSTANTIATE_TEST_SUITE_P(Searchers, EachSearchTest,
                         testing::Values(Searcher::Sweep,
                                         Searcher::CountingOnFront,
                                         Searcher::CountingOnWholeBoard),
                         [](const testing::TestParamInfo<Searcher>& info) {
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

TEST(ShapeClassesTest, GroupsIdenticalPiecesInTrayOrder) {
  const Problem problem =
      Enumerated(BoardFrom({"....", "...."}),
                 {PieceFrom({"XX"}), PieceFrom({"X", "X"}), PieceFrom({"XX"}),
                  PieceFrom({"XX.", "..."}), PieceFrom({"X", "X"})});
  const std::vector<ShapeClass> classes =
      GroupPieces(problem.pieces, TakenCells(problem.board));
  ASSERT_EQ(classes.size(), 3u);  // padding makes another list, another class
  EXPECT_EQ(classes[0].members, (std::vector<int>{0, 2}));
  EXPECT_EQ(classes[1].members, (std::vector<int>{1, 4}));
  EXPECT_EQ(classes[2].members, (std::vector<int>{3}));
}

TEST(ShapeClassesTest, TellsShapesInPartsFromWholeOnes) {
  const struct {
    std::vector<std::string> rows;
    bool connected;
  } cases[] = {
      {{"X"}, true},
      {{"XX", ".X", ".X"}, true},
      {{"X.X", "XXX"}, true},
      {{"X.", ".X"}, false},  // touching at a corner only
      {{"X.X"}, false},
      {{"XX.", ".XX", "..X"}, true},
      {{"XX.", "..X", "XXX"}, false},
      {{"XXX", "...", "XXX"}, false},
  };
  for (const auto& c : cases) {
    const Problem problem =
        Enumerated(BoardFrom({"...", "...", "..."}), {PieceFrom(c.rows)});
    const std::vector<ShapeClass> classes =
        GroupPieces(problem.pieces, TakenCells(problem.board));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(ShapeIsConnected(classes[0].shape), c.connected) << c.rows[0];
  }
}

TEST(ShapeClassesTest, OrdersLargerShapesFirstAndShufflesOnlyEqualAreas) {
  const Problem problem =
      Enumerated(BoardFrom({"......", "......", "......"}),
                 {PieceFrom({"X"}), PieceFrom({"XXX"}), PieceFrom({"XX"}),
                  PieceFrom({"X", "X", "X"}), PieceFrom({"XX", "X."}),
                  PieceFrom({"X", "X"})});
  const std::vector<ShapeClass> classes =
      GroupPieces(problem.pieces, TakenCells(problem.board));
  std::vector<int> order;
  OrderClasses(classes, 0, order);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 2, 5, 0}));
  bool shuffled = false;
  for (int64_t run = 1; run <= 8; ++run) {
    std::vector<int> again;
    OrderClasses(classes, run, order);
    OrderClasses(classes, run, again);
    EXPECT_EQ(order, again) << "run " << run;
    for (size_t i = 1; i < order.size(); ++i) {
      EXPECT_GE(classes[order[i - 1]].shape.area, classes[order[i]].shape.area);
    }
    shuffled |= order != std::vector<int>{1, 3, 4, 2, 5, 0};
  }
  EXPECT_TRUE(shuffled);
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

// Colourings that rule a puzzle out, and, as important, ones that must not:
// the bound may only ever prove what is true.
struct ColouringCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::string> piece;
  int copies;
  bool ruledOut;
};

void PrintTo(const ColouringCase& c, std::ostream* out) { *out << c.name; }

class ColouringBoundTest : public testing::TestWithParam<ColouringCase> {};

bool RuledOutByColouring(const Problem& problem) {
  const std::vector<uint32_t> taken = TakenCells(problem.board);
  return ColouringRulesOut(GroupPieces(problem.pieces, taken), taken);
}

TEST_P(ColouringBoundTest, RulesOutOnlyWhatCannotBePacked) {
  const ColouringCase& c = GetParam();
  const Problem problem =
      Enumerated(BoardFrom(c.board),
                 Tfishki(static_cast<size_t>(c.copies), PieceFrom(c.piece)));
  EXPECT_EQ(RuledOutByColouring(problem), c.ruledOut);
}

const std::vector<std::string> kSquare = {"XX", "XX"};
const std::vector<std::string> kCross = {".X.", "XXX", ".X."};

std::vector<std::string> FullBoard(int rows, int cols) {
  return std::vector<std::string>(static_cast<size_t>(rows),
                                  std::string(static_cast<size_t>(cols), '.'));
}

std::vector<std::string> LessTopLeft(std::vector<std::string> board) {
  board[0][0] = '#';
  return board;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColouringBoundTest,
    testing::Values(
        ColouringCase{"Trominoes8x8LessACorner",
                      LessTopLeft(FullBoard(8, 8)),
                      {"XXX"},
                      21,
                      true},
        ColouringCase{"Trominoes10x10LessACorner",
                      LessTopLeft(FullBoard(10, 10)),
                      {"XXX"},
                      33,
                      true},
        ColouringCase{"UprightTrominoes8x8LessACorner",
                      LessTopLeft(FullBoard(8, 8)),
                      {"X", "X", "X"},
                      21,
                      true},
        ColouringCase{"TwentySixSquares11x11", FullBoard(11, 11), kSquare, 26,
                      true},
        // Packable: the bound must stay silent.
        ColouringCase{"TwentyFiveSquares11x11", FullBoard(11, 11), kSquare, 25,
                      false},
        ColouringCase{"Trominoes9x9", FullBoard(9, 9), {"XXX"}, 27, false},
        // Two to a row of eight: the most that fit, with 15 cells spare.
        ColouringCase{"SixteenTrominoesLessACorner",
                      LessTopLeft(FullBoard(8, 8)),
                      {"XXX"},
                      16,
                      false},
        ColouringCase{"CrossesWithRoomToSpare", FullBoard(9, 9), kCross, 4,
                      false}),
    [](const testing::TestParamInfo<ColouringCase>& info) {
      return std::string(info.param.name);
    });

// Generated puzzles all have a packing, with holes, spare cells and pieces
// of every size: no colouring may claim otherwise.
TEST(ColouringBoundTest, NeverRulesOutAGeneratedPuzzle) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GeneratorSettings settings;
    settings.width = 6 + static_cast<int>(seed % 5) * 6;
    settings.height = 5 + static_cast<int>(seed % 7) * 3;
    settings.seed = seed;
    settings.blockedFraction = (seed % 3) * 0.05;
    settings.spareCells = static_cast<int>(seed % 4) * 3;
    settings.smallestPiece = 1 + static_cast<int>(seed % 4);
    settings.largestPiece = settings.smallestPiece + static_cast<int>(seed % 6);
    settings.colours = false;
    const Puzzle puzzle = GeneratePuzzle(settings);
    EXPECT_FALSE(
        RuledOutByColouring(Enumerated(BoardOf(puzzle), PiecesOf(puzzle))))
        << "seed " << seed;
  }
}

struct GeneratedCase {
  int width;
  int height;
  uint64_t seed;
  double blockedFraction;
  int spareCells;
  int smallestPiece = 3;
  int largestPiece = 6;
};

void PrintTo(const GeneratedCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << " seed " << c.seed << ", "
       << c.blockedFraction * 100 << "% holes, " << c.spareCells
       << " spare, pieces of " << c.smallestPiece << "-" << c.largestPiece;
}

Problem GeneratedProblem(const GeneratedCase& c) {
  GeneratorSettings settings;
  settings.width = c.width;
  settings.height = c.height;
  settings.seed = c.seed;
  settings.blockedFraction = c.blockedFraction;
  settings.spareCells = c.spareCells;
  settings.smallestPiece = c.smallestPiece;
  settings.largestPiece = c.largestPiece;
  const Puzzle puzzle = GeneratePuzzle(settings);
  return Enumerated(BoardOf(puzzle), PiecesOf(puzzle));
}

class GeneratedPuzzleTest : public CompleteSearchTest,
                            public testing::WithParamInterface<GeneratedCase> {
};

// Puzzles as users meet them: many pieces, holes, spare cells, shuffled
// tray order; the prescribed search would not finish these.
TEST_P(GeneratedPuzzleTest, FindsAValidPacking) {
  const Problem problem = GeneratedProblem(GetParam());
  ASSERT_EQ(Solve(problem), PackingOutcome::Found);
  ExpectValidPacking(problem);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GeneratedPuzzleTest,
    testing::Values(
        GeneratedCase{10, 6, 1, 0.0, 0}, GeneratedCase{15, 8, 2, 0.0, 0},
        GeneratedCase{15, 8, 3, 0.1, 0}, GeneratedCase{20, 12, 4, 0.0, 6},
        GeneratedCase{32, 20, 1, 0.0, 0}, GeneratedCase{32, 20, 5, 0.1, 8},
        GeneratedCase{12, 40, 6, 0.05, 3},
        GeneratedCase{12, 10, 1, 0.0, 0, 4, 5},
        GeneratedCase{16, 16, 2, 0.0, 12, 3, 7},
        GeneratedCase{16, 16, 1, 0.08, 0, 5, 9},
        // Found by the repair of a sweep's deepest packing.
        GeneratedCase{32, 60, 4, 0.05, 0},
        // The row limit: some 1800 pieces, their last rows a mix.
        GeneratedCase{32, 255, 1, 0.02, 0}),
    NamedByPrintout{});

class TwoCoresTest : public testing::TestWithParam<GeneratedCase> {};

// Puzzles that take the complete search rounds long enough to be shared
// between two threads: with a second core it must still take the same
// passes to the same packing, only sooner.
TEST_P(TwoCoresTest, TakesTheSamePassesToTheSamePacking) {
  const Problem problem = GeneratedProblem(GetParam());
  const CompleteResult oneCore = FindPacking(problem.board, problem.pieces);
  const std::atomic<bool> secondCore{true};
  const CompleteResult twoCores =
      FindPacking(problem.board, problem.pieces, nullptr, &secondCore);
  ASSERT_EQ(oneCore.end, CompleteResult::End::Found);
  ASSERT_EQ(twoCores.end, CompleteResult::End::Found);
  EXPECT_EQ(twoCores.passes, oneCore.passes);
  EXPECT_EQ(twoCores.placements, oneCore.placements);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TwoCoresTest,
                         testing::Values(GeneratedCase{32, 60, 4, 0.05, 0},
                                         GeneratedCase{32, 255, 1, 0.02, 0},
                                         GeneratedCase{16, 16, 4, 0.08, 0, 5,
                                                       9}),
                         NamedByPrintout{});

// A turn that throws, on either thread, while the other thread runs a turn
// of far more work than the test could wait for: the round passes over the
// other turn, joins the second thread, and lets the exception out on the
// caller's thread instead of ending the process.
struct Abandon {};

class SearchRoundsFailureTest : public testing::TestWithParam<int> {};

TEST_P(SearchRoundsFailureTest, LeavesOnceBothThreadsHaveEnded) {
  const int throwing = GetParam();  // 0: this thread's turn, 1: the other's
  std::atomic<bool> otherRunning{false};
  const auto noPasses = [] { return int64_t{0}; };
  const auto noPacking = [] { return std::vector<PlacedCopy>{}; };
  const auto throws = [&](int64_t) -> RunEnd {
    while (!otherRunning) std::this_thread::yield();
    throw Abandon{};
  };
  // A millisecond a chunk.
  const auto works = [&](int64_t) {
    otherRunning = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return RunEnd::Paused;
  };
  std::vector<Turn> turns(2);
  for (int i = 0; i < 2; ++i) {
    turns[i] = {int64_t{1} << (i == throwing ? 20 : 40),
                i == throwing ? std::function<RunEnd(int64_t)>(throws)
                              : std::function<RunEnd(int64_t)>(works),
                noPasses, noPacking};
  }
  std::vector<double> secondsPerWork = {1.0, 1.0};  // one turn per core
  int64_t uncounted = 0;
  bool stopped = false;
  EXPECT_THROW(
      RunRound(turns, true, nullptr, uncounted, secondsPerWork, stopped),
      Abandon);
  EXPECT_TRUE(otherRunning);
}

INSTANTIATE_TEST_SUITE_P(Threads, SearchRoundsFailureTest,
                         testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("ThisThread")
                                                  : std::string("SecondThread");
                         });

int pollsBeforeThrowing = 0;
void PollThatThrowsLater() {
  if (--pollsBeforeThrowing < 0) throw Abandon{};
}

// The caller abandons the search from its poll some 50 ms after the budget
// is spent, while the complete search's rounds run on both cores: the
// search is stopped and waited for, and the next one runs as usual.
TEST_F(CompleteSearchTest, APollThatThrowsStopsTheSearchOnBothCores) {
  const Problem problem = GeneratedProblem({32, 32, 1, 0.0, 0, 6, 10});
  pollsBeforeThrowing = 6;
  searchPoll = PollThatThrowsLater;
  EXPECT_THROW(SolvePackingWithBudget(problem.board, problem.pieces, 0),
               Abandon);
  searchPoll = nullptr;
  const Problem small = ShapePuzzleFromLayout({"#AB", "AAB"}, "AB");
  EXPECT_EQ(SolvePacking(small.board, small.pieces), PackingOutcome::Found);
  EXPECT_EQ(stepCount, 7);
}

}  // namespace
