#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "solver/search.h"
#include "solver/shapes.h"
#include "tests/case_names.h"
#include "tests/solver_test_support.h"

namespace {

using Placements = std::vector<std::pair<int, int>>;  // (shift, row)

Placements ListOf(const elem& piece) {
  Placements result;
  for (Tplace place : piece.placements) {
    result.emplace_back(place.shift, place.row);
  }
  return result;
}

std::vector<int> Currents() {
  std::vector<int> result;
  for (const Tcomb& level : searchStack) result.push_back(level.current);
  return result;
}

std::vector<int32_t> PoleOf(size_t level) {
  return searchStack[level].pole.masks;
}

Tfishki Enumerated(const Tpole& board, Tfishki shapes) {
  EnumeratePlacements(board, shapes);
  return shapes;
}

const std::vector<std::string> kSingle = {"X"};
const std::vector<std::string> kHorizontalDomino = {"XX"};
const std::vector<std::string> kVerticalDomino = {"X", "X"};
const std::vector<std::string> kLTromino = {".X", "XX"};
const std::vector<std::string> kDiagonal = {"X.", ".X"};

// ---------------------------------------------------------------------------
// Placements

struct EnumerationCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::string> piece;
  Placements expected;
};

void PrintTo(const EnumerationCase& c, std::ostream* out) { *out << c.name; }

class EnumerationTest : public testing::TestWithParam<EnumerationCase> {};

TEST_P(EnumerationTest, ListsEveryFitRightEdgeFirstTopFirst) {
  const EnumerationCase& c = GetParam();
  Tfishki shapes = {PieceFrom(c.piece)};
  EnumeratePlacements(BoardFrom(c.board), shapes);
  EXPECT_EQ(ListOf(shapes[0]), c.expected);
}

Placements EveryShiftOfRowZero(int count, int firstShift = 0) {
  Placements result;
  for (int shift = firstShift; shift < firstShift + count; ++shift) {
    result.emplace_back(shift, 0);
  }
  return result;
}

