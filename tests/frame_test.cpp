#include "vision/frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "tests/case_names.h"

namespace {

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

Rgb PixelOf(const ScreenFrame& frame, int32_t x, int32_t y) {
  const uint8_t* p = PixelAt(frame, x, y);
  return {p[2], p[1], p[0]};
}

// A colour of its own for every pixel, never white or black.
Rgb Marker(int32_t x, int32_t y) {
  return {static_cast<uint8_t>(10 + x), static_cast<uint8_t>(10 + y), 77};
}

void FillWithMarkers(ScreenFrame& frame) {
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x) {
      const Rgb c = Marker(x, y);
      SetPixel(frame, x, y, c.red, c.green, c.blue);
    }
}

void Fill(ScreenFrame& frame, Rgb c) {
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x)
      SetPixel(frame, x, y, c.red, c.green, c.blue);
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{90, 90, 90};

// The row table names every row, top first, rows apart and inside the
// storage, the last row's pixels included.
void ExpectSoundRowTable(const ScreenFrame& frame) {
  ASSERT_EQ(frame.rowTable.size(), static_cast<size_t>(frame.height));
  const size_t rowBytes = 3 * static_cast<size_t>(frame.width);
  for (size_t y = 0; y < frame.rowTable.size(); ++y) {
    EXPECT_GE(frame.rowTable[y], frame.pixels.data());
    EXPECT_LE(frame.rowTable[y] + rowBytes,
              frame.pixels.data() + frame.pixels.size());
    if (y > 0) {
      EXPECT_GE(frame.rowTable[y], frame.rowTable[y - 1] + rowBytes);
    }
  }
}

// --- Resizing -------------------------------------------------------------

struct ResizeCase {
  const char* name;
  int32_t width, height, newWidth, newHeight;
};

void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

class FrameResizeTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(FrameResizeTest, KeepsTheCommonAreaAndWhitensTheRest) {
  const ResizeCase& c = GetParam();
  ScreenFrame frame;
  SetFrameSize(frame, c.width, c.height);
  FillWithMarkers(frame);

  SetFrameWidth(frame, c.newWidth);
  SetFrameHeight(frame, c.newHeight);

