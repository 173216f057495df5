// Reading the practice puzzle on the simulated desktop: the board and the
// pieces read back must be the puzzle's own shapes, in tray order, with the
// tray scrolled back and the button up afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pacing/pacing.h"
#include "pacing/rounding.h"
#include "platform/sim/sim_desktop.h"
#include "practice/picture.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/shapes.h"
#include "tests/case_names.h"
#include "vision/board_reading.h"
#include "vision/piece_extraction.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace {

using sim::InputRecord;

std::string PuzzlePath(const std::string& name) {
  return std::string(KARVENTO_SOURCE_DIR) + "/practice/puzzles/" + name;
}

int32_t Count(InputRecord::Kind kind) {
  const std::vector<InputRecord>& log = sim::InputLog();
  return static_cast<int32_t>(
      std::count_if(log.begin(), log.end(),
                    [kind](const InputRecord& r) { return r.kind == kind; }));
}

std::shared_ptr<PracticeModel> StartDesktop(int32_t width, int32_t height,
                                            const Puzzle& puzzle,
                                            const PracticeSettings& settings) {
  sim::Reset(width, height);
  timerEvent = desktop::CreateAutoResetEvent();
  SetFrameSize(screenFrame, width, height);
  return AttachPracticeToSim(puzzle, settings);
}

// The practice model answering the pointer, drawn with `overlay` on top;
// `releases` counts the button releases.
void AttachWithOverlay(const std::shared_ptr<PracticeModel>& model,
                       std::function<void(const desktop::PixelTarget&)> overlay,
                       std::shared_ptr<int32_t> releases) {
  sim::Application application;
  application.onPointer = [model, releases](const InputRecord& input) {
    switch (input.kind) {
      case InputRecord::Kind::Move:
        MoveTo(*model, input.x, input.y);
        break;
      case InputRecord::Kind::Press:
        PressAt(*model, input.x, input.y);
        break;
      case InputRecord::Kind::Release:
        ReleaseAt(*model, input.x, input.y);
        ++*releases;
        break;
    }
    sim::MarkScreenChanged();
  };
  application.render = [model, overlay](const desktop::PixelTarget& target) {
    RenderPicture(*model, target);
    overlay(target);
  };
  sim::SetApplication(std::move(application));
  sim::MarkScreenChanged();
}

void Paint(const desktop::PixelTarget& target, int32_t x0, int32_t y0,
           int32_t width, int32_t height, Rgb colour) {
  for (int32_t y = std::max(y0, 0); y < std::min(y0 + height, target.height);
       ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x0 + width, target.width);
         ++x) {
      uint8_t* p = target.rows[y] + 3 * x;
      p[0] = colour.blue;
      p[1] = colour.green;
      p[2] = colour.red;
    }
}

struct ReadCase {
  const char* name;
  int32_t screenWidth;
  int32_t screenHeight;
  int32_t pitch;
  int32_t cell;
  // A generated puzzle, or a shipped file when `file` is set.
  GeneratorSettings generator;
  const char* file;
  int32_t minScreens;  // the tray reaches into this many screen widths
  // How the tray draws its pieces: at a pitch of its own (0: the board's),
  // as blocks or separate cells, flat, bevelled or outlined.
  int32_t trayPitch = 0;
  PieceDrawing drawing = PieceDrawing::Blocks;
  CellEdges edges = CellEdges::Flat;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

Puzzle PuzzleOf(const ReadCase& c) {
  if (c.file == nullptr) return GeneratePuzzle(c.generator);
  Puzzle puzzle;
  PuzzleError error;
  EXPECT_TRUE(ReadPuzzleFile(PuzzlePath(c.file), puzzle, error))
      << DescribeError(c.file, error);
  return puzzle;
}

class ReadingEndToEndTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingEndToEndTest, ReadsThePuzzlesOwnShapesInTrayOrder) {
  const ReadCase c = GetParam();
  const Puzzle puzzle = PuzzleOf(c);
  ASSERT_FALSE(puzzle.pieces.empty());
  PracticeSettings settings;
  settings.pitch = c.pitch;
  settings.cell = c.cell;
  settings.trayPitch = c.trayPitch;
  settings.pieces = c.drawing;
  settings.edges = c.edges;
  const std::shared_ptr<PracticeModel> model =
      StartDesktop(c.screenWidth, c.screenHeight, puzzle, settings);
  ASSERT_GT(TrayContentWidth(*model), (c.minScreens - 1) * c.screenWidth);
  const int32_t firstPieceX = TrayPieceX(*model, 0);  // scroll is 0

