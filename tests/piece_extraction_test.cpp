#include "vision/piece_extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/shapes.h"
#include "tests/case_names.h"
#include "vision/lattice.h"

namespace {

struct Colour {
  uint8_t red, green, blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};
constexpr Colour kTrayBackground{230, 225, 240};
constexpr Colour kBlack{0, 0, 0};

void Put(ScreenFrame& frame, int32_t x, int32_t y, Colour colour) {
  SetPixel(frame, x, y, colour.red, colour.green, colour.blue);
}

void Fill(ScreenFrame& frame, int32_t x0, int32_t y0, int32_t width,
          int32_t height, Colour colour) {
  for (int32_t y = y0; y < y0 + height; ++y)
    for (int32_t x = x0; x < x0 + width; ++x) Put(frame, x, y, colour);
}

Colour PixelOf(const ScreenFrame& frame, int32_t x, int32_t y) {
  const uint8_t* p = PixelAt(frame, x, y);
  return Colour{p[2], p[1], p[0]};
}

// A stitched tray of our own: light background, pieces as solid blocks of
// their cells at the board's pitch ('X' a cell).
class PieceExtractionTest : public testing::Test {
 protected:
  static constexpr int32_t kPitch = 40;
  static constexpr long double kMeanArea = 36 * 36;
  static constexpr int32_t kStripTop = 500;

  void StartTray(int32_t width, int32_t height, int32_t pitch = kPitch) {
    SetFrameSize(trayFrame, 0, 0);
    SetFrameSize(trayFrame, width, height);
    Fill(trayFrame, 0, 0, width, height, kTrayBackground);
    boardPitch = pitch;
    pitch_ = pitch;
  }

  void DrawPiece(const std::vector<std::string>& rows, int32_t left,
                 int32_t top, Colour colour) {
    for (size_t j = 0; j < rows.size(); ++j)
      for (size_t k = 0; k < rows[j].size(); ++k)
        if (rows[j][k] == 'X')
          Fill(trayFrame, left + static_cast<int32_t>(k) * pitch_,
               top + static_cast<int32_t>(j) * pitch_, pitch_, pitch_, colour);
  }

  int32_t pitch_ = kPitch;
};

TEST_F(PieceExtractionTest, ReadsEachColourAsOnePieceInTrayOrder) {
  StartTray(600, 200);
  DrawPiece({"XX.", ".XX"}, 50, 30, Colour{200, 40, 40});
  DrawPiece({"X", "X", "X"}, 250, 20, Colour{40, 160, 40});
  DrawPiece({"XXXX"}, 350, 100, Colour{40, 40, 200});
  trayLeftX = trayTopY = -1;

  EXPECT_EQ(ExtractPieces(kMeanArea, kStripTop), ReadOutcome::Read);

  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].rows, 2);
  EXPECT_EQ(pieces[0].cols, 3);
  EXPECT_EQ(pieces[0].masks, (std::vector<int32_t>{6, 3}));
  EXPECT_EQ(pieces[1].rows, 3);
  EXPECT_EQ(pieces[1].cols, 1);
  EXPECT_EQ(pieces[1].masks, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(pieces[2].rows, 1);
  EXPECT_EQ(pieces[2].cols, 4);
  EXPECT_EQ(pieces[2].masks, (std::vector<int32_t>{15}));
  for (const elem& piece : pieces) EXPECT_TRUE(piece.placements.empty());
  EXPECT_EQ(boardPitch, kPitch);
  // The first piece's top-left cell keeps columns 50 to 88 (a line at 89)
  // and rows 30 to 69 (a line at 70).
  EXPECT_EQ(trayLeftX, 69);
  EXPECT_EQ(trayTopY, 50 + kStripTop);
  // The cleaned tray keeps its pieces whole: each colour's division lines
  // go again once it is read (another colour's cells would be cut by them).
  EXPECT_EQ(PixelOf(trayFrame, 89, 40), (Colour{200, 40, 40}));
  EXPECT_EQ(PixelOf(trayFrame, 100, 70), (Colour{200, 40, 40}));
  EXPECT_EQ(PixelOf(trayFrame, 10, 10), kBlack);
}

