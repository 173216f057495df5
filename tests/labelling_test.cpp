#include "vision/labelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/case_names.h"
#include "tests/labelling_model.h"

static void PrintTo(PixelPosition p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << ")";
}

namespace {

constexpr uint8_t kWhite = 255;

// A frame drawn from text: '#' is white, anything else dark grey.
ScreenFrame FrameFromText(const std::vector<std::string>& rows) {
  ScreenFrame frame;
  SetFrameSize(frame, static_cast<int32_t>(rows[0].size()),
               static_cast<int32_t>(rows.size()));
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x) {
      const bool white =
          rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
      SetPixel(frame, x, y, white ? kWhite : 40, white ? kWhite : 40,
               white ? kWhite : 40);
    }
  return frame;
}

ScreenFrame DarkFrame(int32_t width, int32_t height) {
  ScreenFrame frame;
  SetFrameSize(frame, width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) SetPixel(frame, x, y, 40, 40, 40);
  return frame;
}

void FillRect(ScreenFrame& frame, int32_t left, int32_t top, int32_t width,
              int32_t height) {
  for (int32_t y = top; y < top + height; ++y)
    for (int32_t x = left; x < left + width; ++x)
      SetPixel(frame, x, y, kWhite, kWhite, kWhite);
}

void LabelWhite(const ScreenFrame& frame) {
  regionTable.clear();
  LabelColourRegions(kWhite, kWhite, kWhite, frame);
}

std::vector<size_t> LiveRegions() {
  std::vector<size_t> live;
  for (size_t i = 1; i < regionTable.size(); ++i)
    if (regionTable[i].pixelCount > 0) live.push_back(i);
  return live;
}

TEST(LabelColourRegions, FrameWithoutTheColourLeavesOnlyTheDummyEntry) {
  ScreenFrame frame = DarkFrame(30, 20);
  SetPixel(frame, 5, 5, 255, 255, 254);  // near white is another colour
  SetPixel(frame, 6, 5, 254, 255, 255);
  LabelWhite(frame);
  ASSERT_EQ(regionTable.size(), 1u);
  EXPECT_EQ(regionTable[0].pixelCount, 0);
  EXPECT_EQ(regionTable[0].borderCount, 0);
  EXPECT_TRUE(regionTable[0].pixels.empty());
  EXPECT_EQ(regionTable[0].link, 0);
}

TEST(LabelColourRegions, MatchesEachChannelExactlyInItsByte) {
  ScreenFrame frame = DarkFrame(8, 5);
  SetPixel(frame, 2, 2, 10, 20, 30);  // red 10, green 20, blue 30
  SetPixel(frame, 4, 2, 30, 20, 10);
  regionTable.clear();
  LabelColourRegions(10, 20, 30, frame);
  ASSERT_EQ(regionTable.size(), 2u);
  ASSERT_EQ(regionTable[1].pixels.size(), 1u);
  EXPECT_EQ(regionTable[1].pixels[0], (PixelPosition{2, 2}));
}

// A lone pixel of a colour of three different bytes on a dark screen, at
// every column of a row wider than the groups compared at once.
TEST(LabelColourRegions, LonePixelIsFoundAtAnyColumn) {
  for (int32_t x = 0; x < 70; ++x) {
    ScreenFrame frame = DarkFrame(70, 3);
    SetPixel(frame, x, 1, 10, 20, 30);
    regionTable.clear();
    LabelColourRegions(10, 20, 30, frame);
    ASSERT_EQ(regionTable.size(), 2u) << x;
    EXPECT_EQ(regionTable[1].pixels, (PixelList{{x, 1}})) << x;
  }
}

class FilledSquare : public testing::TestWithParam<int32_t> {};

TEST_P(FilledSquare, IsOneRegionWithItsRingAsBorderAndRunsInLabellingOrder) {
  const int32_t a = GetParam();
  const int32_t left = 3;
  const int32_t top = 4;
  ScreenFrame frame = DarkFrame(a + 7, a + 9);
  FillRect(frame, left, top, a, a);
  LabelWhite(frame);
  ASSERT_EQ(regionTable.size(), 2u);
  const item& square = regionTable[1];
  EXPECT_EQ(square.pixelCount, a * a);
  EXPECT_EQ(square.borderCount, 4 * a - 4);
  EXPECT_EQ(square.firstRow, top);
  EXPECT_EQ(square.link, 0);
  PixelList expected;
  for (int32_t x = left; x < left + a; ++x) expected.push_back({x, top});
  for (int32_t y = top + 1; y < top + a; ++y)
    for (int32_t x = left + a - 1; x >= left; --x) expected.push_back({x, y});
  EXPECT_EQ(square.pixels, expected);
}

// 100 comes again after a larger square, whose storage the scan then reuses.
constexpr int32_t kSquareSides[] = {2, 3, 15, 16, 17, 40, 100, 181, 100};