  ASSERT_EQ(ReadPuzzle(), ReadOutcome::Read);

  const Tpole expectedBoard = BoardOf(puzzle);
  EXPECT_EQ(board.rows, expectedBoard.rows);
  EXPECT_EQ(board.cols, expectedBoard.cols);
  EXPECT_EQ(board.masks, expectedBoard.masks);
  const int32_t centreOffset = RoundHalfUp((c.cell - 1) / 2.0L);
  EXPECT_EQ(boardRightX, model->layout.boardLeft +
                             (expectedBoard.cols - 1) * c.pitch + centreOffset);
  EXPECT_EQ(boardTopY, model->layout.boardTop + centreOffset);

  const Tfishki expectedPieces = PiecesOf(puzzle);
  ASSERT_EQ(pieces.size(), expectedPieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].rows, expectedPieces[i].rows) << "piece " << i;
    EXPECT_EQ(pieces[i].cols, expectedPieces[i].cols) << "piece " << i;
    EXPECT_EQ(pieces[i].masks, expectedPieces[i].masks) << "piece " << i;
  }
  EXPECT_EQ(boardPitch, c.pitch);
  // The first piece's top-left cell is drawn at (firstPieceX, pieceTop),
  // a tray pitch wide as a block; the division lines may take a pixel off
  // either side.
  const int32_t trayPitch = TrayPitch(model->settings);
  const int32_t side = c.drawing == PieceDrawing::Blocks
                           ? trayPitch
                           : (c.cell * trayPitch + c.pitch / 2) / c.pitch;
  const long double half = (side - 1) / 2.0L;
  EXPECT_LE(std::abs(trayLeftX - (firstPieceX + half)), 1.0L);
  EXPECT_LE(std::abs(trayTopY - (model->layout.pieceTop + half)), 1.0L);
  for (const PieceSighting& seen : pieceSightings)
    EXPECT_NEAR(static_cast<double>(seen.trayPitch), trayPitch,
                0.02 * trayPitch);

  EXPECT_EQ(model->scroll, 0);
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
  EXPECT_EQ(PlacedCount(*model), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, ReadingEndToEndTest,
    testing::Values(
        ReadCase{"Small", 1920, 1080, 40, 36,
                 GeneratorSettings{.width = 5, .height = 4, .seed = 1}, nullptr,
                 1},
        ReadCase{
            "WithHoles", 1920, 1080, 40, 36,
            GeneratorSettings{
                .width = 10, .height = 6, .seed = 2, .blockedFraction = 0.15},
            nullptr, 1},
        ReadCase{"TwoScreens", 1920, 1080, 40, 36,
                 GeneratorSettings{.width = 14, .height = 9, .seed = 3},
                 nullptr, 2},
        ReadCase{
            "SmallScreen", 1280, 1024, 40, 36,
            GeneratorSettings{
                .width = 8, .height = 7, .seed = 4, .blockedFraction = 0.1},
            nullptr, 1},
        ReadCase{"LargestBoardSmallPitch", 1920, 1080, 24, 21,
                 GeneratorSettings{.width = 32, .height = 20, .seed = 5},
                 nullptr, 5},
        ReadCase{"NonSquareCells", 1920, 1080, 30, 25,
                 GeneratorSettings{.width = 12, .height = 8, .seed = 6},
                 nullptr, 1},
        ReadCase{
            "FourK", 3840, 2160, 40, 36,
            GeneratorSettings{
                .width = 20, .height = 12, .seed = 7, .blockedFraction = 0.05},
            nullptr, 1},
        ReadCase{"ShippedWideTray", 1920, 1080, 40, 36, {}, "wide-tray.txt", 3},
        ReadCase{"ShippedHoles", 1920, 1080, 40, 36, {}, "holes.txt", 1},
        ReadCase{"PiecesOfOneToTenCellsBevelled", 1920, 1080, 40, 36,
                 GeneratorSettings{.width = 14,
                                   .height = 8,
                                   .seed = 8,
                                   .smallestPiece = 1,
                                   .largestPiece = 10},
                 nullptr, 1, 0, PieceDrawing::Blocks, CellEdges::Bevel},
        ReadCase{"TrayAtHalfThePitch", 1920, 1080, 40, 36,
                 GeneratorSettings{.width = 12,
                                   .height = 7,
                                   .seed = 9,
                                   .smallestPiece = 1,
                                   .largestPiece = 6},
                 nullptr, 1, 20},
        ReadCase{"TrayAtTwoThirdsOutlinedCells", 1920, 1080, 36, 32,
                 GeneratorSettings{.width = 12, .height = 8, .seed = 10},
                 nullptr, 1, 24, PieceDrawing::Cells, CellEdges::Outline},
        ReadCase{"TrayAtThreeQuartersBevelledCellsTwoScreens", 1920, 1080, 40,
                 36,
                 GeneratorSettings{.width = 20,
                                   .height = 10,
                                   .seed = 11,
                                   .smallestPiece = 2,
                                   .largestPiece = 8},
                 nullptr, 2, 30, PieceDrawing::Cells, CellEdges::Bevel}),
    NamedByPrintout{});

