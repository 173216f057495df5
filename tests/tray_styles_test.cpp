// Real trays differ: pitch, flat or textured background, pieces drawn as
// blocks or as separate cells, flat, bevelled or outlined, at the board's
// pitch or one of the tray's own, of one cell to ten, aligned and refilled
// in several ways, boards high or low, trays that end right after their
// last piece. Each style crossed with each tray width is read
// exactly as the puzzle holds it, and solved, on the simulated desktop.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "pacing/pacing.h"
#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_shapes.h"
#include "shell/program_shell.h"
#include "solver/shapes.h"
#include "vision/board_reading.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace {

constexpr int32_t kScreenHeight = 1080;

struct StyleCase {
  const char* name;
  PuzzleStyle style;
  int smallestPiece = 3;  // cells per generated piece
  int largestPiece = 6;
  uint64_t seed = 21;  // of a puzzle that the search settles quickly
};

// How far the tray reaches past the screen.
enum class TrayWidth {
  OneScreen,          // the tray fits: it never moves
  JustOverOneScreen,  // one short scroll of an odd number of pixels
  SeveralScreens,     // full steps, then a short odd one
  FlushPiece,         // several screens, the last piece flush with the end
};

struct TrayCase {
  StyleCase style;
  TrayWidth width;
};

const char* WidthName(TrayWidth width) {
  switch (width) {
    case TrayWidth::OneScreen:
      return "OneScreen";
    case TrayWidth::JustOverOneScreen:
      return "JustOverOneScreen";
    case TrayWidth::SeveralScreens:
      return "SeveralScreens";
    case TrayWidth::FlushPiece:
      return "FlushPiece";
  }
  return "";
}

std::string CaseName(const TrayCase& c) {
  return std::string(c.style.name) + WidthName(c.width);
}

void PrintTo(const TrayCase& c, std::ostream* os) { *os << CaseName(c); }

// The screen width that gives the case's tray: the board still fits right of
// the solver's window, and the last scroll is short and odd.
int32_t ScreenWidthFor(const TrayCase& c, const PracticeModel& atNominal) {
  const int32_t content = TrayContentWidth(atNominal);
  const int32_t p = atNominal.settings.pitch;
  const int32_t step = 5 * p;
  const int32_t boardNeeds =
      400 + static_cast<int32_t>(atNominal.puzzle.board.front().size()) * p + p;
  switch (c.width) {
    case TrayWidth::OneScreen:
      return std::max(boardNeeds, content + 7);
    case TrayWidth::JustOverOneScreen:
      return content - 13;
    case TrayWidth::SeveralScreens:
    case TrayWidth::FlushPiece: {
      const int32_t target = std::max(boardNeeds, content * 2 / 5);
      const int32_t fullSteps = (content - target - 37) / step;
      return content - fullSteps * step - 37;
    }
  }
  return 0;
}

class TrayStylesTest : public testing::TestWithParam<TrayCase> {};