  ASSERT_EQ(frame.width, c.newWidth);
  ASSERT_EQ(frame.height, c.newHeight);
  ExpectSoundRowTable(frame);
  for (int32_t y = 0; y < c.newHeight; ++y)
    for (int32_t x = 0; x < c.newWidth; ++x) {
      const bool old = x < c.width && y < c.height;
      EXPECT_EQ(PixelOf(frame, x, y), old ? Marker(x, y) : kWhite)
          << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameResizeTest,
    testing::Values(ResizeCase{"WidenByThree", 4, 3, 7, 3},
                    ResizeCase{"NarrowByTwo", 5, 3, 3, 3},
                    ResizeCase{"Heighten", 3, 2, 3, 5},
                    ResizeCase{"Shorten", 3, 5, 3, 1},
                    ResizeCase{"WidenAndShorten", 2, 4, 6, 2},
                    ResizeCase{"NarrowAndHeighten", 6, 2, 1, 4},
                    ResizeCase{"ToNothing", 4, 4, 0, 0},
                    ResizeCase{"FromNothing", 0, 0, 3, 2},
                    ResizeCase{"OddWidthsPad", 1, 3, 5, 3}),
    NamedByPrintout{});

TEST(FrameResizeRuleTest, TheSameValueChangesNothing) {
  ScreenFrame frame;
  SetFrameSize(frame, 5, 4);
  FillWithMarkers(frame);
  const uint8_t* storage = frame.pixels.data();
  const std::vector<uint8_t*> rows = frame.rowTable;

  SetFrameWidth(frame, 5);
  SetFrameHeight(frame, 4);
  SetFrameSize(frame, 5, 4);

  EXPECT_EQ(frame.pixels.data(), storage);
  EXPECT_EQ(frame.rowTable, rows);
  EXPECT_EQ(PixelOf(frame, 4, 3), Marker(4, 3));
}

TEST(FrameResizeRuleTest, EveryResizeRebuildsTheRowTable) {
  ScreenFrame frame;
  SetFrameSize(frame, 3, 3);
  for (int32_t width = 4; width < 40; width += 5) {
    SetFrameWidth(frame, width);
    ExpectSoundRowTable(frame);
    SetPixel(frame, width - 1, 2, 1, 2, 3);  // the last pixel is writable
    EXPECT_EQ(PixelOf(frame, width - 1, 2), (Rgb{1, 2, 3}));
  }
}

// --- Lines
// ----------------------------------------------------------------------

struct LineCase {
  const char* name;
  int32_t x0, y0, x1, y1;
  // The black pixels expected, as a picture of the 5 x 4 frame ('#' black).
  const char* picture[4];
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class DrawLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(DrawLineTest, BlackensFromTheStartToBeforeTheEndInsideTheFrame) {
  const LineCase& c = GetParam();
  ScreenFrame frame;
  SetFrameSize(frame, 5, 4);
  Fill(frame, kGrey);

  DrawLine(frame, c.x0, c.y0, c.x1, c.y1);

  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(PixelOf(frame, x, y), c.picture[y][x] == '#' ? kBlack : kGrey)
          << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DrawLineTest,
    testing::Values(
        LineCase{"VerticalBeyondBothEdges",
                 2,
                 -1,
                 2,
                 5,
                 {"..#..", "..#..", "..#..", "..#.."}},
        LineCase{"HorizontalBeyondBothEdges",
                 -1,
                 1,
                 6,
                 1,
                 {".....", "#####", ".....", "....."}},
        LineCase{"VerticalStartDrawnEndNot",
                 1,
                 1,
                 1,
                 3,
                 {".....", ".#...", ".#...", "....."}},
        LineCase{"VerticalUpwards",
                 3,
                 3,
                 3,
                 0,
                 {".....", "...#.", "...#.", "...#."}},
        LineCase{"HorizontalStartDrawnEndNot",
                 0,
                 2,
                 3,
                 2,
                 {".....", ".....", "###..", "....."}},
        LineCase{"HorizontalLeftwards",
                 4,
                 0,
                 1,
                 0,
                 {"..###", ".....", ".....", "....."}},
        LineCase{"OnTheLastColumn",
                 4,
                 -3,
                 4,
                 4,
                 {"....#", "....#", "....#", "....#"}},
        LineCase{
            "OnTheLastRow", -9, 3, 5, 3, {".....", ".....", ".....", "#####"}},
        LineCase{"JustOutsideRight",
                 5,
                 -1,
                 5,
                 5,
                 {".....", ".....", ".....", "....."}},
        LineCase{"JustOutsideAbove",
                 -1,
                 -1,
                 6,
                 -1,
                 {".....", ".....", ".....", "....."}},
        LineCase{
            "SinglePoint", 2, 2, 2, 2, {".....", ".....", ".....", "....."}}),
    NamedByPrintout{});

// --- Copies
// ---------------------------------------------------------------------

class ScreenToFrameTest : public testing::Test {
 protected:
  // A 20 x 12 screen with a marker colour in every pixel.
  void SetUp() override {
    sim::Reset(20, 12);
    const desktop::PixelTarget screen = sim::Screen();
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 20; ++x) {
        const Rgb c = Marker(x, y);
        uint8_t* p = screen.rows[y] + 3 * x;
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
      }
  }
};

TEST_F(ScreenToFrameTest, CopyFromScreenLeavesTheFrameOutsideTheRectangle) {
  ScreenFrame frame;
  SetFrameSize(frame, 8, 6);
  Fill(frame, kGrey);

  CopyFromScreen(frame, 2, 1, 3, 2, 10, 5);

  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(PixelOf(frame, x, y),
                inside ? Marker(10 + x - 2, 5 + y - 1) : kGrey)
          << "pixel " << x << "," << y;
    }
}

