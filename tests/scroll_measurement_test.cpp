#include "vision/scroll_measurement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_names.h"

namespace {

constexpr int32_t kWidth = 600;
constexpr int32_t kHeight = 60;
constexpr int32_t kStep = 100;

// Tray content as a function of its column: a flat light background, or a
// textured one, with a few flat-coloured pieces.
enum class Background { Flat, Textured };

struct Piece {
  int32_t left;
  int32_t width;
};

void Draw(ScreenFrame& frame, int32_t scrolled, Background background,
          const std::vector<Piece>& pieces) {
  SetFrameSize(frame, kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t c = x + scrolled;
      uint8_t shade = 230;
      if (background == Background::Textured) {
        uint32_t h = static_cast<uint32_t>(c / 4) * 0x9E3779B1u ^
                     static_cast<uint32_t>(y / 4) * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        shade = static_cast<uint8_t>(214 + (h >> 16) % 37);
      }
      SetPixel(frame, x, y, shade, shade, shade);
      for (const Piece& p : pieces)
        if (c >= p.left && c < p.left + p.width && y >= 20 && y < 50)
          SetPixel(frame, x, y, 200, 40, 40);
    }
  }
}

struct ShiftCase {
  const char* name;
  Background background;
  std::vector<Piece> pieces;
  int32_t shift;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class MeasureScrollTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(MeasureScrollTest, FindsTheShiftThePictureMoved) {
  const ShiftCase& c = GetParam();
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, c.background, c.pieces);
  Draw(after, 1000 + c.shift, c.background, c.pieces);

  const ScrollMeasurement m = MeasureScroll(before, after, kStep, 0);

  EXPECT_TRUE(m.consistent);
  EXPECT_EQ(m.shift, c.shift);
  EXPECT_TRUE(m.rowsMovedOtherwise.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, MeasureScrollTest,
    testing::Values(
        ShiftCase{"NoneTextured", Background::Textured, {}, 0},
        ShiftCase{"OneTextured", Background::Textured, {}, 1},
        ShiftCase{"OddTextured", Background::Textured, {}, 37},
        ShiftCase{"FullStepTextured", Background::Textured, {}, kStep},
        // A flat strip with one piece: only the piece tells the shift.
        ShiftCase{"OneOverFlat", Background::Flat, {{1200, 90}}, 1},
        ShiftCase{"OddOverFlat", Background::Flat, {{1200, 90}}, 27},
        ShiftCase{"FullStepOverFlat", Background::Flat, {{1200, 90}}, kStep},
        ShiftCase{"PieceAtTheLeftEdge", Background::Flat, {{1000, 150}}, 63},
        ShiftCase{"PieceComingInOnTheRight",
                  Background::Flat,
                  {{1000, 20}, {1590, 60}},
                  45}),
    NamedByPrintout{});

TEST(MeasureScrollEdgeTest, AFlatStripThatDidNotChangeMovedNothing) {
  ScreenFrame before;
  Draw(before, 0, Background::Flat, {});
  const ScrollMeasurement m = MeasureScroll(before, before, kStep, 0);
  EXPECT_TRUE(m.consistent);
  EXPECT_EQ(m.shift, 0);
}

TEST(MeasureScrollEdgeTest, AFlatOverlapTellsNothingSoTheWholeDragIsTaken) {
  // Before: one piece leaving on the left; after: all background but for a
  // piece come in on the right. Any shift from 40 to the step explains it.
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 0, Background::Flat, {{0, 30}, {700, 30}});
  Draw(after, kStep, Background::Flat, {{0, 30}, {700, 30}});
  const ScrollMeasurement m = MeasureScroll(before, after, kStep, 0);
  EXPECT_TRUE(m.consistent);
  EXPECT_EQ(m.shift, kStep);
}

TEST(MeasureScrollEdgeTest, MovesNoDragExplainsAreInconsistent) {
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, Background::Textured, {});
  for (const int32_t shift : {-1, -40, kStep + 1, 3 * kStep}) {
    Draw(after, 1000 + shift, Background::Textured, {});
    EXPECT_FALSE(MeasureScroll(before, after, kStep, 0).consistent)
        << "shift " << shift;
  }
}