INSTANTIATE_TEST_SUITE_P(Sides, FilledSquare, testing::ValuesIn(kSquareSides),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           const int32_t* const earlier =
                               kSquareSides + info.index;
                           const bool again = std::find(kSquareSides, earlier,
                                                        info.param) != earlier;
                           return "side_" + std::to_string(info.param) +
                                  (again ? "_again" : "");
                         });

TEST(LabelColourRegions, PixelsTouchingOnlyAtACornerAreTwoRegions) {
  for (const auto& rows :
       {std::vector<std::string>{".....", ".#...", "..#..", "....."},
        std::vector<std::string>{".....", "..#..", ".#...", "....."}}) {
    ScreenFrame frame = FrameFromText(rows);
    LabelWhite(frame);
    ASSERT_EQ(regionTable.size(), 3u) << rows[1];
    EXPECT_EQ(regionTable[1].pixelCount, 1);
    EXPECT_EQ(regionTable[2].pixelCount, 1);
    EXPECT_EQ(regionTable[2].link, 0);
  }
}

struct MergeCase {
  const char* name;
  std::vector<std::string> rows;
  int32_t absorbing;
  int32_t absorbed;
  PixelList absorbingPixels;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class UShapeMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(UShapeMerge, ArmWithTheSmallestFirstRowAbsorbsTheOther) {
  const MergeCase& c = GetParam();
  ScreenFrame frame = FrameFromText(c.rows);
  LabelWhite(frame);
  ASSERT_EQ(regionTable.size(), 3u);
  const item& into = regionTable[static_cast<size_t>(c.absorbing)];
  const item& from = regionTable[static_cast<size_t>(c.absorbed)];
  EXPECT_EQ(into.pixelCount, static_cast<int32_t>(c.absorbingPixels.size()));
  EXPECT_EQ(into.pixels, c.absorbingPixels);
  EXPECT_EQ(into.borderCount, into.pixelCount);  // all thin: all border
  EXPECT_EQ(into.link, 0);
  EXPECT_EQ(from.pixelCount, 0);
  EXPECT_TRUE(from.pixels.empty());
  EXPECT_EQ(from.link, c.absorbing);
  EXPECT_EQ(from.borderCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UShapeMerge,
    testing::Values(
        MergeCase{
            "ArmsBeginTogetherLeftWins",
            {"........", "........", "..#..#..", "..#..#..", "..####..",
             "........"},
            1,
            2,
            {{2, 2}, {2, 3}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {5, 3}, {5, 2}}},
        MergeCase{"RightArmBeginsEarlierAndWins",
                  {"........", ".....#..", "..#..#..", "..#..#..", "..####..",
                   "........"},
                  1,
                  2,
                  {{5, 1},
                   {5, 2},
                   {5, 3},
                   {5, 4},
                   {4, 4},
                   {3, 4},
                   {2, 4},
                   {2, 3},
                   {2, 2}}}),
    NamedByPrintout{});

// Region 1 (C) begins in row 1, 2 (B) in row 2, 3 (A) in row 3. Row 4 merges
// A into B, then B into C; row 5 then meets row 4's entries that still say A.
TEST(LabelColourRegions, OldNumberResolvesOneLinkStepAndRegrowsThatRegion) {
  ScreenFrame frame = FrameFromText({
      "........................",  // 0
      "....................###.",  // 1: C
      "..........########..###.",  // 2: B
      ".########.########..###.",  // 3: A
      ".###.########.########..",  // 4: A | A+B -> B | B+C -> C
      ".###....................",  // 5: under A's run of row 4
      "........................",
  });
  LabelWhite(frame);
  ASSERT_EQ(regionTable.size(), 4u);
  const item& c = regionTable[1];
  const item& b = regionTable[2];
  const item& a = regionTable[3];
  EXPECT_EQ(c.firstRow, 1);
  EXPECT_EQ(b.firstRow, 2);
  EXPECT_EQ(a.firstRow, 3);
  EXPECT_EQ(a.pixelCount, 0);
  EXPECT_EQ(a.link, 2);        // A went into B and still says so
  EXPECT_EQ(b.link, 1);        // B went into C ...
  EXPECT_EQ(b.pixelCount, 3);  // ... and grew again from row 5 alone
  EXPECT_EQ(b.pixels, (PixelList{{3, 5}, {2, 5}, {1, 5}}));
  EXPECT_EQ(b.borderCount, 3);
  EXPECT_EQ(c.pixelCount, 9 + 8 + 8 + 8 + 3 + 8 + 8);
  EXPECT_EQ(c.link, 0);
  // Inside pixels of C: (21,2), (11,3), (15,3), (16,3) and (2,4), the last
  // one only because B's pixels below it have the colour: the border test
  // looks at colours, not at region numbers.
  EXPECT_EQ(c.borderCount, c.pixelCount - 5);
}

struct LastColumnCase {
  const char* name;
  std::vector<std::string> rows;
  size_t regions;  // table length, dummy included
  int32_t owner;   // region that receives the last-column pixel
  int32_t ownerCount;
};

void PrintTo(const LastColumnCase& c, std::ostream* out) { *out << c.name; }

class LastColumnPixel : public testing::TestWithParam<LastColumnCase> {};

TEST_P(LastColumnPixel, JoinsTheNumberAboveOrAboveLeftAsItIs) {
  const LastColumnCase& c = GetParam();
  ScreenFrame frame = FrameFromText(c.rows);
  LabelWhite(frame);
  ASSERT_EQ(regionTable.size(), c.regions);
  const int32_t lastX = frame.width - 1;
  const item& owner = regionTable[static_cast<size_t>(c.owner)];
  EXPECT_EQ(owner.pixelCount, c.ownerCount);
  ASSERT_FALSE(owner.pixels.empty());
  EXPECT_EQ(owner.pixels.back().x, lastX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastColumnPixel,
    testing::Values(
        LastColumnCase{
            "StraightAbove", {"....", "...#", "...#", "...."}, 2, 1, 2},
        LastColumnCase{
            "AboveLeftOnly", {"....", "..#.", "...#", "...."}, 2, 1, 2},
        LastColumnCase{
            "NothingAbove", {"....", "....", "...#", "...."}, 2, 1, 1},
        LastColumnCase{"OneColumnFrame", {".", "#", "#", "."}, 2, 1, 2},
        // M (1) begins in row 1, L (2) in row 2 and reaches the column before
        // the last; row 3 merges L into M, then the pixel in the last column
        // joins L itself, not M: L is live again with that one pixel.
        LastColumnCase{"MergedNumberTakenWithoutItsLink",
                       {"............", ".##.........", ".##..######.",
                        ".######....#", "............"},
                       3,
                       2,
                       1}),
    NamedByPrintout{});

TEST(LabelColourRegions, MergedNumberTakenWithoutItsLinkKeepsTheLink) {
  ScreenFrame frame =
      FrameFromText({"............", ".##.........", ".##..######.",
                     ".######....#", "............"});
  LabelWhite(frame);
  ASSERT_EQ(regionTable.size(), 3u);
  EXPECT_EQ(regionTable[2].link, 1);
  EXPECT_EQ(regionTable[2].pixels, (PixelList{{11, 3}}));
  EXPECT_EQ(regionTable[2].borderCount, 1);
  EXPECT_EQ(regionTable[1].pixelCount, 4 + 6 + 6);
}

struct EdgeCase {
  const char* name;
  std::vector<std::string> rows;
  int32_t pixelCount;
  int32_t borderCount;
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class RegionOnFrameEdge : public testing::TestWithParam<EdgeCase> {};

// Outside the frame counts as another colour; the frame's own storage is
// white past every row, so a read there would show as a missing border.
TEST_P(RegionOnFrameEdge, CountsPixelsOnTheEdgeAsBorderWithoutReadingOutside) {
  const EdgeCase& c = GetParam();
  ScreenFrame frame = FrameFromText(c.rows);
  LabelWhite(frame);
  const std::vector<size_t> live = LiveRegions();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(regionTable[live[0]].pixelCount, c.pixelCount);
  EXPECT_EQ(regionTable[live[0]].borderCount, c.borderCount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionOnFrameEdge,
    testing::Values(
        EdgeCase{"WholeFrame", {"#####", "#####", "#####", "#####"}, 20, 14},
        EdgeCase{
            "WholeWideFrame",
            {std::string(37, '#'), std::string(37, '#'), std::string(37, '#')},
            111,
            111 - 35},
        EdgeCase{"TopLeftCorner", {"##...", "##...", "....."}, 4, 4},
        EdgeCase{"BottomRightCorner", {".....", "...##", "...##"}, 4, 4},
        EdgeCase{"RightColumnBlock",
                 {"......", "...###", "...###", "...###", "......"},
                 9,
                 8},
        EdgeCase{
            "BottomRowBlock", {"......", ".####.", ".####.", ".####."}, 12, 10},
        EdgeCase{"SinglePixelFrame", {"#"}, 1, 1}),
    NamedByPrintout{});

void ExpectSameAsModel(const ScreenFrame& frame, const std::string& what,
                       uint8_t red = kWhite, uint8_t green = kWhite,
                       uint8_t blue = kWhite) {
  EXPECT_EQ(LabellingDifference(frame, red, green, blue), "") << what;
}

// Random frames of white and near-white pixels (one channel off by one), in
// blobs and specks, the frame edges included; sizes around the widths at
// which many pixels are compared at once.
TEST(LabelColourRegions, AgreesWithPixelByPixelModelOnRandomFrames) {
  std::mt19937 random(20240611);
  const int32_t widths[] = {1,  2,  3,  5,  8,  15, 16, 17, 21,  31,
                            32, 33, 47, 48, 49, 63, 64, 65, 100, 129};
  int frames = 0;
  for (const int32_t width : widths) {
    for (int round = 0; round < 12; ++round) {
      const int32_t height = 1 + static_cast<int32_t>(random() % 40);
      ScreenFrame frame = DarkFrame(width, height);
      const int density = static_cast<int>(random() % 100);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const int roll = static_cast<int>(random() % 100);
          if (roll < density)
            SetPixel(frame, x, y, 255, 255, 255);
          else if (roll < density + 5)
            SetPixel(frame, x, y, 255, 254, 255);
        }
      // Some solid blocks so that long runs and merges occur too.
      const int blocks = static_cast<int>(random() % 4);
      for (int i = 0; i < blocks; ++i) {
        const int32_t bw = 1 + static_cast<int32_t>(random() % width);
        const int32_t bh = 1 + static_cast<int32_t>(random() % height);
        FillRect(frame, static_cast<int32_t>(random() % (width - bw + 1)),
                 static_cast<int32_t>(random() % (height - bh + 1)), bw, bh);
      }
      ExpectSameAsModel(frame, "frame " + std::to_string(frames) + " " +
                                   std::to_string(width) + "x" +
                                   std::to_string(height));
      ++frames;
    }
  }
}

// Pixels made of the sought colour's own bytes in every order, so that the
// colour's bytes also appear shifted across pixel boundaries.
TEST(LabelColourRegions, AgreesWithModelWhereBytesOfTheColourAreShifted) {
  std::mt19937 random(7);
  const uint8_t bytes[] = {10, 20, 30};
  for (const int32_t width : {16, 33, 50, 97}) {
    ScreenFrame frame = DarkFrame(width, 24);
    for (int32_t y = 0; y < frame.height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        if (random() % 3 == 0) continue;
        SetPixel(frame, x, y, bytes[random() % 3], bytes[random() % 3],
                 bytes[random() % 3]);
      }
    ExpectSameAsModel(frame, "width " + std::to_string(width), 10, 20, 30);
    size_t live = 0;
    for (const item& region : regionTable) live += region.pixelCount > 0;
    EXPECT_GT(live, 0u);
  }
}

TEST(LabelColourRegions, AgreesWithModelOnCombsThatMergeRepeatedly) {
  // Teeth hanging from a bar of ever later rows: each new row's run joins
  // several regions at once and many merged numbers are met again.
  std::vector<std::string> rows(24, std::string(70, '.'));
  for (int32_t tooth = 0; tooth < 16; ++tooth) {
    const int32_t x = 2 + 4 * tooth;
    for (int32_t y = 1 + (tooth * 7) % 13; y < 20; ++y) {
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
      rows[static_cast<size_t>(y)][static_cast<size_t>(x + 1)] = '#';
    }
  }
  for (int32_t y = 14; y < 23; y += 2)
    for (int32_t x = 2 + (y % 3) * 5; x < 66 - (y % 5) * 4; ++x)
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  ExpectSameAsModel(FrameFromText(rows), "comb");
}

// Ninety thousand one-pixel regions: their lists fill several blocks of
// storage, which the second labelling takes up again.
TEST(LabelColourRegions, ManySmallRegionsAreEachTheirOwn) {
  constexpr int32_t kSide = 601;
  ScreenFrame frame = DarkFrame(kSide, kSide);
  for (int32_t y = 1; y < kSide; y += 2)
    for (int32_t x = 1; x < kSide; x += 2) SetPixel(frame, x, y, 255, 255, 255);
  for (int round = 0; round < 2; ++round) {
    LabelWhite(frame);
    ASSERT_EQ(regionTable.size(), 1u + 300u * 300u);
    size_t number = 1;
    for (int32_t y = 1; y < kSide; y += 2)
      for (int32_t x = 1; x < kSide; x += 2, ++number) {
        const item& region = regionTable[number];
        ASSERT_EQ(region.pixels, (PixelList{{x, y}})) << number;
        ASSERT_EQ(region.pixelCount, 1);
        ASSERT_EQ(region.borderCount, 1);
        ASSERT_EQ(region.firstRow, y);
      }
  }
}

TEST(LabelColourRegions, EmptyFramesLeaveOnlyTheDummyEntry) {
  for (const auto& [width, height] :
       {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
    ScreenFrame frame;
    SetFrameSize(frame, width, height);
    LabelWhite(frame);
    EXPECT_EQ(regionTable.size(), 1u);
  }
}

}  // namespace
