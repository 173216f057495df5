#include "vision/lattice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_names.h"
#include "vision/labelling.h"

namespace {

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{200, 30, 40};
constexpr Rgb kBackground{60, 70, 80};

ScreenFrame BackgroundFrame(int32_t width, int32_t height) {
  ScreenFrame frame;
  SetFrameSize(frame, width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      SetPixel(frame, x, y, kBackground.red, kBackground.green,
               kBackground.blue);
  return frame;
}

void FillRect(ScreenFrame& frame, int32_t left, int32_t top, int32_t width,
              int32_t height, Rgb colour = kWhite) {
  for (int32_t y = top; y < top + height; ++y)
    for (int32_t x = left; x < left + width; ++x)
      SetPixel(frame, x, y, colour.red, colour.green, colour.blue);
}

long double ScanWhite(const ScreenFrame& frame) {
  return ScanLattice(kWhite.red, kWhite.green, kWhite.blue, frame);
}

using Grid = std::vector<std::vector<uint8_t>>;

struct SquareTestCase {
  const char* name;
  int32_t width;
  int32_t height;
  long double result;
};

void PrintTo(const SquareTestCase& c, std::ostream* out) { *out << c.name; }

class SquareTest : public testing::TestWithParam<SquareTestCase> {};

TEST_P(SquareTest, TakesRegionsOverTwoHundredPixelsWithinOnePercentOfASquare) {
  const SquareTestCase& c = GetParam();
  ScreenFrame frame = BackgroundFrame(c.width + 10, c.height + 10);
  FillRect(frame, 5, 5, c.width, c.height);
  EXPECT_EQ(ScanWhite(frame), c.result);
  EXPECT_EQ(latticeGrid.size(), c.result > 0 ? 1u : 0u);
  EXPECT_TRUE(regionTable.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SquareTest,
    testing::Values(SquareTestCase{"Side15", 15, 15, 225.0L},
                    SquareTestCase{"Side14NeverTested", 14, 14, 0.0L},
                    SquareTestCase{"Near20x26", 20, 26, 520.0L},
                    SquareTestCase{"Beyond20x27", 20, 27, 0.0L},
                    SquareTestCase{"Bar", 10, 60, 0.0L},
                    SquareTestCase{"Side60", 60, 60, 3600.0L}),
    NamedByPrintout{});

TEST(ScanLattice, HollowSquareIsNoCell) {
  ScreenFrame frame = BackgroundFrame(60, 60);
  FillRect(frame, 5, 5, 40, 40);
  FillRect(frame, 15, 15, 20, 20, kBackground);
  EXPECT_EQ(ScanWhite(frame), 0.0L);
  EXPECT_TRUE(latticeGrid.empty());
}

TEST(ScanLattice, OneSquareGivesOneCellAndNoPitch) {
  ScreenFrame frame = BackgroundFrame(60, 60);
  FillRect(frame, 10, 20, 15, 15);
  EXPECT_EQ(ScanWhite(frame), 225.0L);
  EXPECT_EQ(cellPitch, 2147483647.0L);
  EXPECT_EQ(centreMinX, 17);
  EXPECT_EQ(centreMaxX, 17);
  EXPECT_EQ(centreMinY, 27);
  EXPECT_EQ(centreMaxY, 27);
  EXPECT_EQ(latticeGrid, (Grid{{1}}));
}

TEST(ScanLattice, CellOfAnotherColourLeavesAZeroInTheGrid) {
  ScreenFrame frame = BackgroundFrame(140, 100);
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t column = 0; column < 3; ++column)
      FillRect(frame, 10 + 40 * column, 10 + 40 * row, 20, 20,
               row == 0 && column == 1 ? kRed : kWhite);
  EXPECT_EQ(ScanWhite(frame), 400.0L);
  EXPECT_EQ(cellPitch, 40.0L);
  EXPECT_EQ(latticeGrid, (Grid{{1, 0, 1}, {1, 1, 1}}));
  EXPECT_EQ(centreMinX, 20);
  EXPECT_EQ(centreMaxX, 100);
  EXPECT_EQ(centreMinY, 20);
  EXPECT_EQ(centreMaxY, 60);

  EXPECT_EQ(ScanLattice(kRed.red, kRed.green, kRed.blue, frame), 400.0L);
  EXPECT_EQ(latticeGrid, (Grid{{1}}));
  EXPECT_EQ(centreMinX, 60);
}

TEST(ScanLattice, AreaOutlierCountsInTheMeanButNotInTheGrid) {
  ScreenFrame frame = BackgroundFrame(270, 180);
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t column = 0; column < 5; ++column)
      FillRect(frame, 10 + 40 * column, 10 + 40 * row, 20, 20);
  FillRect(frame, 210, 10, 22, 22);  // where a sixth column would be
  EXPECT_EQ(ScanWhite(frame), 404.0L);
  EXPECT_EQ(cellPitch, 40.0L);
  EXPECT_EQ(centreMaxX, 180);
  EXPECT_EQ(latticeGrid, Grid(4, std::vector<uint8_t>(5, 1)));
}

TEST(ScanLattice, EvenSideCentreRoundsHalfUp) {
  ScreenFrame frame = BackgroundFrame(140, 90);
  FillRect(frame, 100, 50, 16, 16);  // columns 100..115, rows 50..65
  EXPECT_EQ(ScanWhite(frame), 256.0L);
  EXPECT_EQ(centreMinX, 108);  // 107.5
  EXPECT_EQ(centreMinY, 58);   // 57.5
}

TEST(ScanLattice, PitchIsTheNearestDistanceAndIndicesRoundByIt) {
  ScreenFrame frame = BackgroundFrame(90, 100);
  FillRect(frame, 10, 10, 20, 20);  // centre (20, 20)
  FillRect(frame, 40, 50, 20, 20);  // centre (50, 60): 30 across, 40 down
  EXPECT_EQ(ScanWhite(frame), 400.0L);
  EXPECT_EQ(cellPitch, 50.0L);
  // Last row 40 / 50 = 0.8 -> 1, last column 30 / 50 = 0.6 -> 1.
  EXPECT_EQ(latticeGrid, (Grid{{1, 0}, {0, 1}}));
}

TEST(ScanLattice, NoSquareLeavesPitchAndBoundsOfTheLastScan) {
  cellPitch = 41.5L;
  centreMinX = 3;
  centreMinY = 4;
  centreMaxX = 5;
  centreMaxY = 6;
  latticeGrid = Grid{{1}};
  ScreenFrame frame = BackgroundFrame(60, 60);
  FillRect(frame, 10, 10, 14, 14);
  FillRect(frame, 30, 10, 3, 40);
  EXPECT_EQ(ScanWhite(frame), 0.0L);
  EXPECT_TRUE(latticeGrid.empty());
  EXPECT_TRUE(regionTable.empty());
  EXPECT_EQ(cellPitch, 41.5L);
  EXPECT_EQ(centreMinX, 3);
  EXPECT_EQ(centreMinY, 4);
  EXPECT_EQ(centreMaxX, 5);
  EXPECT_EQ(centreMaxY, 6);
}

struct TwoSquaresCase {
  const char* name;
  int32_t smallSide;
  int32_t largeSide;
  size_t cells;  // ones in the grid
};

void PrintTo(const TwoSquaresCase& c, std::ostream* out) { *out << c.name; }

class TwoSquares : public testing::TestWithParam<TwoSquaresCase> {};

// With two squares both stay within 10% of their mean while the larger area
// is below 11/9 of the smaller; beyond that neither does.
TEST_P(TwoSquares, AreKeptOnlyWhileTheirAreasAreCloseToTheMean) {
  const TwoSquaresCase& c = GetParam();
  ScreenFrame frame = BackgroundFrame(130, 70);
  FillRect(frame, 5, 5, c.smallSide, c.smallSide);
  FillRect(frame, 65, 5, c.largeSide, c.largeSide);
  const long double small = c.smallSide * c.smallSide;
  const long double large = c.largeSide * c.largeSide;
  EXPECT_EQ(ScanWhite(frame), (small + large) / 2);
  size_t ones = 0;
  for (const auto& row : latticeGrid)
    for (const uint8_t cell : row) ones += cell;
  EXPECT_EQ(ones, c.cells);
  if (c.cells > 0) return;
  EXPECT_TRUE(latticeGrid.empty());
  EXPECT_EQ(cellPitch, 2147483647.0L);
  EXPECT_EQ(centreMinX, 2147483647);
  EXPECT_EQ(centreMinY, 2147483647);
  EXPECT_EQ(centreMaxX, 0);
  EXPECT_EQ(centreMaxY, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoSquares,
    testing::Values(TwoSquaresCase{"Close", 15, 16, 2},
                    TwoSquaresCase{"JustBeyondElevenNinths", 15, 17, 0},
                    TwoSquaresCase{"FarApart", 15, 40, 0}),
    NamedByPrintout{});

TEST(ScanLattice, SquareOnTheFrameEdgeIsMeasuredWithTheEdgeAsBorder) {
  ScreenFrame frame = BackgroundFrame(40, 40);
  FillRect(frame, 0, 0, 20, 20);
  EXPECT_EQ(ScanWhite(frame), 400.0L);
  EXPECT_EQ(centreMinX, 10);  // 9.5
  EXPECT_EQ(latticeGrid, (Grid{{1}}));
}

// Sums of coordinates and squared distances that pass 2^31 on wide frames
// (the tray frame spans many screens) still give the true centre and pitch.
TEST(ScanLattice, LargeRegionFarRightHasItsTrueCentre) {
  ScreenFrame frame = BackgroundFrame(14420, 420);
  FillRect(frame, 14000, 10, 400, 400);  // x sum about 2.2e9
  EXPECT_EQ(ScanWhite(frame), 160000.0L);
  EXPECT_EQ(centreMinX, 14200);  // 14199.5
  EXPECT_EQ(centreMinY, 210);    // 209.5
}

TEST(ScanLattice, CentresFarApartGiveTheirTrueDistance) {
  ScreenFrame frame = BackgroundFrame(50040, 30);
  FillRect(frame, 5, 5, 15, 15);      // centre (12, 12)
  FillRect(frame, 50005, 5, 15, 15);  // centre (50012, 12): 50000 across
  EXPECT_EQ(ScanWhite(frame), 225.0L);
  EXPECT_EQ(cellPitch, 50000.0L);
  EXPECT_EQ(latticeGrid, (Grid{{1, 1}}));
}

TEST(ScanLattice, EmptyFrameFindsNothing) {
  ScreenFrame frame;
  EXPECT_EQ(ScanWhite(frame), 0.0L);
  EXPECT_TRUE(latticeGrid.empty());
  EXPECT_TRUE(regionTable.empty());
}

}  // namespace