// A 32-column board row: column 0, then 31 columns alike.
std::string LeftColumnThen(char left, char rest) {
  std::string row(32, rest);
  row[0] = left;
  return row;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EnumerationTest,
    testing::Values(
        EnumerationCase{"SingleCellOnFreeSquare",
                        {"..", ".."},
                        kSingle,
                        {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        EnumerationCase{"HorizontalDomino",
                        {"..", ".."},
                        kHorizontalDomino,
                        {{0, 0}, {0, 1}}},
        EnumerationCase{
            "VerticalDomino", {"..", ".."}, kVerticalDomino, {{0, 0}, {1, 0}}},
        EnumerationCase{"VerticalDominoBesideBlockedCorner",
                        {"#..", "..."},
                        kVerticalDomino,
                        {{0, 0}, {1, 0}}},
        EnumerationCase{"LTrominoBesideBlockedCorner",
                        {"#..", "..."},
                        kLTromino,
                        {{0, 0}, {1, 0}}},
        EnumerationCase{"TooWide", {"..", ".."}, {"XXX"}, {}},
        EnumerationCase{"TooTall", {"..", ".."}, {"X", "X", "X"}, {}},
        EnumerationCase{"EveryPositionBlocked", {".#."}, kHorizontalDomino, {}},
        EnumerationCase{"ThirtyTwoColumnsShiftReachesBitThirtyOne",
                        {std::string(32, '.')},
                        kSingle,
                        EveryShiftOfRowZero(32)},
        EnumerationCase{"ThirtyTwoColumnsLeftColumnBlocked",
                        {LeftColumnThen('#', '.')},
                        kSingle,
                        EveryShiftOfRowZero(31)},
        EnumerationCase{"ThirtyTwoColumnsOnlyLeftColumnFree",
                        {LeftColumnThen('.', '#')},
                        kSingle,
                        {{31, 0}}},
        EnumerationCase{"FullRowAdmitsNothingCoveringIt",
                        {"...", "###", "..."},
                        kSingle,
                        {{0, 0}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}}},
        EnumerationCase{"FullRowBlocksEveryVerticalDomino",
                        {"...", "###", "..."},
                        kVerticalDomino,
                        {}}),
    NamedByPrintout{});

TEST(Enumeration, FreeBoardAdmitsEveryPositionInsideTheBounds) {
  const Tpole board =
      BoardFrom({".......", ".......", ".......", ".......", "......."});
  Tfishki shapes = {PieceFrom({"XX.", ".XX"})};
  EnumeratePlacements(board, shapes);
  Placements expected;
  for (int shift = 0; shift <= 7 - 3; ++shift) {
    for (int row = 0; row <= 5 - 2; ++row) expected.emplace_back(shift, row);
  }
  EXPECT_EQ(ListOf(shapes[0]), expected);
  EXPECT_EQ(expected.size(), 20u);
}

TEST(Enumeration, AppendsSoASecondRunDoublesEveryList) {
  const Tpole board = BoardFrom({"#..", "..."});
  Tfishki shapes = {PieceFrom(kVerticalDomino), PieceFrom(kLTromino)};
  EnumeratePlacements(board, shapes);
  EnumeratePlacements(board, shapes);
  const Placements once = {{0, 0}, {1, 0}};
  Placements twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(ListOf(shapes[0]), twice);
  EXPECT_EQ(ListOf(shapes[1]), twice);
}

TEST(Enumeration, LeavesEverythingButThePlacementsAlone) {
  const Tpole board = BoardFrom({"#..", "..."});
  const elem before = PieceFrom(kLTromino);
  Tfishki shapes = {before};
  EnumeratePlacements(board, shapes);
  EXPECT_EQ(shapes[0].rows, before.rows);
  EXPECT_EQ(shapes[0].cols, before.cols);
  EXPECT_EQ(shapes[0].masks, before.masks);
}

// Shapes outside the mask model get nothing rather than a read past a mask
// array or a shift by 32 or more.
TEST(Enumeration, ShapesOutsideTheModelGetNoPlacement) {
  Tpole wide = BoardFrom({std::string(32, '.')});
  wide.cols = 40;
  Tpole shortOfMasks = BoardFrom({"..", ".."});
  shortOfMasks.rows = 3;
  Tfishki onWide = {PieceFrom(kSingle)};
  Tfishki onShort = {PieceFrom(kSingle)};
  EnumeratePlacements(wide, onWide);
  EnumeratePlacements(shortOfMasks, onShort);
  EXPECT_TRUE(onWide[0].placements.empty());
  EXPECT_TRUE(onShort[0].placements.empty());

  const Tpole free = BoardFrom({std::string(32, '.'), std::string(32, '.')});
  elem cellBeyondCols = PieceFrom(kSingle);
  cellBeyondCols.masks[0] = 2;
  elem noColumns = PieceFrom(kSingle);
  noColumns.cols = 0;
  noColumns.masks[0] = 0;
  elem missingMask = PieceFrom(kVerticalDomino);
  missingMask.masks.pop_back();
  Tfishki malformed = {cellBeyondCols, noColumns, missingMask};
  EnumeratePlacements(free, malformed);
  for (const elem& piece : malformed) EXPECT_TRUE(piece.placements.empty());
}

// ---------------------------------------------------------------------------
// The prescribed search

// The search state is global: leave none behind for the next test.
class SearchTest : public testing::Test {
 protected:
  void TearDown() override {
    searchStack.clear();
    stepCount = 1;
  }
};

template <typename Case>
class SearchTableTest : public SearchTest,
                        public testing::WithParamInterface<Case> {};

TEST_F(SearchTest, BacktracksThroughTheWorkedExample) {
  const Tpole board = BoardFrom({"#..", "..."});
  const Tfishki shapes =
      Enumerated(board, {PieceFrom(kLTromino), PieceFrom(kVerticalDomino)});
  const Tpole untouched = board;

  EXPECT_EQ(SolvePacking(board, shapes), PackingOutcome::Found);

  EXPECT_EQ(stepCount, 7);
  EXPECT_EQ(Currents(), (std::vector<int>{1, 0}));
  EXPECT_EQ(searchStack[0].last, 1);
  EXPECT_EQ(searchStack[1].last, 1);
  // Level 0 keeps the board; level 1 holds the L at its second place.
  EXPECT_EQ(PoleOf(0), (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(PoleOf(1), (std::vector<int32_t>{6, 6}));
  EXPECT_EQ(searchStack[1].pole.rows, 2);
  EXPECT_EQ(searchStack[1].pole.cols, 3);
  EXPECT_EQ(board.masks, untouched.masks);
}

struct FoundCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::vector<std::string>> pieces;
  int64_t stepCount;
  std::vector<int> currents;
};

void PrintTo(const FoundCase& c, std::ostream* out) { *out << c.name; }

using FoundTest = SearchTableTest<FoundCase>;

TEST_P(FoundTest, FindsTheFirstPackingInSearchOrder) {
  const FoundCase& c = GetParam();
  const ShapePuzzle puzzle = ShapePuzzleFrom(c.board, c.pieces);

  ASSERT_EQ(SolvePacking(puzzle.board, puzzle.pieces), PackingOutcome::Found);
  EXPECT_EQ(stepCount, c.stepCount);
  EXPECT_EQ(Currents(), c.currents);
  ExpectValidPacking(puzzle);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, FoundTest,
    testing::Values(
        FoundCase{"OnePieceTakesItsFirstPlacement",
                  {"#..", "..."},
                  {kLTromino},
                  2,
                  {0}},
        FoundCase{"TwoDominoesTopRowThenBottomRow",
                  {"..", ".."},
                  {kHorizontalDomino, kHorizontalDomino},
                  4,
                  {0, 1}},
        // Two collisions of the single cell, then it fits below the domino's
        // neighbour; the left column stays free.
        FoundCase{"SpareFreeCellsStayUncovered",
                  {"...", "..."},
                  {kVerticalDomino, kSingle},
                  5,
                  {0, 2}},
        // The single cell walks through five places, the L and the domino
        // running out behind it, before the sixth leaves room for both.
        FoundCase{"BacktracksAcrossThreeLevels",
                  {"...", "..."},
                  {kSingle, kLTromino, kHorizontalDomino},
                  51,
                  {5, 0, 2}}),
    NamedByPrintout{});

TEST_F(SearchTest, SecondSearchShrinksTheStackAndStartsAtZero) {
  const Tpole board = BoardFrom({"#..", "..."});
  const Tfishki two =
      Enumerated(board, {PieceFrom(kLTromino), PieceFrom(kVerticalDomino)});
  ASSERT_EQ(SolvePacking(board, two), PackingOutcome::Found);
  ASSERT_EQ(Currents(), (std::vector<int>{1, 0}));

  // Alone, the L takes its first placement: level 0 starts again at 0.
  const Tfishki one = Enumerated(board, {PieceFrom(kLTromino)});
  ASSERT_EQ(SolvePacking(board, one), PackingOutcome::Found);
  EXPECT_EQ(searchStack.size(), 1u);
  EXPECT_EQ(Currents(), (std::vector<int>{0}));
  EXPECT_EQ(stepCount, 2);
  EXPECT_EQ(PoleOf(0), (std::vector<int32_t>{4, 0}));
}

TEST_F(SearchTest, LargerSearchAfterASmallerOneSetsEveryLevelUpAfresh) {
  const Tpole board = BoardFrom({"..", ".."});
  const Tfishki one = Enumerated(board, {PieceFrom(kHorizontalDomino)});
  ASSERT_EQ(SolvePacking(board, one), PackingOutcome::Found);
  const Tfishki two = Enumerated(
      board, {PieceFrom(kHorizontalDomino), PieceFrom(kHorizontalDomino)});
  ASSERT_EQ(SolvePacking(board, two), PackingOutcome::Found);
  EXPECT_EQ(stepCount, 4);
  EXPECT_EQ(Currents(), (std::vector<int>{0, 1}));
  EXPECT_EQ(PoleOf(1), (std::vector<int32_t>{3, 0}));
}

// ---------------------------------------------------------------------------
// No packing

struct NoPackingCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::vector<std::string>> pieces;
  int64_t stepCount;
  size_t levelsLeft;
};

void PrintTo(const NoPackingCase& c, std::ostream* out) { *out << c.name; }

using NoPackingTest = SearchTableTest<NoPackingCase>;

TEST_P(NoPackingTest, EndsAndSaysSo) {
  const NoPackingCase& c = GetParam();
  const ShapePuzzle puzzle = ShapePuzzleFrom(c.board, c.pieces);
  // A stale stack from an earlier search must not survive.
  searchStack.resize(5);
  searchStack[0].current = 3;

  EXPECT_EQ(
      SolvePackingWithBudget(puzzle.board, puzzle.pieces, kUnlimitedPasses),
      PackingOutcome::NoPacking);
  EXPECT_EQ(stepCount, c.stepCount);
  EXPECT_EQ(searchStack.size(), c.levelsLeft);
  EXPECT_EQ(Currents(), std::vector<int>(c.levelsLeft, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, NoPackingTest,
    testing::Values(
        NoPackingCase{"NoPieces", {"..", ".."}, {}, 1, 0},
        NoPackingCase{
            "APieceWithNoPlacement", {"..", ".."}, {kSingle, {"XXX"}}, 1, 0},
        NoPackingCase{"APieceBlockedEverywhere",
                      {".#.", "#.#"},
                      {kSingle, kHorizontalDomino},
                      1,
                      0},
        NoPackingCase{"MoreCellsThanFreeCells",
                      {"..", ".."},
                      {kLTromino, kLTromino},
                      1,
                      0},
        // Pass 1 places the first diagonal, pass 2 finds the second
        // colliding, pass 3 runs level 1 out, pass 4 runs level 0 out.
        NoPackingCase{
            "LevelZeroRunsOut", {"..", ".."}, {kDiagonal, kDiagonal}, 5, 2},
        // Two columns taken by the upright dominoes never leave a row pair.
        NoPackingCase{"EveryOrderOfThreeLevelsRunsOut",
                      {"...", "..."},
                      {kVerticalDomino, kVerticalDomino, kHorizontalDomino},
                      47,
                      3}),
    NamedByPrintout{});

// The largest list the 16-bit indices allow still runs out cleanly: with
// 65535 entries, `current` reaches 65535 > `last` without wrapping.
TEST_F(SearchTest, LevelWithTheMostPlacementsRunsOutWithoutWrapping) {
  const Tpole board = BoardFrom({"..."});
  elem middle = PieceFrom(kSingle);
  middle.placements.assign(65535, Tplace{1, 0});
  Tfishki shapes = {middle, PieceFrom(kHorizontalDomino)};
  shapes[1].placements = {{0, 0}, {1, 0}};

  EXPECT_EQ(SolvePackingWithBudget(board, shapes, kUnlimitedPasses),
            PackingOutcome::NoPacking);
  // Per entry: a fit, two collisions, running out; then level 0 runs out.
  EXPECT_EQ(stepCount, 1 + 4 * 65535 + 1);
  EXPECT_EQ(searchStack[0].last, 65534);
}

// ---------------------------------------------------------------------------
// Out of limits

struct OutOfLimitsCase {
  const char* name;
  Tpole board;
  Tfishki pieces;
};

void PrintTo(const OutOfLimitsCase& c, std::ostream* out) { *out << c.name; }

Tpole FreeBoard(int rows, int cols) {
  return BoardFrom(std::vector<std::string>(rows, std::string(cols, '.')));
}

elem Placed(elem piece, std::vector<Tplace> placements) {
  piece.placements = std::move(placements);
  return piece;
}

std::vector<OutOfLimitsCase> OutOfLimitsCases() {
  std::vector<OutOfLimitsCase> cases;
  const elem single = Placed(PieceFrom(kSingle), {{0, 0}});

  Tpole wide = FreeBoard(1, 32);
  wide.cols = 33;
  cases.push_back({"BoardOver32Columns", wide, {single}});
  cases.push_back({"BoardOver32ColumnsWithoutPieces", wide, {}});

  Tpole tall = FreeBoard(256, 1);
  tall.rows = 255;  // the 256th mask cannot be counted in a byte
  cases.push_back({"BoardOver255Rows", tall, {single}});

  Tpole shortOfMasks = FreeBoard(2, 2);
  shortOfMasks.rows = 3;
  cases.push_back({"BoardWithFewerMasksThanRows", shortOfMasks, {single}});

  elem widePiece = Placed(PieceFrom(kSingle), {{0, 0}});
  widePiece.cols = 33;
  cases.push_back({"PieceOver32Columns", FreeBoard(2, 32), {widePiece}});

  elem tallPiece = Placed(PieceFrom(std::vector<std::string>(256, "X")), {});
  tallPiece.rows = 255;
  cases.push_back({"PieceOver255Rows", FreeBoard(255, 1), {tallPiece}});

  elem beyondCols = Placed(PieceFrom(kSingle), {{0, 0}});
  beyondCols.masks[0] = 3;
  cases.push_back({"PieceCellBeyondItsColumns", FreeBoard(2, 2), {beyondCols}});

  elem emptyTop = Placed(PieceFrom({"..", "XX"}), {{0, 0}});
  cases.push_back({"PieceWithEmptyFirstRow", FreeBoard(2, 2), {emptyTop}});

  elem noRows = Placed(elem{}, {{0, 0}});
  cases.push_back({"PieceWithoutRows", FreeBoard(2, 2), {single, noRows}});

  cases.push_back(
      {"PieceWithOver65535Placements",
       FreeBoard(1, 1),
       {Placed(PieceFrom(kSingle), std::vector<Tplace>(65536, Tplace{0, 0}))}});

  cases.push_back({"PlacementBelowTheBoard",
                   FreeBoard(2, 2),
                   {Placed(PieceFrom(kVerticalDomino), {{0, 1}})}});
  cases.push_back({"PlacementLeftOfTheBoard",
                   FreeBoard(2, 2),
                   {Placed(PieceFrom(kHorizontalDomino), {{1, 0}})}});

  cases.push_back({"Over65535Pieces", FreeBoard(1, 1), Tfishki(65536, single)});
  return cases;
}

using OutOfLimitsTest = SearchTableTest<OutOfLimitsCase>;

TEST_P(OutOfLimitsTest, RefusesWithoutSearching) {
  searchStack.resize(3);
  stepCount = 99;
  EXPECT_EQ(SolvePacking(GetParam().board, GetParam().pieces),
            PackingOutcome::OutOfLimits);
  EXPECT_EQ(stepCount, 1);
  EXPECT_TRUE(searchStack.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, OutOfLimitsTest,
                         testing::ValuesIn(OutOfLimitsCases()),
                         NamedByPrintout{});

// At the limits themselves the search runs.
TEST_F(SearchTest, ShapesAtTheLimitsAreSearched) {
  const Tpole board = FreeBoard(255, 32);
  Tfishki shapes = {PieceFrom(std::vector<std::string>(255, "X")),
                    PieceFrom({std::string(32, 'X')})};
  EnumeratePlacements(board, shapes);
  ASSERT_EQ(shapes[0].placements.size(), 32u);
  ASSERT_EQ(shapes[1].placements.size(), 255u);
  // Wherever the full-height column stands, no row is free across all 32
  // columns (and the full row's shift of 0 puts a cell on bit 31).
  EXPECT_EQ(SolvePackingWithBudget(board, shapes, kUnlimitedPasses),
            PackingOutcome::NoPacking);
  EXPECT_EQ(searchStack.size(), 2u);

  Tfishki fits = {PieceFrom(std::vector<std::string>(255, "X")),
                  PieceFrom({std::string(31, 'X')})};
  EnumeratePlacements(board, fits);
  ASSERT_EQ(SolvePackingWithBudget(board, fits, kUnlimitedPasses),
            PackingOutcome::Found);
  // The column stays at the right edge; the row of 31 collides on every row
  // at shift 0, then fits at shift 1, row 0.
  EXPECT_EQ(Currents(), (std::vector<int>{0, 255}));
  ExpectValidPacking(board, fits);
}

// ---------------------------------------------------------------------------
// The pass budget (the hand-over itself is tested in solver_handover_test)

class BudgetTest : public SearchTest {
 protected:
  const Tpole board_ = BoardFrom({"#..", "..."});
  const Tfishki shapes_ =
      Enumerated(board_, {PieceFrom(kLTromino), PieceFrom(kVerticalDomino)});
};

TEST_F(BudgetTest, StopsAfterTheBudgetWithTheStateReached) {
  EXPECT_EQ(RunPrescribedSearch(board_, shapes_, 3),
            PrescribedStop::BudgetSpent);
  EXPECT_EQ(stepCount, 4);
  // After pass 3 the domino has tried both places and not yet run out.
  EXPECT_EQ(Currents(), (std::vector<int>{0, 2}));
  EXPECT_EQ(PoleOf(1), (std::vector<int32_t>{5, 3}));
}

TEST_F(BudgetTest, NoBudgetStillSetsTheStackUp) {
  EXPECT_EQ(RunPrescribedSearch(board_, shapes_, 0),
            PrescribedStop::BudgetSpent);
  EXPECT_EQ(stepCount, 1);
  EXPECT_EQ(Currents(), (std::vector<int>{0, 0}));
  EXPECT_EQ(searchStack[0].last, 1);
  EXPECT_EQ(PoleOf(0), board_.masks);
}

TEST_F(BudgetTest, SearchEndingOnTheLastBudgetedPassIsFound) {
  EXPECT_EQ(SolvePackingWithBudget(board_, shapes_, 6), PackingOutcome::Found);
  EXPECT_EQ(stepCount, 7);
  EXPECT_EQ(Currents(), (std::vector<int>{1, 0}));
}

TEST_F(BudgetTest, NoPackingWithinTheBudgetIsReportedByThePrescribedSearch) {
  const Tpole square = BoardFrom({"..", ".."});
  const Tfishki diagonals =
      Enumerated(square, {PieceFrom(kDiagonal), PieceFrom(kDiagonal)});
  EXPECT_EQ(RunPrescribedSearch(square, diagonals, 4),
            PrescribedStop::NoPacking);
  EXPECT_EQ(stepCount, 5);
}

TEST_F(BudgetTest, UnlimitedSearchRunsToTheEnd) {
  const Tpole free = BoardFrom({"...", "..."});
  const Tfishki shapes = Enumerated(
      free,
      {PieceFrom(kSingle), PieceFrom(kLTromino), PieceFrom(kHorizontalDomino)});
  for (int64_t budget : {kUnlimitedPasses, int64_t{-7}}) {
    EXPECT_EQ(RunPrescribedSearch(free, shapes, budget), PrescribedStop::Found);
    EXPECT_EQ(stepCount, 51);
  }
  EXPECT_EQ(SolvePackingWithBudget(free, shapes, kUnlimitedPasses),
            PackingOutcome::Found);
  EXPECT_EQ(stepCount, 51);
}

TEST_F(BudgetTest, LimitsAreCheckedBeforeAnyBudgetMatters) {
  Tpole wide = board_;
  wide.cols = 33;
  EXPECT_EQ(RunPrescribedSearch(wide, shapes_, 0), PrescribedStop::OutOfLimits);
  EXPECT_EQ(RunPrescribedSearch(board_, {}, 0), PrescribedStop::NoPacking);
  EXPECT_EQ(stepCount, 1);
}


// The caller's poll: once as the search starts, and it may abandon the
// search by throwing, also while the complete search runs beside it (which
// is then stopped and waited for, never left running).
struct Abandon {};

int pollCalls = 0;
void CountPoll() { ++pollCalls; }
void ThrowingPoll() {
  ++pollCalls;
  throw Abandon{};
}

TEST_F(SearchTest, ThePollIsCalledAsTheSearchStartsAndMayAbandonIt) {
  const ShapePuzzle puzzle = ShapePuzzleFrom(
      {"#..", "..."}, {kLTromino, kVerticalDomino});
  pollCalls = 0;
  searchPoll = CountPoll;
  EXPECT_EQ(SolvePacking(puzzle.board, puzzle.pieces), PackingOutcome::Found);
  EXPECT_EQ(pollCalls, 1);

  searchPoll = ThrowingPoll;
  EXPECT_THROW(SolvePacking(puzzle.board, puzzle.pieces), Abandon);
  searchPoll = nullptr;
  EXPECT_EQ(SolvePacking(puzzle.board, puzzle.pieces), PackingOutcome::Found);
  EXPECT_EQ(stepCount, 7);
}

}  // namespace
