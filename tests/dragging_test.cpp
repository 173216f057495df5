#include "actuation/dragging.h"

#include <gtest/gtest.h>

#include "pacing/pacing.h"
#include "platform/sim/sim_desktop.h"
#include "solver/search.h"
#include "vision/board_reading.h"
#include "vision/piece_extraction.h"

namespace {

struct Geometry {
  long double pitch;
  int32_t trayLeft, trayTop, boardRight, boardTop;
};

struct DragPointCase {
  const char* name;
  Geometry geometry;
  uint8_t cols;
  int32_t firstRow;
  Tplace placement;
  DragPoints expected;
};

void UseGeometry(const Geometry& g) {
  boardPitch = g.pitch;
  trayLeftX = g.trayLeft;
  trayTopY = g.trayTop;
  boardRightX = g.boardRight;
  boardTopY = g.boardTop;
}

elem PieceWithFirstRow(uint8_t cols, int32_t firstRow) {
  elem piece;
  piece.rows = 1;
  piece.cols = cols;
  piece.masks = {firstRow};
  return piece;
}

class DragPointsTest : public testing::TestWithParam<DragPointCase> {};

TEST_P(DragPointsTest, GrabsTheRightMostTopCellAndTargetsItsBoardCell) {
  const DragPointCase& c = GetParam();
  UseGeometry(c.geometry);
  const DragPoints points =
      DragPointsFor(PieceWithFirstRow(c.cols, c.firstRow), c.placement);
  EXPECT_EQ(points.grabX, c.expected.grabX);
  EXPECT_EQ(points.grabY, c.expected.grabY);
  EXPECT_EQ(points.targetX, c.expected.targetX);
  EXPECT_EQ(points.targetY, c.expected.targetY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragPointsTest,
    testing::Values(
        // Cells in the left two of three columns: t = 1, grab column 1.
        DragPointCase{"LeftTwoOfThree",
                      {40.0L, 120, 700, 900, 100},
                      3,
                      6,
                      {0, 0},
                      {160, 700, 860, 100}},
        // First row mask 1: the top-right cell; placement (0, 0) lands on
        // the board's top-right centre exactly.
        DragPointCase{"TopRightCell",
                      {40.0L, 120, 700, 900, 100},
                      4,
                      1,
                      {0, 0},
                      {240, 700, 900, 100}},
        // Half-pixel targets round up: 900 - 121.5 and 3 x 40.5 + 100.
        DragPointCase{"HalfPixelTarget",
                      {40.5L, 100, 650, 900, 100},
                      2,
                      2,
                      {2, 3},
                      {100, 650, 779, 222}},
        // Bit 31: a 32-column piece whose only top cell is its left-most.
        DragPointCase{"Bit31",
                      {10.0L, 5, 7, 400, 50},
                      32,
                      INT32_MIN,
                      {0, 1},
                      {5, 7, 90, 60}}),
    [](const testing::TestParamInfo<DragPointCase>& info) {
      return info.param.name;
    });

class DragPiecesTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(1000, 800);
    timerEvent = desktop::CreateAutoResetEvent();
    UseGeometry({40.0L, 120, 700, 900, 100});
    pieces = {PieceWithFirstRow(2, 3), PieceWithFirstRow(1, 1)};
    pieces[0].placements = {{0, 0}, {2, 1}};
    pieces[1].placements = {{5, 4}};
    searchStack.assign(2, Tcomb{});
    searchStack[0].current = 1;
    searchStack[1].current = 0;
  }
};

TEST_F(DragPiecesTest, PressesAtTheGrabPointAndReleasesAtTheTarget) {
  DragPieces();
  std::vector<sim::InputRecord> presses, releases;
  for (const sim::InputRecord& record : sim::InputLog()) {
    if (record.kind == sim::InputRecord::Kind::Press) presses.push_back(record);
    if (record.kind == sim::InputRecord::Kind::Release)
      releases.push_back(record);
  }
  ASSERT_EQ(presses.size(), 2u);
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_EQ(presses[0].x, 160);  // grab column 1 of 2
  EXPECT_EQ(presses[0].y, 700);
  EXPECT_EQ(releases[0].x, 820);  // t 0 + shift 2 columns left of 900
  EXPECT_EQ(releases[0].y, 140);
  EXPECT_EQ(presses[1].x, 120);
  EXPECT_EQ(releases[1].x, 700);  // 5 columns left
  EXPECT_EQ(releases[1].y, 260);
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST_F(DragPiecesTest, TakesFiveHundredEightyFourPeriodsPerPiece) {
  DragPieces();
  EXPECT_EQ(sim::TimerPeriodsElapsed(), 2 * 584);
  // Jump, press, 40 glide steps, release for each piece.
  EXPECT_EQ(sim::InputLog().size(), 2u * 43u);
}

TEST_F(DragPiecesTest, HoldsTheButtonOnlyBetweenPressAndRelease) {
  DragPieces();
  bool down = false;
  int64_t pressedAt = 0;
  for (const sim::InputRecord& record : sim::InputLog()) {
    if (record.kind == sim::InputRecord::Kind::Press) {
      EXPECT_FALSE(down);
      down = true;
      pressedAt = record.timeUs;
    } else if (record.kind == sim::InputRecord::Kind::Release) {
      EXPECT_TRUE(down);
      down = false;
      // 31 periods after the press, 40 x 3 glide periods, 201 before release
      EXPECT_EQ(record.timeUs - pressedAt, (31 + 120 + 201) * 2000);
    }
  }
  EXPECT_FALSE(down);
}

TEST_F(DragPiecesTest, AnEmptyStackMovesNothing) {
  searchStack.clear();
  DragPieces();
  EXPECT_TRUE(sim::InputLog().empty());
}

}  // namespace