TEST(MeasureScrollEdgeTest, AFewChangedColumnsAreToleratedNoMore) {
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, Background::Textured, {});
  Draw(after, 1060, Background::Textured, {});
  for (int32_t x = 300; x < 306; ++x) SetPixel(after, x, 5, 9, 9, 9);
  const ScrollMeasurement tolerated = MeasureScroll(before, after, kStep, 6);
  EXPECT_TRUE(tolerated.consistent);
  EXPECT_EQ(tolerated.shift, 60);
  EXPECT_FALSE(MeasureScroll(before, after, kStep, 5).consistent);
}

// A scroll bar along the strip's bottom rows: a light track whose thumb
// moves the other way from the content (and by a different amount), or a
// band that stays put while the content moves. Neither is tray content,
// nor does it hide the tray's shift.
struct DecorationCase {
  const char* name;
  int32_t thumbMove;  // columns the thumb moves to the right
  int32_t pieceMove;  // columns the content moves to the left
};

void PrintTo(const DecorationCase& c, std::ostream* os) { *os << c.name; }

class DecorationTest : public testing::TestWithParam<DecorationCase> {};

void DrawScrollBar(ScreenFrame& frame, int32_t thumbLeft) {
  for (int32_t y = kHeight - 10; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool thumb = x >= thumbLeft && x < thumbLeft + 150;
      SetPixel(frame, x, y, thumb ? 150 : 224, thumb ? 156 : 226,
               thumb ? 168 : 230);
    }
}

TEST_P(DecorationTest, RowsThatMoveOtherwiseAreSetApart) {
  const DecorationCase& c = GetParam();
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, Background::Textured, {{1100, 80}});
  Draw(after, 1000 + c.pieceMove, Background::Textured, {{1100, 80}});
  DrawScrollBar(before, 200);
  DrawScrollBar(after, 200 + c.thumbMove);

  const ScrollMeasurement m = MeasureScroll(before, after, kStep, 3);

  EXPECT_TRUE(m.consistent);
  EXPECT_EQ(m.shift, c.pieceMove);
  std::vector<int32_t> barRows;
  if (c.thumbMove != 0 && c.pieceMove != 0)
    for (int32_t y = kHeight - 10; y < kHeight; ++y) barRows.push_back(y);
  EXPECT_EQ(m.rowsMovedOtherwise, barRows);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, DecorationTest,
    testing::Values(DecorationCase{"ThumbTheOtherWay", 37, 80},
                    DecorationCase{"ThumbFurtherThanTheStepBack", 100, 100},
                    DecorationCase{"ThumbLeftBehind", 0, 64},
                    DecorationCase{"NothingMoved", 0, 0}),
    NamedByPrintout{});

TEST(DecorationEdgeTest, WhenMostOfTheStripMovesOtherwiseNothingSettles) {
  // Only a thin band moves with the drag; the rest goes the other way.
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, Background::Textured, {});
  Draw(after, 960, Background::Textured, {});
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x + 50 < kWidth; ++x)
      std::memcpy(PixelAt(after, x, y), PixelAt(before, x + 50, y), 3);
  EXPECT_FALSE(MeasureScroll(before, after, kStep, 0).consistent);
}

// A picture drawn part way: the top half moved, the bottom half not yet.
// MeasureScroll finds the move in the rows that changed; only the rows that
// did not change tell that the move is not all shown.
TEST(UnchangedRowsFitShiftTest, TellsAPictureDrawnPartWay) {
  const std::vector<Piece> pieces = {{150, 60}, {420, 90}};
  ScreenFrame before;
  ScreenFrame after;
  ScreenFrame half;
  Draw(before, 0, Background::Textured, pieces);
  Draw(after, kStep, Background::Textured, pieces);
  Draw(half, kStep, Background::Textured, pieces);
  for (int32_t y = kHeight / 2; y < kHeight; ++y)
    std::memcpy(PixelAt(half, 0, y), PixelAt(before, 0, y),
                3 * static_cast<size_t>(kWidth));

  EXPECT_TRUE(UnchangedRowsFitShift(before, after, kStep, 0));
  const ScrollMeasurement partWay = MeasureScroll(before, half, kStep, 0);
  ASSERT_TRUE(partWay.consistent);
  EXPECT_EQ(partWay.shift, kStep);
  EXPECT_FALSE(UnchangedRowsFitShift(before, half, kStep, 0));
}

}  // namespace
