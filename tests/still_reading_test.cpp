// Reading a saved screenshot: a generated puzzle drawn by the practice
// puzzle, saved as PNG and read back, gives its board exactly and every
// piece the picture shows whole; the annotated picture marks what was read.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "practice/model.h"
#include "puzzles/generator.h"
#include "tests/practice_test_support.h"
#include "tests/scratch_folder.h"
#include "vision/annotation.h"
#include "vision/piece_extraction.h"
#include "vision/png_file.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace {

// The picture of the model, through a PNG file.
ScreenFrame Screenshot(const PracticeModel& model,
                       const std::filesystem::path& path) {
  EXPECT_TRUE(WritePngFile(path, Render(model)));
  ScreenFrame shot;
  std::string error;
  EXPECT_TRUE(ReadPngFile(path, shot, error)) << error;
  return shot;
}

// The pieces whose whole box lies left of the picture's last column.
size_t WholeShownPieces(const PracticeModel& model) {
  const int32_t readWidth = model.settings.screenWidth;
  size_t count = 0;
  while (count < model.tray.size() &&
         TrayPieceX(model, count) +
                 static_cast<int32_t>(
                     model.puzzle.pieces[count].rows.front().size()) *
                     model.settings.pitch <
             readWidth - 1)
    ++count;
  return count;
}

struct ShotCase {
  const char* name;
  GeneratorSettings puzzle;  // its style says how the picture draws it
};

void PrintTo(const ShotCase& shot, std::ostream* out) { *out << shot.name; }

class ScreenshotRoundTripTest : public ScratchFolder,
                                public testing::WithParamInterface<ShotCase> {};