TEST(ReadingEndToEndFailureTest, ATrayThatKeepsChangingIsScrolledBack) {
  const Puzzle puzzle =
      GeneratePuzzle(GeneratorSettings{.width = 4, .height = 3, .seed = 11});
  PracticeSettings settings;
  settings.pitch = 20;
  settings.cell = 16;
  const std::shared_ptr<PracticeModel> model =
      StartDesktop(480, 560, puzzle, settings);
  auto releases = std::make_shared<int32_t>(0);
  const int32_t patchTop = model->layout.trayTop + 20;  // inside the strip
  AttachWithOverlay(
      model,
      [releases, patchTop](const desktop::PixelTarget& target) {
        Paint(target, 20, patchTop, 8, 8,
              Rgb{static_cast<uint8_t>(*releases * 37 % 200), 0, 0});
      },
      releases);

  EXPECT_EQ(ReadPuzzle(), ReadOutcome::TrayDoesNotSettle);

  // No drag explains the changed picture: nothing of it is stitched.
  EXPECT_TRUE(trayScrollSteps.empty());
  EXPECT_EQ(model->scroll, 0);
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
}

TEST(ReadingEndToEndFailureTest, NoWhiteBandBelowTheStripIsNoTray) {
  const Puzzle puzzle =
      GeneratePuzzle(GeneratorSettings{.width = 6, .height = 4, .seed = 12});
  const std::shared_ptr<PracticeModel> model =
      StartDesktop(1920, 1080, puzzle, PracticeSettings{});
  auto releases = std::make_shared<int32_t>(0);
  const int32_t bandTop = model->layout.bandTop;
  AttachWithOverlay(
      model,
      [bandTop](const desktop::PixelTarget& target) {
        Paint(target, 0, bandTop, target.width, target.height - bandTop,
              Rgb{60, 60, 60});
      },
      releases);

  EXPECT_EQ(ReadPuzzle(), ReadOutcome::NoTray);

  EXPECT_TRUE(sim::InputLog().empty());
}

TEST(ReadingEndToEndFailureTest, NoBoardMovesNothing) {
  const Puzzle puzzle =
      GeneratePuzzle(GeneratorSettings{.width = 6, .height = 4, .seed = 13});
  const std::shared_ptr<PracticeModel> model =
      StartDesktop(1920, 1080, puzzle, PracticeSettings{});
  auto releases = std::make_shared<int32_t>(0);
  const PracticeLayout layout = model->layout;
  AttachWithOverlay(
      model,
      [layout](const desktop::PixelTarget& target) {
        Paint(target, layout.boardLeft, layout.boardTop, 6 * 40,
              layout.trayTop - layout.boardTop, Rgb{60, 60, 60});
      },
      releases);

  EXPECT_EQ(ReadPuzzle(), ReadOutcome::NoBoard);

  EXPECT_TRUE(sim::InputLog().empty());
  EXPECT_EQ(desktop::GetCursor().x, 0);
}

}  // namespace
