// The puzzle where users keep it, read and solved on the simulated desktop:
// full screen or in a window at the left, middle or right of the screen, or
// on a monitor left of the primary one; its tray at its start, scrolled part
// way or to its end; its strip bare, with a scroll bar, or with a caption.
// Each is read exactly as the puzzle holds it (its palette repeating
// colours) and solved, and every press stays inside the tray strip.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pacing/pacing.h"
#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_shapes.h"
#include "shell/program_shell.h"
#include "solver/shapes.h"
#include "vision/puzzle_reading.h"

namespace {

using sim::InputRecord;

struct Placement {
  const char* name;
  ScreenRect window;    // empty: full screen
  int32_t desktopLeft;  // the desktop's left edge: -1920 with two monitors
};

enum class TrayState { AtStart, PartWay, AtEnd };
enum class Decoration { None, ScrollBar, Caption };

struct PlacementCase {
  Placement placement;
  TrayState state;
  Decoration decoration;
};

std::string CaseName(const PlacementCase& c) {
  static const char* const kStates[] = {"AtStart", "PartWay", "AtEnd"};
  static const char* const kDecorations[] = {"", "ScrollBar", "Caption"};
  return std::string(c.placement.name) + kStates[static_cast<int>(c.state)] +
         kDecorations[static_cast<int>(c.decoration)];
}

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << CaseName(c); }

constexpr int32_t kMonitorWidth = 1920;
constexpr int32_t kMonitorHeight = 1080;

PuzzleStyle StyleOf(const PlacementCase& c) {
  PuzzleStyle style;
  style.window = c.placement.window;
  style.paletteSize = 4;
  style.scroll = c.state == TrayState::AtStart   ? 0
                 : c.state == TrayState::PartWay ? 700
                                                 : 1'000'000;  // clamped
  style.scrollBar = c.decoration == Decoration::ScrollBar;
  style.caption = c.decoration == Decoration::Caption ? CaptionSide::Left
                                                      : CaptionSide::None;
  return style;
}

class PuzzlePlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PuzzlePlacementTest, ReadsTheWholeTrayAndSolvesItInsideTheStrip) {
  const PlacementCase& c = GetParam();
  GeneratorSettings generator{.width = 16, .height = 8, .seed = 24};
  generator.style = StyleOf(c);
  const Puzzle puzzle = GeneratePuzzle(generator);
  const int32_t left = c.placement.desktopLeft;
  sim::Reset(kMonitorWidth - left, kMonitorHeight, {left, 0});
  const std::shared_ptr<PracticeModel> model = AttachPracticeToSim(
      puzzle,
      StyledSettings(puzzle.style, kMonitorWidth - left, kMonitorHeight));
  ASSERT_EQ(LayoutProblem(*model), "");
  ASSERT_GT(MaxScroll(*model), 0);  // the tray scrolls in every case
  const int32_t startScroll = model->scroll;

  // The reading alone first, to see what was read; it leaves the tray at
  // its start, where the user had not, so the tray goes back there.
  timerEvent = desktop::CreateAutoResetEvent();
  SetFrameSize(screenFrame, kMonitorWidth - left, kMonitorHeight);
  ASSERT_EQ(ReadPuzzle(), ReadOutcome::Read);
  const Tfishki expected = PiecesOf(puzzle);
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(pieces[i].masks, expected[i].masks) << "piece " << i;
  model->scroll = startScroll;
  sim::MarkScreenChanged();

  sim::PostHotKey(1);
  RunProgram();

  EXPECT_TRUE(IsSolved(*model))
      << StatusText(*model) << " / " << sim::WindowTitle() << " / tray from "
      << startScroll;
  const PracticeLayout& l = model->layout;
  for (const InputRecord& record : sim::InputLog()) {
    if (record.kind != InputRecord::Kind::Press) continue;
    EXPECT_GE(record.x, l.area.x);
    EXPECT_LT(record.x, l.area.x + l.area.width);
    EXPECT_GE(record.y, l.trayTop);
    EXPECT_LT(record.y, l.trayTop + l.trayHeight);
  }
  EXPECT_FALSE(sim::LeftButtonDown());
}

const Placement kPlacements[] = {
    {"FullScreen", {}, 0},
    {"WindowAtTheLeft", {20, 120, 1060, 800}, 0},
    {"WindowInTheMiddle", {460, 100, 1000, 800}, 0},
    {"WindowAtTheRight", {880, 160, 1000, 760}, 0},
    {"WindowOnTheMonitorLeftOfThePrimary", {-1700, 150, 1300, 760}, -1920},
};

std::vector<PlacementCase> AllCases() {
  std::vector<PlacementCase> cases;
  for (const Placement& placement : kPlacements)
    for (TrayState state :
         {TrayState::AtStart, TrayState::PartWay, TrayState::AtEnd})
      for (Decoration decoration :
           {Decoration::None, Decoration::ScrollBar, Decoration::Caption})
        cases.push_back({placement, state, decoration});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Desktops, PuzzlePlacementTest,
                         testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                           return CaseName(info.param);
                         });

}  // namespace
