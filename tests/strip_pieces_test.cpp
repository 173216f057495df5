#include "vision/strip_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/case_names.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"

namespace {

// The board the tray belongs to: pitch 40, cells of 36.
constexpr long double kBoardPitch = 40;
constexpr long double kBoardArea = 36 * 36;

struct Colour {
  uint8_t red, green, blue;
};

// A wide bevel takes an eighth of the cell on each side: its flat square
// alone is smaller than a board cell.
enum class Edges { Flat, Bevel, WideBevel, Outline };
enum class Align { Top, Centre, Bottom };

struct TrayPiece {
  std::vector<std::string> rows;  // 'X' a cell
  Colour colour;
};

struct StripCase {
  const char* name;
  int32_t pitch;       // the tray's own
  bool separateCells;  // cells of the board's share with gaps, or solid
  Edges edges;
  Align align;
  std::vector<TrayPiece> pieces;
  int emptySlot = -1;  // the slot of a piece taken away, its gap left
  bool marks = false;  // labels, a bar and text beside the pieces
  // A picture in which every pixel has a colour of its own (a photo or a
  // gradient, in a caption say) at the strip's right end.
  bool picture = false;
};

void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

void Fill(ScreenFrame& frame, int32_t x0, int32_t y0, int32_t width,
          int32_t height, Colour c) {
  for (int32_t y = y0; y < y0 + height; ++y)
    for (int32_t x = x0; x < x0 + width; ++x)
      SetPixel(frame, x, y, c.red, c.green, c.blue);
}

uint8_t Shade(uint8_t channel, int32_t by) {
  return static_cast<uint8_t>(std::clamp(channel + by, 0, 255));
}

// One cell, drawn as puzzles draw them: flat, bevelled (a lighter top and
// left edge, a darker bottom and right one) or with a dark outline.
void DrawCell(ScreenFrame& frame, int32_t x, int32_t y, int32_t side,
              Colour c, Edges edges) {
  Fill(frame, x, y, side, side, c);
  if (edges == Edges::Bevel || edges == Edges::WideBevel) {
    const int32_t b = std::max(1, side / (edges == Edges::Bevel ? 18 : 8));
    const Colour light{Shade(c.red, 50), Shade(c.green, 50), Shade(c.blue, 50)};
    const Colour dark{Shade(c.red, -60), Shade(c.green, -60),
                      Shade(c.blue, -60)};
    Fill(frame, x, y, side, b, light);
    Fill(frame, x, y, b, side, light);
    Fill(frame, x, y + side - b, side, b, dark);
    Fill(frame, x + side - b, y, b, side, dark);
  } else if (edges == Edges::Outline) {
    const int32_t o = std::max(1, side / 24);
    const Colour ink{30, 30, 30};
    Fill(frame, x, y, side, o, ink);
    Fill(frame, x, y, o, side, ink);
    Fill(frame, x, y + side - o, side, o, ink);
    Fill(frame, x + side - o, y, o, side, ink);
  }
}

struct Drawn {
  ScreenFrame strip;
  // Each piece's cell centres, row-major, in the order drawn.
  std::vector<std::vector<PixelPosition>> centres;
};

// A light, patterned strip with the case's pieces laid left to right one
// pitch apart, aligned in a band as tall as the tallest piece.
Drawn DrawStrip(const StripCase& c) {
  const int32_t p = c.pitch;
  const int32_t side =
      c.separateCells ? static_cast<int32_t>(std::lround(0.9 * p)) : p;
  size_t tallest = 0;
  for (const TrayPiece& piece : c.pieces)
    tallest = std::max(tallest, piece.rows.size());
  Drawn d;
  SetFrameSize(d.strip, 2600, static_cast<int32_t>(tallest + 4) * p + 60);
  for (int32_t y = 0; y < d.strip.height; y += 4)
    for (int32_t x = 0; x < d.strip.width; x += 4)
      Fill(d.strip, x, y, 4, 4,
           (x + y) % 8 == 0 ? Colour{230, 232, 238} : Colour{221, 226, 214});
  if (c.picture)
    for (int32_t y = 0; y < d.strip.height; ++y)
      for (int32_t x = 1900; x < d.strip.width; ++x)
        SetPixel(d.strip, x, y, static_cast<uint8_t>(x % 200),
                 static_cast<uint8_t>(x / 200 * 50 % 200),
                 static_cast<uint8_t>((x / 800 * 13 + y) % 200));
  int32_t left = p;
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    if (static_cast<int>(i) == c.emptySlot) left += 3 * p;
    const TrayPiece& piece = c.pieces[i];
    const auto spare = static_cast<int32_t>(tallest - piece.rows.size()) * p;
    const int32_t top = p + (c.align == Align::Top      ? 0
                             : c.align == Align::Centre ? spare / 2
                                                        : spare);
    d.centres.emplace_back();
    for (size_t r = 0; r < piece.rows.size(); ++r)
      for (size_t k = 0; k < piece.rows[r].size(); ++k) {
        if (piece.rows[r][k] != 'X') continue;
        const int32_t x = left + static_cast<int32_t>(k) * p;
        const int32_t y = top + static_cast<int32_t>(r) * p;
        DrawCell(d.strip, x, y, side, piece.colour, c.edges);
        d.centres.back().push_back({x + side / 2, y + side / 2});
      }
    left += static_cast<int32_t>(piece.rows[0].size()) * p + p;
  }
  if (c.marks) {
    const int32_t below = static_cast<int32_t>(tallest + 2) * p;
    for (int32_t k = 0; k < 8; ++k)  // buttons with their labels
      Fill(d.strip, left + k * 140, 10, 100, 30, Colour{60, 60, 160});
    Fill(d.strip, 20, below + 20, 2000, 10, Colour{90, 90, 90});  // a bar
    for (int32_t k = 0; k < 60; ++k)  // strokes of text
      Fill(d.strip, left + k * 9, 60 + (k % 3) * 4, 3, 14, Colour{20, 20, 20});
  }
  return d;
}