// A palette that repeats colours: each group of cells that touch side by
// side is a piece of its own, and all come in tray order, whatever their
// colours.
TEST_F(PieceExtractionTest, PiecesOfOneColourAreReadApartInTrayOrder) {
  const Colour olive{90, 90, 20};
  const Colour teal{20, 120, 120};
  StartTray(900, 200);
  DrawPiece({"XX"}, 30, 30, olive);
  DrawPiece({"X", "X"}, 150, 30, teal);
  DrawPiece({"X.", "XX"}, 230, 30, olive);
  // Same colour, same columns, but a row of cells apart: two pieces.
  DrawPiece({"XXX"}, 350, 30, teal);
  DrawPiece({"XX"}, 350, 110, teal);
  // Corner to corner only: not side by side, so two pieces.
  DrawPiece({"XX.", "..X"}, 550, 30, olive);

  EXPECT_EQ(ExtractPieces(kMeanArea, kStripTop, 1000), ReadOutcome::Read);

  const std::vector<std::vector<int32_t>> expected = {
      {0b11}, {1, 1}, {0b10, 0b11}, {0b111}, {0b11}, {0b11}, {1}};
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(pieces[i].masks, expected[i]) << "piece " << i;
  EXPECT_EQ(pieceSightings[2].colour.red, olive.red);
  EXPECT_EQ(pieceSightings[3].colour.red, teal.red);
  // Each sighting boxes its own piece's cells only.
  EXPECT_LT(pieceSightings[3].colour.maxY, pieceSightings[4].colour.minY);
  EXPECT_GT(pieceSightings[4].colour.maxY, 110);
  // The first piece's centre, on screen: the strip starts at column 1000.
  EXPECT_EQ(trayLeftX, 1000 + 50);  // cells 30 to 69, a line at 70
}

// Colours that do not divide into square cells of about the board cells'
// size are not pieces, however much of the tray they cover. Squares that
// would be cells at a pitch of their own are not pieces beside pieces that
// show the tray's pitch.
struct NotAPieceCase {
  const char* name;
  int32_t width, height;  // of each mark
  int32_t count;          // marks in a row, one pitch apart
  bool besidePieces;      // the tray's pieces at the board's pitch below
};

void PrintTo(const NotAPieceCase& c, std::ostream* out) { *out << c.name; }

class NotAPieceTest : public PieceExtractionTest,
                      public testing::WithParamInterface<NotAPieceCase> {};