struct FrameCopyCase {
  const char* name;
  int32_t dstX, dstY, width, height, srcX, srcY;
};

void PrintTo(const FrameCopyCase& c, std::ostream* out) { *out << c.name; }

class CopyFrameTest : public testing::TestWithParam<FrameCopyCase> {};

// A 6 x 4 source of markers into a grey 5 x 5 frame: the part of the
// rectangle inside both frames is copied, nothing else changes.
TEST_P(CopyFrameTest, CopiesTheRectanglePartInsideBothFrames) {
  const FrameCopyCase& c = GetParam();
  ScreenFrame src;
  SetFrameSize(src, 6, 4);
  FillWithMarkers(src);
  ScreenFrame dst;
  SetFrameSize(dst, 5, 5);
  Fill(dst, kGrey);

  CopyFrame(dst, c.dstX, c.dstY, c.width, c.height, src, c.srcX, c.srcY);

  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const int64_t sx = int64_t{c.srcX} + x - c.dstX;
      const int64_t sy = int64_t{c.srcY} + y - c.dstY;
      const bool copied = x >= c.dstX && x < int64_t{c.dstX} + c.width &&
                          y >= c.dstY && y < int64_t{c.dstY} + c.height &&
                          sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
      EXPECT_EQ(PixelOf(dst, x, y), copied ? Marker(static_cast<int32_t>(sx),
                                                    static_cast<int32_t>(sy))
                                           : kGrey)
          << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, CopyFrameTest,
    testing::Values(FrameCopyCase{"Inside", 1, 1, 3, 2, 2, 1},
                    FrameCopyCase{"Whole", 0, 0, 5, 5, 0, 0},
                    FrameCopyCase{"TargetLeftTopCut", -2, -1, 4, 4, 0, 0},
                    FrameCopyCase{"TargetRightBottomCut", 3, 4, 5, 5, 0, 0},
                    FrameCopyCase{"SourceLeftTopCut", 0, 0, 4, 4, -2, -3},
                    FrameCopyCase{"SourceRightBottomCut", 1, 1, 4, 4, 4, 2},
                    FrameCopyCase{"BothCut", -1, 2, 7, 7, 3, -1},
                    FrameCopyCase{"NothingInCommon", 0, 0, 3, 3, 6, 0},
                    FrameCopyCase{"FarCorners", INT32_MIN + 1, 0, INT32_MAX, 2,
                                  0, 0},
                    FrameCopyCase{"EmptyRectangle", 1, 1, 0, 4, 0, 0}),
    NamedByPrintout{});

TEST(CopyFrameOverlapTest, ShiftsWithinOneFrameAsIfThroughACopy) {
  ScreenFrame frame;
  SetFrameSize(frame, 4, 6);
  FillWithMarkers(frame);

  CopyFrame(frame, 1, 2, 3, 4, frame, 0, 0);  // down and right, overlapping

  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const bool moved = x >= 1 && y >= 2;
      EXPECT_EQ(PixelOf(frame, x, y),
                moved ? Marker(x - 1, y - 2) : Marker(x, y))
          << "pixel " << x << "," << y;
    }
}

TEST(CopyFrameOverlapTest, ShiftsUpAndLeftWithinOneFrame) {
  ScreenFrame frame;
  SetFrameSize(frame, 4, 6);
  FillWithMarkers(frame);

  CopyFrame(frame, 0, 0, 3, 4, frame, 1, 2);

  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const bool moved = x < 3 && y < 4;
      EXPECT_EQ(PixelOf(frame, x, y),
                moved ? Marker(x + 1, y + 2) : Marker(x, y))
          << "pixel " << x << "," << y;
    }
}

}  // namespace
