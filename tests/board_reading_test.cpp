#include "vision/board_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "solver/shapes.h"
#include "tests/case_names.h"
#include "vision/lattice.h"

namespace {

struct Colour {
  uint8_t red, green, blue;
};
constexpr Colour kBackground{40, 60, 90};
constexpr Colour kWhite{255, 255, 255};

void Fill(const desktop::PixelTarget& target, int32_t x0, int32_t y0,
          int32_t width, int32_t height, Colour colour) {
  for (int32_t y = y0; y < y0 + height; ++y)
    for (int32_t x = x0; x < x0 + width; ++x) {
      uint8_t* p = target.rows[y] + 3 * x;
      p[0] = colour.blue;
      p[1] = colour.green;
      p[2] = colour.red;
    }
}

// A board drawn as white cells of `cell` pixels every `pitch` pixels from
// (left, top); '.' is a cell, '#' a lattice position without one.
struct BoardPicture {
  std::vector<std::string> rows;
  int32_t left = 100;
  int32_t top = 50;
  int32_t pitch = 40;
  int32_t cell = 36;
};

void DrawBoard(const BoardPicture& picture) {
  const desktop::PixelTarget screen = sim::Screen();
  for (size_t j = 0; j < picture.rows.size(); ++j)
    for (size_t k = 0; k < picture.rows[j].size(); ++k)
      if (picture.rows[j][k] == '.')
        Fill(screen, picture.left + static_cast<int32_t>(k) * picture.pitch,
             picture.top + static_cast<int32_t>(j) * picture.pitch,
             picture.cell, picture.cell, kWhite);
}

std::vector<int32_t> ExpectedMasks(const std::vector<std::string>& rows) {
  std::vector<int32_t> masks;
  for (const std::string& row : rows) {
    uint32_t mask = 0;
    for (size_t k = 0; k < row.size(); ++k)
      if (row[k] == '#') mask |= uint32_t{1} << (row.size() - 1 - k);
    masks.push_back(static_cast<int32_t>(mask));
  }
  return masks;
}

class BoardReadingTest : public testing::Test {
 protected:
  void StartScreen(int32_t width, int32_t height) {
    sim::Reset(width, height);
    SetFrameSize(screenFrame, width, height);
    Fill(sim::Screen(), 0, 0, width, height, kBackground);
  }

  // A board left by an earlier reading, to see whether it is overwritten.
  void SetEarlierBoard() {
    board = Tpole{2, 3, {5, 0}};
    boardRightX = 777;
    boardTopY = 555;
  }