std::vector<std::string> RowsOf(const elem& shape) {
  std::vector<std::string> rows;
  for (int32_t mask : shape.masks) {
    std::string row;
    for (int col = 0; col < shape.cols; ++col)
      row += ColumnBit(mask, shape.cols, col) ? 'X' : '.';
    rows.push_back(row);
  }
  return rows;
}

class StripPiecesTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripPiecesTest, FindsEveryPieceItsShapeColourAndCellCentres) {
  const StripCase& c = GetParam();
  const Drawn drawn = DrawStrip(c);

  const StripPieces found =
      FindStripPieces(drawn.strip, kBoardArea, kBoardPitch);

  ASSERT_EQ(found.pieces.size(), c.pieces.size());
  EXPECT_FALSE(found.pieceTooLarge);
  EXPECT_NEAR(static_cast<double>(found.trayPitch), c.pitch, 0.02 * c.pitch);
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const StripPiece& piece = found.pieces[i];
    EXPECT_EQ(RowsOf(piece.shape), c.pieces[i].rows);
    EXPECT_EQ(piece.red, c.pieces[i].colour.red);
    EXPECT_EQ(piece.green, c.pieces[i].colour.green);
    EXPECT_EQ(piece.blue, c.pieces[i].colour.blue);
    ASSERT_EQ(piece.cellCentres.size(), drawn.centres[i].size());
    for (size_t k = 0; k < piece.cellCentres.size(); ++k) {
      const PixelPosition seen = piece.cellCentres[k];
      const PixelPosition drawnAt = drawn.centres[i][k];
      EXPECT_LE(std::abs(seen.x - drawnAt.x), 1) << "cell " << k;
      EXPECT_LE(std::abs(seen.y - drawnAt.y), 1) << "cell " << k;
      EXPECT_TRUE(seen.x >= piece.minX && seen.x <= piece.maxX &&
                  seen.y >= piece.minY && seen.y <= piece.maxY);
    }
  }
}

const Colour kRed{200, 40, 40}, kGreen{40, 160, 60}, kBlue{40, 60, 200},
    kOlive{120, 120, 20}, kPurple{130, 30, 140}, kTeal{20, 130, 130};

const std::vector<TrayPiece> kMixed = {{{"XX", "X."}, kRed},
                                       {{"XXX"}, kGreen},
                                       {{"X", "X", "X", "X"}, kBlue},
                                       {{".X.", "XXX"}, kOlive},
                                       {{"XX", "XX"}, kPurple}};

