#include "vision/scroll_measurement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

  const ScrollMeasurement m = MeasureScroll(
      ColumnFingerprints(before), ColumnFingerprints(after), kStep, 0);

  EXPECT_TRUE(m.consistent);
  EXPECT_EQ(m.shift, c.shift);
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
        ShiftCase{"PieceComingInOnTheRight", Background::Flat,
                  {{1000, 20}, {1590, 60}}, 45}),
    [](const testing::TestParamInfo<ShiftCase>& info) {
      return std::string(info.param.name);
    });

TEST(MeasureScrollEdgeTest, AFlatStripThatDidNotChangeMovedNothing) {
  ScreenFrame before;
  Draw(before, 0, Background::Flat, {});
  const std::vector<uint64_t> f = ColumnFingerprints(before);
  const ScrollMeasurement m = MeasureScroll(f, f, kStep, 0);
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
  const ScrollMeasurement m = MeasureScroll(
      ColumnFingerprints(before), ColumnFingerprints(after), kStep, 0);
  EXPECT_TRUE(m.consistent);
  EXPECT_EQ(m.shift, kStep);
}

TEST(MeasureScrollEdgeTest, MovesNoDragExplainsAreInconsistent) {
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, Background::Textured, {});
  for (const int32_t shift : {-1, -40, kStep + 1, 3 * kStep}) {
    Draw(after, 1000 + shift, Background::Textured, {});
    EXPECT_FALSE(MeasureScroll(ColumnFingerprints(before),
                               ColumnFingerprints(after), kStep, 0)
                     .consistent)
        << "shift " << shift;
  }
}

TEST(MeasureScrollEdgeTest, AFewChangedColumnsAreToleratedNoMore) {
  ScreenFrame before;
  ScreenFrame after;
  Draw(before, 1000, Background::Textured, {});
  Draw(after, 1060, Background::Textured, {});
  for (int32_t x = 300; x < 306; ++x) SetPixel(after, x, 5, 9, 9, 9);
  const std::vector<uint64_t> a = ColumnFingerprints(before);
  const std::vector<uint64_t> b = ColumnFingerprints(after);
  const ScrollMeasurement tolerated = MeasureScroll(a, b, kStep, 6);
  EXPECT_TRUE(tolerated.consistent);
  EXPECT_EQ(tolerated.shift, 60);
  EXPECT_FALSE(MeasureScroll(a, b, kStep, 5).consistent);
}

TEST(ColumnFingerprintsTest, ColumnsDifferingInOnePixelDiffer) {
  ScreenFrame frame;
  Draw(frame, 0, Background::Flat, {});
  SetPixel(frame, 7, kHeight - 1, 230, 230, 231);
  const std::vector<uint64_t> f = ColumnFingerprints(frame);
  ASSERT_EQ(f.size(), static_cast<size_t>(kWidth));
  EXPECT_EQ(f[6], f[8]);
  EXPECT_NE(f[7], f[6]);
}

}  // namespace