TEST_P(NotAPieceTest, NeitherReadNorShownAsAPiece) {
  const NotAPieceCase& c = GetParam();
  StartTray(2400, 260);
  for (int32_t k = 0; k < c.count; ++k)
    Fill(trayFrame, 30 + k * (c.width + kPitch), 40, c.width, c.height,
         Colour{60, 60, 160});
  const std::vector<std::vector<std::string>> shapes = {
      {"XX", "X."}, {"XXX"}, {"X", "X"}, {"XX", "XX"}, {"X.", "XX", ".X"}};
  if (c.besidePieces)
    for (size_t i = 0; i < shapes.size(); ++i)
      DrawPiece(shapes[i], 30 + static_cast<int32_t>(i) * 160, 140,
                Colour{static_cast<uint8_t>(40 * i), 150, 20});
  ScreenFrame strip;
  AssignFrame(strip, trayFrame);

  EXPECT_EQ(StripShowsAPiece(strip, kMeanArea, kPitch), c.besidePieces);
  EXPECT_EQ(ExtractPieces(kMeanArea, kStripTop),
            c.besidePieces ? ReadOutcome::Read : ReadOutcome::NoPieces);
  EXPECT_EQ(pieces.size(), c.besidePieces ? shapes.size() : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, NotAPieceTest,
    testing::Values(NotAPieceCase{"LabelButtons", 100, 30, 12, false},
                    NotAPieceCase{"ThinBar", 1200, 12, 1, false},
                    NotAPieceCase{"TinySquares", 12, 12, 40, false},
                    NotAPieceCase{"SquaresOfOneAndAHalfPitches", 60, 60, 3,
                                  true},
                    NotAPieceCase{"LabelButtonsBesidePieces", 100, 30, 12,
                                  true}),
    NamedByPrintout{});

TEST_F(PieceExtractionTest, ATrayWithoutPiecesDropsTheLastRunsButKeepsItsAnchors) {
  StartTray(2400, 100);
  Fill(trayFrame, 20, 20, 1200, 12, Colour{10, 100, 10});  // a bar
  pieces = Tfishki(2);
  pieceSightings.resize(2);
  trayLeftX = 123;
  trayTopY = 456;

  EXPECT_EQ(ExtractPieces(kMeanArea, kStripTop), ReadOutcome::NoPieces);

  EXPECT_TRUE(pieces.empty());
  EXPECT_TRUE(pieceSightings.empty());
  EXPECT_EQ(trayLeftX, 123);
  EXPECT_EQ(trayTopY, 456);
}

TEST_F(PieceExtractionTest, ABoxThinnerThanHalfAPitchIsSkippedUndivided) {
  StartTray(3200, 40);
  Fill(trayFrame, 50, 10, 3000, 1, Colour{5, 5, 150});  // 3000 > 2 cells

  EXPECT_EQ(ExtractPieces(kMeanArea, kStripTop), ReadOutcome::NoPieces);

  EXPECT_EQ(PixelOf(trayFrame, 50, 10), (Colour{5, 5, 150}));
  EXPECT_EQ(PixelOf(trayFrame, 1000, 10), (Colour{5, 5, 150}));
}

TEST_F(PieceExtractionTest, WithoutABoardAreaNothingIsAPiece) {
  StartTray(200, 100);
  DrawPiece({"XX"}, 20, 20, Colour{10, 100, 10});
  EXPECT_EQ(ExtractPieces(0, kStripTop), ReadOutcome::NoPieces);
}

struct WidthCase {
  int32_t cols;
  ReadOutcome outcome;
};

void PrintTo(const WidthCase& c, std::ostream* out) {
  *out << c.cols << " columns "
       << (c.outcome == ReadOutcome::Read ? "read" : "not read");
}

class PieceWidthTest : public PieceExtractionTest,
                       public testing::WithParamInterface<WidthCase> {};

TEST_P(PieceWidthTest, PiecesOverThirtyTwoColumnsCannotBeHeld) {
  constexpr int32_t kSmallPitch = 16;  // cells of 15 x 15 between the lines
  const int32_t cols = GetParam().cols;
  StartTray(cols * kSmallPitch + 40, 60, kSmallPitch);
  DrawPiece({std::string(static_cast<size_t>(cols), 'X')}, 20, 20,
            Colour{120, 0, 120});

  EXPECT_EQ(ExtractPieces(15 * 15, kStripTop), GetParam().outcome);

  if (GetParam().outcome == ReadOutcome::Read) {
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].cols, cols);
    EXPECT_EQ(static_cast<uint32_t>(pieces[0].masks[0]),
              cols == 32 ? 0xFFFFFFFFu : (1u << cols) - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, PieceWidthTest,
                         testing::Values(WidthCase{32, ReadOutcome::Read},
                                         WidthCase{33,
                                                   ReadOutcome::PieceTooLarge}),
                         NamedByPrintout{});

struct LightCase {
  Colour in;
  Colour out;
};

void PrintTo(const Colour& c, std::ostream* out) {
  *out << int{c.red} << " " << int{c.green} << " " << int{c.blue};
}

void PrintTo(const LightCase& c, std::ostream* out) {
  PrintTo(c.in, out);
  *out << " becomes ";
  PrintTo(c.out, out);
}

class LightToBlackTest : public testing::TestWithParam<LightCase> {};

TEST_P(LightToBlackTest, OnlyAllThreeChannelsAbove210TurnBlack) {
  ScreenFrame frame;
  SetFrameSize(frame, 3, 2);
  Put(frame, 2, 1, GetParam().in);
  BlackenLightPixels(frame);
  EXPECT_EQ(PixelOf(frame, 2, 1), GetParam().out);
  EXPECT_EQ(PixelOf(frame, 0, 0), kBlack);  // the white of a resize
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, LightToBlackTest,
    testing::Values(LightCase{{211, 211, 211}, kBlack},
                    LightCase{{211, 211, 210}, {211, 211, 210}},
                    LightCase{{210, 255, 255}, {210, 255, 255}},
                    LightCase{{255, 211, 255}, kBlack},
                    LightCase{{0, 0, 1}, {0, 0, 1}}),
    NamedByPrintout{});

TEST(LeftEdgeTest, ColumnZeroTakesColumnOne) {
  ScreenFrame frame;
  SetFrameSize(frame, 4, 3);
  for (int32_t y = 0; y < 3; ++y) {
    SetPixel(frame, 0, y, 0, 0, 0);
    SetPixel(frame, 1, y, static_cast<uint8_t>(10 + y), 20, 30);
  }
  CopyLeftEdge(frame);
  for (int32_t y = 0; y < 3; ++y)
    EXPECT_EQ(PixelOf(frame, 0, y),
              (Colour{static_cast<uint8_t>(10 + y), 20, 30}));
}

TEST(ColourInventoryTest, OrderOfFirstAppearanceColumnByColumn) {
  ScreenFrame frame;
  SetFrameSize(frame, 10, 6);
  Fill(frame, 0, 0, 10, 6, kBlack);
  const Colour a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9};
  Put(frame, 3, 4, a);
  Put(frame, 3, 1, b);  // higher in the same column: before a
  Put(frame, 1, 5, c);  // left-most column: first of all
  Put(frame, 7, 0, a);
  Put(frame, 2, 2, Colour{0, 0, 0});

  const std::vector<ColourEntry> inventory = TakeColourInventory(frame);

  ASSERT_EQ(inventory.size(), 3u);
  EXPECT_EQ((Colour{inventory[0].red, inventory[0].green, inventory[0].blue}),
            c);
  EXPECT_EQ((Colour{inventory[1].red, inventory[1].green, inventory[1].blue}),
            b);
  EXPECT_EQ((Colour{inventory[2].red, inventory[2].green, inventory[2].blue}),
            a);
  const ColourEntry& entryA = inventory[2];
  EXPECT_EQ(entryA.count, 2);
  EXPECT_EQ(entryA.minX, 3);
  EXPECT_EQ(entryA.maxX, 7);
  EXPECT_EQ(entryA.minY, 0);
  EXPECT_EQ(entryA.maxY, 4);
  EXPECT_EQ(inventory[0].count, 1);
}

TEST(ColourInventoryTest, CountsInterleavedColoursExactly) {
  // Alternating colours defeat the last-hit shortcut on every pixel.
  ScreenFrame frame;
  SetFrameSize(frame, 50, 40);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 50; ++x)
      Put(frame, x, y, Colour{static_cast<uint8_t>((x + y) % 7 + 1), 0, 0});
  const std::vector<ColourEntry> inventory = TakeColourInventory(frame);
  ASSERT_EQ(inventory.size(), 7u);
  int32_t total = 0;
  for (size_t i = 0; i < inventory.size(); ++i) {
    EXPECT_EQ(inventory[i].red, (i % 7) + 1);  // column 0 meets 1, 2, ... 7
    total += inventory[i].count;
  }
  EXPECT_EQ(total, 50 * 40);
}

}  // namespace