TEST_P(ScreenshotRoundTripTest, GivesTheBoardAndEveryWholePieceBack) {
  const Puzzle puzzle = GeneratePuzzle(GetParam().puzzle);
  const PracticeModel model =
      MakePracticeModel(puzzle, StyledSettings(puzzle.style, 1920, 1080));
  const ScreenFrame shot = Screenshot(model, folder_ / "shot.png");
  const ReadOutcome outcome = ReadPuzzle({&shot});
  ASSERT_EQ(outcome, ReadOutcome::Read) << ReadingWords(outcome);
  const Puzzle read = PuzzleAsRead(true);
  EXPECT_EQ(read.board, puzzle.board);

  const size_t whole = WholeShownPieces(model);
  ASSERT_GE(whole, 1u);
  ASSERT_GE(read.pieces.size(), whole);
  // At most one more, cut by the picture's end, and flagged as such.
  ASSERT_LE(read.pieces.size(), whole + 1);
  if (read.pieces.size() > whole) {
    EXPECT_TRUE(PieceReachesTrayEnd(whole));
  }
  for (size_t i = 0; i < whole; ++i) {
    EXPECT_EQ(read.pieces[i].rows, puzzle.pieces[i].rows) << "piece " << i;
    EXPECT_EQ(read.pieces[i].colour, model.colours[i]) << "piece " << i;
    EXPECT_FALSE(PieceReachesTrayEnd(i)) << "piece " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, ScreenshotRoundTripTest,
    testing::Values(
        ShotCase{"SmallInBlocks", {.width = 6, .height = 4, .seed = 1}},
        ShotCase{"HolesInCellsOnAFlatTrayAtPitch24",
                 {.width = 12,
                  .height = 6,
                  .seed = 5,
                  .blockedFraction = 0.15,
                  .style = {.pitch = 24,
                            .pieces = PieceDrawing::Cells,
                            .tray = TrayBackground::Flat}}},
        ShotCase{"WiderThanTheScreen", {.width = 14, .height = 7, .seed = 3}},
        ShotCase{"LowBoardAtPitch60",
                 {.width = 9,
                  .height = 5,
                  .seed = 2,
                  .style = {.pitch = 60, .board = BoardPlacement::Low}}},
        ShotCase{"FineCellsAtPitch18",
                 {.width = 20,
                  .height = 10,
                  .seed = 4,
                  .style = {.pitch = 18, .pieces = PieceDrawing::Cells}}}),
    [](const testing::TestParamInfo<ShotCase>& info) {
      return info.param.name;
    });

class AnnotationTest : public ScratchFolder {
 protected:
  // Board with a missing cell at (0, 2); an L piece whose lower right is
  // empty, and a bar.
  Puzzle Holed() {
    Puzzle puzzle;
    puzzle.board = {"..#", "...", "..."};
    puzzle.pieces = {Piece({"XX", "X."}), Piece({"XXX"})};
    return puzzle;
  }
};

bool Is(const Rgb& pixel, MarkColour mark) {
  return pixel == Rgb{mark.red, mark.green, mark.blue};
}

TEST_F(AnnotationTest, MarksTheBoardTheStripAndEachPiece) {
  const PracticeModel model = MakePracticeModel(Holed(), {});
  const ScreenFrame shot = Screenshot(model, folder_ / "shot.png");
  const ReadOutcome outcome = ReadPuzzle({&shot});
  ASSERT_EQ(outcome, ReadOutcome::Read);
  ScreenFrame canvas = Render(model);
  DrawReading(canvas, outcome);

  const PracticeLayout& l = model.layout;
  const int32_t p = model.settings.pitch;
  const int32_t half = model.settings.cell / 2;
  // Board: a dot on each free cell's centre, a cross on the missing one,
  // and the rest of a cell left white.
  EXPECT_TRUE(
      Is(At(canvas, l.boardLeft + half, l.boardTop + half), kBoardCellMark));
  EXPECT_TRUE(Is(At(canvas, l.boardLeft + p + half, l.boardTop + 2 * p + half),
                 kBoardCellMark));
  EXPECT_TRUE(Is(At(canvas, l.boardLeft + 2 * p + half, l.boardTop + half),
                 kMissingCellMark));
  EXPECT_EQ(At(canvas, l.boardLeft + 10, l.boardTop + half),
            (Rgb{255, 255, 255}));
  // Strip: the row the reader takes as its first (inside the drawn strip),
  // and the white row below it.
  ASSERT_GE(trayTopRow, l.trayTop);
  ASSERT_LT(trayTopRow, l.pieceTop);
  EXPECT_TRUE(Is(At(canvas, 5, trayTopRow), kStripMark));
  EXPECT_TRUE(Is(At(canvas, 1500, l.bandTop), kStripMark));
  // Pieces: a ringed dot on each cell, none where the L has no cell, a box
  // line just outside the piece, and the number above it.
  const int32_t first = TrayPieceX(model, 0);
  const int32_t ring = 6;  // from the centre, inside a ring of 12 pixels
  for (const auto& [col, row] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
    const int32_t x = first + col * p + p / 2;
    const int32_t y = l.pieceTop + row * p + p / 2;
    EXPECT_TRUE(Is(At(canvas, x, y), kPieceCellMark)) << col << "," << row;
    EXPECT_TRUE(Is(At(canvas, x - ring, y), kPieceCellRing))
        << col << "," << row;
  }
  EXPECT_EQ(At(canvas, first + p / 2 + 10, l.pieceTop + p / 2),
            model.colours[0]);
  EXPECT_FALSE(Is(At(canvas, first + p + p / 2, l.pieceTop + p + p / 2),
                  kPieceCellMark));
  EXPECT_TRUE(Is(At(canvas, first - 1, l.pieceTop + p / 2), kPieceMark));
  const int32_t second = TrayPieceX(model, 1);
  EXPECT_TRUE(Is(At(canvas, second + 2 * p + p / 2, l.pieceTop + p / 2),
                 kPieceCellMark));
  for (const int32_t left : {first, second}) {
    bool text = false;
    for (int32_t y = l.trayTop + 2; y < l.pieceTop - 2; ++y)
      for (int32_t x = left; x < left + 20; ++x)
        text = text || At(canvas, x, y) == Rgb{};
    EXPECT_TRUE(text) << "no number above the piece at " << left;
  }
}

TEST_F(AnnotationTest, AReadingWithoutATrayMarksTheBoardOnly) {
  PracticeModel model = MakePracticeModel(Holed(), {});
  ScreenFrame shot = Screenshot(model, folder_ / "shot.png");
  // No white band below the strip: the strip cannot be found.
  for (int32_t y = model.layout.bandTop; y < shot.height; ++y)
    for (int32_t x = 0; x < shot.width; ++x) SetPixel(shot, x, y, 40, 40, 40);
  const ReadOutcome outcome = ReadPuzzle({&shot});
  ASSERT_EQ(outcome, ReadOutcome::NoTray);
  ScreenFrame canvas = Render(model);
  DrawReading(canvas, outcome);
  const PracticeLayout& l = model.layout;
  const int32_t half = model.settings.cell / 2;
  EXPECT_TRUE(
      Is(At(canvas, l.boardLeft + half, l.boardTop + half), kBoardCellMark));
  for (int32_t y = l.trayTop; y <= l.bandTop + 1; ++y)
    EXPECT_FALSE(Is(At(canvas, 5, y), kStripMark)) << "row " << y;
  const int32_t first = TrayPieceX(model, 0);
  EXPECT_FALSE(Is(At(canvas, first + half, l.pieceTop + half), kPieceCellMark));
}

}  // namespace