TEST_P(TrayStylesTest, ReadsThePuzzleExactlyAndSolvesIt) {
  const TrayCase& c = GetParam();
  GeneratorSettings generator{.width = 16, .height = 8, .seed = c.style.seed};
  generator.style = c.style.style;
  generator.smallestPiece = c.style.smallestPiece;
  generator.largestPiece = c.style.largestPiece;
  if (c.width == TrayWidth::FlushPiece) generator.style.trayMargin = 0;
  const Puzzle puzzle = GeneratePuzzle(generator);
  // On a screen one pixel wide the content width is the tray's own.
  const PracticeModel nominal =
      MakePracticeModel(puzzle, StyledSettings(puzzle.style, 1, kScreenHeight));
  const int32_t screenWidth = ScreenWidthFor(c, nominal);
  ASSERT_GE(screenWidth, 400 + 16 * nominal.settings.pitch);

  sim::Reset(screenWidth, kScreenHeight);
  const std::shared_ptr<PracticeModel> model = AttachPracticeToSim(
      puzzle, StyledSettings(puzzle.style, screenWidth, kScreenHeight));
  ASSERT_LT(model->layout.bandTop + model->layout.bandHeight, kScreenHeight);
  if (c.width == TrayWidth::OneScreen) {
    ASSERT_EQ(MaxScroll(*model), 0);
  } else {
    ASSERT_GT(MaxScroll(*model), 0);
    ASSERT_NE(MaxScroll(*model) % (5 * model->settings.pitch), 0);
  }
  // The reading alone first, to see what was read; it scrolls back.
  timerEvent = desktop::CreateAutoResetEvent();
  SetFrameSize(screenFrame, screenWidth, kScreenHeight);
  ASSERT_EQ(ReadPuzzle(), ReadOutcome::Read);
  ASSERT_EQ(model->scroll, 0);
  const Tpole expectedBoard = BoardOf(puzzle);
  EXPECT_EQ(board.masks, expectedBoard.masks);
  const Tfishki expected = PiecesOf(puzzle);
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].cols, expected[i].cols) << "piece " << i;
    EXPECT_EQ(pieces[i].masks, expected[i].masks) << "piece " << i;
  }
  int32_t scrolled = 0;
  for (const int32_t step : trayScrollSteps) scrolled += step;
  EXPECT_EQ(scrolled, MaxScroll(*model));

  sim::PostHotKey(1);
  RunProgram();

  EXPECT_TRUE(IsSolved(*model))
      << StatusText(*model) << " / " << sim::WindowTitle();
  EXPECT_FALSE(sim::LeftButtonDown());
}

const StyleCase kStyles[] = {
    {"Blocks40Textured", PuzzleStyle{}},
    {"Cells18Flat", PuzzleStyle{.pitch = 18,
                                .pieces = PieceDrawing::Cells,
                                .tray = TrayBackground::Flat}},
    {"Cells60Textured",
     PuzzleStyle{.pitch = 60, .pieces = PieceDrawing::Cells}},
    {"Blocks24FlatLow", PuzzleStyle{.pitch = 24,
                                    .tray = TrayBackground::Flat,
                                    .board = BoardPlacement::Low}},
    {"Cells31FlatLow", PuzzleStyle{.pitch = 31,
                                   .pieces = PieceDrawing::Cells,
                                   .tray = TrayBackground::Flat,
                                   .board = BoardPlacement::Low}},
    {"Bevel40PiecesOfOneToTenCells", PuzzleStyle{.edges = CellEdges::Bevel},
     1, 10, 5},
    {"TrayPitch24OfThe40OutlinedCells",
     PuzzleStyle{.pieces = PieceDrawing::Cells,
                 .trayPitch = 24,
                 .edges = CellEdges::Outline}},
    {"TrayPitch20OfThe40BevelCentred",
     PuzzleStyle{.align = PieceAlignment::Centre,
                 .trayPitch = 20,
                 .edges = CellEdges::Bevel},
     1, 6},
    {"TrayPitch27OfThe36FlatBottomHiddenHeld",
     PuzzleStyle{.pitch = 36,
                 .tray = TrayBackground::Flat,
                 .align = PieceAlignment::Bottom,
                 .held = HeldDrawing::Hidden,
                 .trayPitch = 27},
     2, 8},
    {"Blocks40RefillLast", PuzzleStyle{.refill = TrayRefill::Last}},
    {"Cells30RefillGapCentred", PuzzleStyle{.pitch = 30,
                                           .pieces = PieceDrawing::Cells,
                                           .align = PieceAlignment::Centre,
                                           .refill = TrayRefill::Gap}},
};

std::vector<TrayCase> AllCases() {
  std::vector<TrayCase> cases;
  for (const StyleCase& style : kStyles)
    for (TrayWidth width : {TrayWidth::OneScreen, TrayWidth::JustOverOneScreen,
                            TrayWidth::SeveralScreens, TrayWidth::FlushPiece})
      cases.push_back({style, width});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Trays, TrayStylesTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<TrayCase>& info) {
                           return CaseName(info.param);
                         });

}  // namespace