  void ExpectEarlierBoardKept() {
    EXPECT_EQ(board.rows, 2);
    EXPECT_EQ(board.cols, 3);
    EXPECT_EQ(board.masks, (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(boardRightX, 777);
    EXPECT_EQ(boardTopY, 555);
  }
};

struct LayoutCase {
  const char* name;
  std::vector<std::string> rows;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class BoardLayoutTest : public BoardReadingTest,
                        public testing::WithParamInterface<LayoutCase> {};

TEST_P(BoardLayoutTest, SetsBitsExactlyWhereNoWhiteCellIs) {
  StartScreen(1920, 1080);
  BoardPicture picture;
  picture.rows = GetParam().rows;
  DrawBoard(picture);
  SetEarlierBoard();

  const long double meanArea = ReadBoard();

  EXPECT_EQ(meanArea, 36 * 36);
  const int32_t cols = static_cast<int32_t>(picture.rows.front().size());
  ASSERT_EQ(board.rows, picture.rows.size());
  ASSERT_EQ(board.cols, cols);
  EXPECT_EQ(board.masks, ExpectedMasks(picture.rows));
  // Centres of 36-pixel cells lie 17.5 pixels in, rounded half up.
  EXPECT_EQ(boardRightX, picture.left + (cols - 1) * picture.pitch + 18);
  EXPECT_EQ(boardTopY, picture.top + 18);
  EXPECT_FALSE(LatticeTooLarge());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BoardLayoutTest,
    testing::Values(LayoutCase{"FullRectangle", {"....", "....", "...."}},
                    LayoutCase{"Holes", {".....", ".#.#.", ".....", "..#.."}},
                    LayoutCase{"IrregularOutline",
                               {"##...", "#....", ".....", "...##"}},
                    LayoutCase{"SingleRow", {"..#.."}},
                    LayoutCase{"ThirtyTwoColumnsHighBit",
                               {"#...............................",
                                "...............................#",
                                "................................"}}),
    NamedByPrintout{});

TEST_F(BoardReadingTest, CellsAtTheScreenEdgeLoseTheOuterPixelLine) {
  constexpr int32_t kWidth = 400;
  StartScreen(kWidth, 300);
  BoardPicture picture;
  picture.rows = {"...", "..."};
  picture.left = kWidth - 116;  // the right-most cells end on the last column
  DrawBoard(picture);

  ASSERT_GT(ReadBoard(), 0);

  EXPECT_EQ(board.rows, 2);
  EXPECT_EQ(board.cols, 3);
  EXPECT_EQ(board.masks, (std::vector<int32_t>{0, 0}));
  // The right-most cells keep columns W - 36 to W - 2: centre W - 19, where
  // the whole cell would give W - 18.
  EXPECT_EQ(boardRightX, kWidth - 19);
  for (int32_t y = 0; y < 300; y += 7) {
    const uint8_t* right = PixelAt(screenFrame, kWidth - 1, y);
    EXPECT_EQ(right[0] | right[1] | right[2], 0) << "row " << y;
  }
}

TEST_F(BoardReadingTest, BlackRingLeavesTheInsideAsCaptured) {
  StartScreen(6, 5);
  Fill(sim::Screen(), 0, 0, 6, 5, kWhite);
  BlackenOuterRing(screenFrame);  // nothing captured yet: no crash on white
  ReadBoard();
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool ring = x == 0 || y == 0 || x == 5 || y == 4;
      const uint8_t* p = PixelAt(screenFrame, x, y);
      EXPECT_EQ(p[2], ring ? 0 : 255) << x << "," << y;
    }
}

TEST_F(BoardReadingTest, NoBoardLeavesTheEarlierBoard) {
  StartScreen(640, 480);
  Fill(sim::Screen(), 0, 400, 640, 30, kWhite);  // a white band is no cell
  SetEarlierBoard();

  EXPECT_FALSE(ReadBoard() > 0);

  ExpectEarlierBoardKept();
}

TEST_F(BoardReadingTest, SquaresTooUnequalToKeepAnyAreNoBoard) {
  StartScreen(640, 480);
  // 225 and 400 pixels: both more than 10% away from their mean, so the
  // scan keeps no centre and leaves no lattice to read.
  Fill(sim::Screen(), 100, 100, 15, 15, kWhite);
  Fill(sim::Screen(), 200, 100, 20, 20, kWhite);
  SetEarlierBoard();

  EXPECT_EQ(ReadBoard(), 0);

  ExpectEarlierBoardKept();
}

struct SizeCase {
  int32_t cols;
  int32_t rows;
  bool tooLarge;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.cols << " columns by " << c.rows << " rows"
       << (c.tooLarge ? " too large" : "");
}

class BoardSizeTest : public BoardReadingTest,
                      public testing::WithParamInterface<SizeCase> {};

TEST_P(BoardSizeTest, LatticeOverTheMaskLimitsLeavesTheBoard) {
  const SizeCase size = GetParam();
  BoardPicture picture;
  picture.rows.assign(static_cast<size_t>(size.rows),
                      std::string(static_cast<size_t>(size.cols), '.'));
  picture.left = 2;
  picture.top = 2;
  picture.pitch = 17;
  picture.cell = 15;  // 225 pixels, just over the smallest cell
  StartScreen(size.cols * 17 + 4, size.rows * 17 + 4);
  DrawBoard(picture);
  SetEarlierBoard();

  EXPECT_EQ(ReadBoard(), 225);

  EXPECT_EQ(LatticeTooLarge(), size.tooLarge);
  if (size.tooLarge) {
    ExpectEarlierBoardKept();
  } else {
    EXPECT_EQ(board.cols, size.cols);
    EXPECT_EQ(board.rows, size.rows);
    EXPECT_EQ(board.masks, std::vector<int32_t>(size.rows, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizeTest,
                         testing::Values(SizeCase{32, 3, false},
                                         SizeCase{33, 3, true},
                                         SizeCase{1, 255, false},
                                         SizeCase{1, 256, true}),
                         NamedByPrintout{});

TEST(LatticeRowMaskTest, MarksColumnZeroAsTheHighestUsedBit) {
  EXPECT_EQ(LatticeRowMask({1, 0, 1}, 0), 2);
  EXPECT_EQ(LatticeRowMask({1, 1, 1}, 0), 0);
  EXPECT_EQ(LatticeRowMask({1, 1, 0}, 1), 6);
  EXPECT_EQ(LatticeRowMask({0, 1, 1}, 1), 3);
  std::vector<uint8_t> wide(32, 0);
  wide[0] = 1;
  EXPECT_EQ(static_cast<uint32_t>(LatticeRowMask(wide, 1)), 0x80000000u);
}

}  // namespace