INSTANTIATE_TEST_SUITE_P(
    Trays, StripPiecesTest,
    testing::Values(
        StripCase{"ClosedUp", 40, false, Edges::Flat, Align::Top, kMixed},
        StripCase{"GapLeft", 40, false, Edges::Flat, Align::Top, kMixed, 2},
        StripCase{"Centred", 40, true, Edges::Flat, Align::Centre, kMixed},
        StripCase{"BottomAligned", 40, false, Edges::Flat, Align::Bottom,
                  kMixed},
        StripCase{"SameColourAndShapeTwice",
                  40,
                  false,
                  Edges::Flat,
                  Align::Top,
                  {{{"XX", ".X"}, kTeal},
                   {{"XX", ".X"}, kTeal},
                   {{"XXX"}, kRed}}},
        StripCase{"OneAndTwoCellPieces",
                  40,
                  false,
                  Edges::Flat,
                  Align::Centre,
                  {{{"X"}, kRed},
                   {{"XX"}, kGreen},
                   {{"X", "X"}, kBlue},
                   {{"X"}, kOlive}}},
        StripCase{"BevelledBlocks", 40, false, Edges::Bevel, Align::Top,
                  kMixed},
        StripCase{"BevelledCells", 30, true, Edges::Bevel, Align::Centre,
                  kMixed},
        StripCase{"WideBevelledBlocks", 40, false, Edges::WideBevel,
                  Align::Top, kMixed},
        StripCase{"WideBevelledCellsSmaller", 28, true, Edges::WideBevel,
                  Align::Bottom, kMixed},
        StripCase{"OutlinedBlocks", 40, false, Edges::Outline, Align::Top,
                  kMixed},
        StripCase{"OutlinedCellsSmaller", 24, true, Edges::Outline,
                  Align::Bottom, kMixed},
        StripCase{"HalfThePitch", 20, false, Edges::Flat, Align::Top, kMixed},
        StripCase{"TwoThirdsThePitchCells", 26, true, Edges::Flat,
                  Align::Centre, kMixed, 1},
        StripCase{"ThreeQuartersThePitchDominoes",
                  30,
                  false,
                  Edges::Flat,
                  Align::Top,
                  {{{"XX"}, kRed}, {{"X"}, kGreen}, {{"X", "X"}, kBlue}}},
        StripCase{"WithLabelsBarAndText", 28, false, Edges::Flat, Align::Top,
                  kMixed, -1, true},
        StripCase{"WithLabelsAtTheBoardsPitch", 40, true, Edges::Bevel,
                  Align::Bottom, kMixed, -1, true},
        StripCase{"BesideAPicture", 40, false, Edges::Flat, Align::Top,
                  kMixed, -1, false, true},
        StripCase{"BevelledCellsSmallerBesideAPicture", 30, true,
                  Edges::Bevel, Align::Centre, kMixed, -1, false, true}),
    NamedByPrintout{});

// The reading is a pure function of the picture: it neither marks the
// picture nor disturbs a lattice scan's results that others keep.
TEST(FindStripPiecesTest, LeavesThePictureAndTheLatticeResultsAlone) {
  const Drawn drawn = DrawStrip(
      {"ClosedUp", 40, false, Edges::Flat, Align::Top, kMixed});
  ScreenFrame before;
  AssignFrame(before, drawn.strip);
  cellPitch = 12.5L;
  latticeGrid = {{1, 0}};
  centreMinX = 7;

  FindStripPieces(drawn.strip, kBoardArea, kBoardPitch);

  EXPECT_EQ(cellPitch, 12.5L);
  EXPECT_EQ(latticeGrid, (std::vector<std::vector<uint8_t>>{{1, 0}}));
  EXPECT_EQ(centreMinX, 7);
  for (int32_t y = 0; y < before.height; ++y)
    ASSERT_EQ(0, std::memcmp(PixelAt(before, 0, y), PixelAt(drawn.strip, 0, y),
                             3 * static_cast<size_t>(before.width)));
}

TEST(FindStripPiecesTest, NoPieceWithoutABoard) {
  const Drawn drawn = DrawStrip(
      {"ClosedUp", 40, false, Edges::Flat, Align::Top, kMixed});
  EXPECT_TRUE(FindStripPieces(drawn.strip, 0, kBoardPitch).pieces.empty());
  EXPECT_TRUE(FindStripPieces(drawn.strip, kBoardArea, 0).pieces.empty());
}

// The stitched tray's reading finds what the strip's does, and keeps each
// piece's tray pitch and cell centres with its sighting.
TEST(FindStripPiecesTest, TheStitchedTraysReadingAgrees) {
  const Drawn drawn = DrawStrip({"TwoThirdsThePitchCells", 26, true,
                                 Edges::Bevel, Align::Centre, kMixed, 1});
  const StripPieces found =
      FindStripPieces(drawn.strip, kBoardArea, kBoardPitch);
  AssignFrame(trayFrame, drawn.strip);
  boardPitch = kBoardPitch;

  ASSERT_EQ(ExtractPieces(kBoardArea, 700, 50), ReadOutcome::Read);

  ASSERT_EQ(pieces.size(), found.pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].masks, found.pieces[i].shape.masks);
    EXPECT_EQ(pieceSightings[i].cellCentres, found.pieces[i].cellCentres);
    EXPECT_EQ(pieceSightings[i].trayPitch, found.trayPitch);
  }
  EXPECT_EQ(trayLeftX, found.pieces[0].cellCentres[0].x + 50);
  EXPECT_EQ(trayTopY, found.pieces[0].cellCentres[0].y + 700);
}

}  // namespace
