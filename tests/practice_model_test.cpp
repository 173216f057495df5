#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/model.h"
#include "tests/practice_test_support.h"

namespace {

// A 4 x 3 board with a blocked cell; pieces in tray order.
Puzzle SmallPuzzle() {
  Puzzle puzzle;
  puzzle.board = {"....", "..#.", "...."};
  puzzle.pieces = {Piece({"XX", "X."}), Piece({"XXX"}), Piece({"X", "X"}),
                   Piece({"X.", "XX"}), Piece({"X"})};
  return puzzle;
}

struct Point {
  int32_t x;
  int32_t y;
};

// Centre of cell (row, col) of the piece in tray slot `slot`.
Point TrayCell(const PracticeModel& model, size_t slot, int row, int col) {
  const int32_t p = model.settings.pitch;
  return {TrayPieceX(model, slot) - model.scroll + col * p + p / 2,
          model.layout.pieceTop + row * p + p / 2};
}

Point BoardCell(const PracticeModel& model, int row, int col) {
  const int32_t p = model.settings.pitch;
  return {model.layout.boardLeft + col * p + model.settings.cell / 2,
          model.layout.boardTop + row * p + model.settings.cell / 2};
}

// A whole drag: press at `from`, move in a few steps, release at `to`.
void Drag(PracticeModel& model, Point from, Point to) {
  PressAt(model, from.x, from.y);
  MoveTo(model, (from.x + to.x) / 2, (from.y + to.y) / 2);
  MoveTo(model, to.x, to.y);
  ReleaseAt(model, to.x, to.y);
}

TEST(PracticeModel, StartsWithEveryPieceInTheTray) {
  const PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
  EXPECT_EQ(model.tray, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(model.scroll, 0);
  EXPECT_EQ(PlacedCount(model), 0);
  EXPECT_FALSE(IsSolved(model));
  EXPECT_EQ(StatusText(model), "practice: 0 of 5 placed");
  EXPECT_EQ(TrayPieceX(model, 0), 40);
  EXPECT_EQ(TrayPieceX(model, 1), 40 + 80 + 40);
  EXPECT_EQ(TrayContentWidth(model), 1920);  // the pieces fit the screen
  EXPECT_EQ(MaxScroll(model), 0);
}

TEST(PracticeModel, ByDefaultTheTrayEndsLessThanAPitchAfterItsLastPiece) {
  const PracticeModel model = MakePracticeModel(WidePuzzle(), {});
  // 40 pieces of 3 columns one pitch apart after a pitch of margin, then
  // half a pitch: 40 + 40 * 160 - 40 + 20.
  EXPECT_EQ(TrayContentWidth(model), 6420);
}

PracticeSettings WithTrayMargin(int32_t margin) {
  PracticeSettings settings;
  settings.trayMargin = margin;
  return settings;
}

TEST(PracticeModel, TrayScrollsExactlyWithThePointerAndClamps) {
  PracticeModel model = MakePracticeModel(WidePuzzle(), WithTrayMargin(240));
  // 40 pieces of 3 columns plus gaps, margins: content 40 + 40 * 160 - 40 +
  // 240 = 6640 wide.
  ASSERT_EQ(TrayContentWidth(model), 6640);
  ASSERT_EQ(MaxScroll(model), 6640 - 1920);
  const int32_t y = model.layout.trayTop + 2;  // top margin: background
  struct Step {
    int32_t x;
    int32_t scroll;
  };
  const std::vector<Step> steps = {
      {1000, 0}, {800, 200},    {801, 199},    {1100, 0},     {1500, 0},
      {999, 1},  {-3000, 4000}, {-4000, 4720}, {-9000, 4720}, {-3719, 4719}};
  ASSERT_FALSE(PressAt(model, 1000, y));
  for (const Step& step : steps) {
    MoveTo(model, step.x, y);
    EXPECT_EQ(model.scroll, step.scroll) << "pointer at " << step.x;
  }
  ReleaseAt(model, -3719, y);
  EXPECT_EQ(model.scroll, 4719);
  // A new drag starts from where the last one left the tray.
  PressAt(model, 100, y);
  ReleaseAt(model, 150, y);
  EXPECT_EQ(model.scroll, 4669);
  // Moves without the button change nothing.
  EXPECT_FALSE(MoveTo(model, 900, y));
  EXPECT_EQ(model.scroll, 4669);
}

TEST(PracticeModel, ScrollStartsOnlyInTheTrayStrip) {
  PracticeModel model = MakePracticeModel(WidePuzzle(), {});
  const PracticeLayout& l = model.layout;
  for (int32_t y : {l.trayTop - 1, l.bandTop, l.boardTop + 5}) {
    PressAt(model, 1000, y);
    MoveTo(model, 500, y);
    ReleaseAt(model, 500, y);
    EXPECT_EQ(model.scroll, 0) << "pressed at y " << y;
  }
  PressAt(model, 1000, l.trayTop);
  ReleaseAt(model, 500, l.bandTop + 100);
  EXPECT_EQ(model.scroll, 500);
}

TEST(PracticeModel, PressingAPieceInItsBoxButOffItsCellsScrolls) {
  PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
  const Point hole = TrayCell(model, 0, 1, 1);  // "X." has no cell there
  EXPECT_FALSE(PressAt(model, hole.x, hole.y));
  EXPECT_EQ(model.drag.kind, DragKind::Scroll);
}

TEST(PracticeModel, DropPutsTheGrabbedCellOnTheBoardCellUnderThePointer) {
  PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
  // Grab "XXX" by its right-most cell and drop it on row 2, column 3: the
  // piece covers row 2, columns 1 to 3.
  const Point from = TrayCell(model, 1, 0, 2);
  ASSERT_TRUE(PressAt(model, from.x, from.y));
  EXPECT_EQ(model.drag.piece, 1);
  const Point to = BoardCell(model, 2, 3);
  EXPECT_TRUE(MoveTo(model, to.x, to.y));
  EXPECT_TRUE(ReleaseAt(model, to.x + 1, to.y - 1));
  EXPECT_TRUE(model.placed[1].placed);
  EXPECT_EQ(model.placed[1].row, 2);
  EXPECT_EQ(model.placed[1].col, 1);
  EXPECT_EQ(model.tray, (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(StatusText(model), "practice: 1 of 5 placed");
  EXPECT_EQ(model.drag.kind, DragKind::None);
}

TEST(PracticeModel, TheTrayClosesUpBehindAPlacedPiece) {
  PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
  const Point first = TrayCell(model, 0, 0, 0);
  Drag(model, first, BoardCell(model, 0, 0));
  ASSERT_TRUE(model.placed[0].placed);
  // The next piece now lies exactly where the first one lay.
  EXPECT_EQ(TrayPieceX(model, 0), 40);
  PressAt(model, first.x, first.y);
  EXPECT_EQ(model.drag.piece, 1);
  EXPECT_EQ(model.drag.grabRow, 0);
  EXPECT_EQ(model.drag.grabCol, 0);
  ReleaseAt(model, first.x, first.y);
}

TEST(PracticeModel, RefusedDropsReturnThePieceToItsTrayPlace) {
  struct Case {
    const char* name;
    int row;  // board cell under the pointer, grabbing "XX/X." by (0, 0)
    int col;
  };
  const std::vector<Case> cases = {
      {"over the blocked cell", 1, 1},  // covers (1, 1), (1, 2) blocked
      {"over a placed piece", 0, 2},    // (0, 3) is taken by the I piece
      {"hanging off the right edge", 0, 3}, {"hanging off the bottom", 2, 0},
      {"left of the board", 0, -1},         {"above the board", -3, 0},
  };
  for (const Case& c : cases) {
    PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
    // First an I piece "X/X" on rows 0-1 of column 3.
    Drag(model, TrayCell(model, 2, 0, 0), BoardCell(model, 0, 3));
    ASSERT_TRUE(model.placed[2].placed) << c.name;
    const std::vector<int> tray = model.tray;
    const Point target = BoardCell(model, c.row, c.col);
    Drag(model, TrayCell(model, 0, 0, 0), target);
    EXPECT_FALSE(model.placed[0].placed) << c.name;
    EXPECT_EQ(model.tray, tray) << c.name;
    EXPECT_EQ(PlacedCount(model), 1) << c.name;
  }
}

TEST(PracticeModel, ADropFarFromTheBoardIsRefused) {
  PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
  Drag(model, TrayCell(model, 4, 0, 0), {5, 5});
  EXPECT_FALSE(model.placed[4].placed);
  EXPECT_EQ(model.tray.size(), 5u);
}

TEST(PracticeModel, PlacingEveryPieceSolvesThePuzzle) {
  // Free cells: row 0 all, row 1 all but column 2, row 2 all.
  Puzzle puzzle;
  puzzle.board = {"....", "..#.", "...."};
  puzzle.pieces = {Piece({"XXX"}), Piece({"XX", "XX"}),
                   Piece({"XX", ".X", ".X"})};
  PracticeModel model = MakePracticeModel(puzzle, {});
  struct Move {
    int pieceRow, pieceCol;  // grabbed cell of the first tray piece
    int boardRow, boardCol;  // where it goes
    const char* status;
  };
  const std::vector<Move> moves = {
      {0, 2, 2, 2, "practice: 1 of 3 placed"},  // XXX on row 2
      {1, 1, 1, 1, "practice: 2 of 3 placed"},  // XX/XX top left
      {2, 1, 2, 3, "practice: solved"},         // the hook on the right
  };
  for (const Move& m : moves) {
    Drag(model, TrayCell(model, 0, m.pieceRow, m.pieceCol),
         BoardCell(model, m.boardRow, m.boardCol));
    EXPECT_EQ(StatusText(model), m.status);
  }
  EXPECT_TRUE(IsSolved(model));
  EXPECT_TRUE(model.tray.empty());
  EXPECT_EQ(TrayContentWidth(model), 1920);
}

TEST(PracticeModel, ScrollIsClampedWhenTheTrayShrinks) {
  PracticeModel model = MakePracticeModel(WidePuzzle(), WithTrayMargin(240));
  const int32_t y = model.layout.trayTop + 2;
  Drag(model, {1900, y}, {-5000, y});
  ASSERT_EQ(model.scroll, MaxScroll(model));
  // The last piece shows on screen; put it on the board's top-left corner.
  const size_t last = model.tray.size() - 1;
  Drag(model, TrayCell(model, last, 0, 0), BoardCell(model, 0, 0));
  ASSERT_EQ(PlacedCount(model), 1);
  EXPECT_EQ(model.scroll, MaxScroll(model));
  EXPECT_EQ(MaxScroll(model), 6640 - 160 - 1920);
}

TEST(PracticeModel, HeldPieceFollowsThePointerAndKeepsItsGrabOffset) {
  PracticeModel model = MakePracticeModel(SmallPuzzle(), {});
  const Point from = TrayCell(model, 3, 1, 1);
  ASSERT_TRUE(PressAt(model, from.x + 3, from.y - 4));
  EXPECT_EQ(model.drag.piece, 3);
  EXPECT_EQ(model.drag.grabRow, 1);
  EXPECT_EQ(model.drag.grabCol, 1);
  EXPECT_EQ(model.drag.offsetX, 40 + 20 + 3);
  EXPECT_EQ(model.drag.offsetY, 40 + 20 - 4);
  EXPECT_TRUE(MoveTo(model, 700, 90));
  EXPECT_FALSE(MoveTo(model, 700, 90));
  EXPECT_EQ(model.drag.pointerX, 700);
  EXPECT_EQ(model.drag.pointerY, 90);
  // A second press while holding changes nothing.
  EXPECT_FALSE(PressAt(model, 10, model.layout.trayTop + 2));
  EXPECT_EQ(model.drag.piece, 3);
}

// A tray drawn smaller than the board: its pieces lie at the tray's pitch;
// a grabbed piece is held at the board's size with the grabbed cell under
// the pointer, as far into it as the pointer was into the tray cell, and
// dropped with that cell on the board cell under the pointer.
TEST(PracticeModel, ATraySmallerThanTheBoardHoldsAndDropsAtTheBoardsSize) {
  PracticeSettings settings;
  settings.trayPitch = 24;
  PracticeModel model = MakePracticeModel(SmallPuzzle(), settings);
  EXPECT_EQ(TrayPieceX(model, 0), 24);
  EXPECT_EQ(TrayPieceX(model, 1), 24 + 48 + 24);
  // "X." over "XX", grabbed by its lower right cell, 6 pixels into it
  // from its left and 3 from its top.
  const int32_t cellLeft = TrayPieceX(model, 3) + 24;
  const int32_t cellTop = model.layout.pieceTop + 24;
  ASSERT_TRUE(PressAt(model, cellLeft + 6, cellTop + 3));
  EXPECT_EQ(model.drag.piece, 3);
  EXPECT_EQ(model.drag.grabRow, 1);
  EXPECT_EQ(model.drag.grabCol, 1);
  EXPECT_EQ(model.drag.offsetX, 40 + 10);
  EXPECT_EQ(model.drag.offsetY, 40 + 5);
  const Point to = BoardCell(model, 2, 1);
  ReleaseAt(model, to.x, to.y);
  EXPECT_TRUE(model.placed[3].placed);
  EXPECT_EQ(model.placed[3].row, 1);
  EXPECT_EQ(model.placed[3].col, 0);
}

TEST(PracticeModel, SettingsAreKeptSane) {
  const PracticeModel model =
      MakePracticeModel(SmallPuzzle(), {1920, 1080, 2, 9});
  EXPECT_EQ(model.settings.pitch, 3);
  EXPECT_EQ(model.settings.cell, 2);
  // The tray's pitch lies from half the board's to the board's.
  const std::pair<int32_t, int32_t> trayPitches[] = {
      {0, 40}, {10, 20}, {31, 31}, {50, 40}};
  for (const auto& [asked, kept] : trayPitches) {
    PracticeSettings settings;
    settings.trayPitch = asked;
    EXPECT_EQ(TrayPitch(MakePracticeModel(SmallPuzzle(), settings).settings),
              kept)
        << asked;
  }
}

// How trays differ after a drop and how they lay out pieces of different
// heights: each style's tray, after the first piece of SmallPuzzle is placed.
struct TrayBehaviourCase {
  const char* name;
  PracticeSettings settings;
  std::vector<int> tray;           // pieces left, in order
  std::vector<int32_t> trayX;      // their content x
  std::vector<int32_t> topOffset;  // each piece's top below pieceTop
};

void PrintTo(const TrayBehaviourCase& c, std::ostream* out) { *out << c.name; }

class TrayBehaviourTest : public testing::TestWithParam<TrayBehaviourCase> {};

TEST_P(TrayBehaviourTest, PlacesAndRefillsAsItsStyleSays) {
  const TrayBehaviourCase& c = GetParam();
  PracticeModel model = MakePracticeModel(SmallPuzzle(), c.settings);
  const Point first{TrayPieceX(model, 0) + 20, TrayPieceTop(model, 0) + 20};
  Drag(model, first, BoardCell(model, 0, 0));
  ASSERT_TRUE(model.placed[0].placed);
  EXPECT_EQ(model.tray, c.tray);
  EXPECT_EQ(model.trayX, c.trayX);
  for (size_t slot = 0; slot < model.tray.size(); ++slot)
    EXPECT_EQ(TrayPieceTop(model, model.tray[slot]) - model.layout.pieceTop,
              c.topOffset[slot])
        << "slot " << slot;
  // Every piece is taken up where it is drawn.
  for (size_t slot = 0; slot < model.tray.size(); ++slot) {
    const int piece = model.tray[slot];
    PracticeModel trial = model;
    ASSERT_TRUE(PressAt(trial, TrayPieceX(model, slot) + 20,
                        TrayPieceTop(model, piece) + 20))
        << "slot " << slot;
    EXPECT_EQ(trial.drag.piece, piece);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TrayBehaviourTest,
    testing::Values(
        // Pieces 1..4: XXX, X/X, X./XX, X; two rows at most.
        TrayBehaviourCase{"ClosesUpTopAligned",
                          {},
                          {1, 2, 3, 4},
                          {40, 200, 280, 400},
                          {0, 0, 0, 0}},
        TrayBehaviourCase{
            "LeavesTheGapCentred",
            {.align = PieceAlignment::Centre, .refill = TrayRefill::Gap},
            {1, 2, 3, 4},
            {160, 320, 400, 520},
            {20, 0, 0, 20}},
        TrayBehaviourCase{
            "FillsTheGapWithTheLastBottomAligned",
            {.align = PieceAlignment::Bottom, .refill = TrayRefill::Last},
            {4, 1, 2, 3},
            {40, 160, 320, 400},
            {40, 40, 0, 0}}),
    [](const testing::TestParamInfo<TrayBehaviourCase>& info) {
      return std::string(info.param.name);
    });

TEST(PracticeModel, AHiddenHeldPieceDrawsNothingWhileItMoves) {
  PracticeModel model = MakePracticeModel(
      SmallPuzzle(), {.held = HeldDrawing::Hidden, .hover = true});
  const Point cell = TrayCell(model, 1, 0, 0);
  // Hover lights the piece under the pointer, with the button up.
  EXPECT_TRUE(MoveTo(model, cell.x, cell.y));
  EXPECT_EQ(model.hovered, 1);
  EXPECT_FALSE(MoveTo(model, cell.x + 1, cell.y));
  ASSERT_TRUE(PressAt(model, cell.x, cell.y));
  // Carried, it changes nothing on screen until the drop.
  EXPECT_FALSE(MoveTo(model, cell.x + 100, cell.y - 100));
  EXPECT_TRUE(ReleaseAt(model, cell.x + 100, cell.y - 100));
  EXPECT_FALSE(model.placed[1].placed);
}

}  // namespace
