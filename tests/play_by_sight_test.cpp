// Whole runs on the simulated desktop against trays that lay out and reflow
// their pieces in their own ways: each piece is found where it lies right
// before it is taken, in both paces, and a piece that is nowhere ends the
// run with its own title.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "platform/sim/sim_desktop.h"
#include "practice/late_answers.h"
#include "practice/picture.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "shell/program_shell.h"
#include "solver/search.h"
#include "tests/case_names.h"
#include "tests/paced_runs.h"

namespace {

using sim::InputRecord;
using Kind = InputRecord::Kind;

// A tray of about three screens of 1280 pixels, pieces of one to six cells.
Puzzle StyledPuzzle(const PuzzleStyle& style) {
  GeneratorSettings settings{.width = 14, .height = 7, .seed = 11};
  settings.smallestPiece = 1;
  settings.style = style;
  return GeneratePuzzle(settings);
}

// The presses that took up a piece, in order (a scrolling drag moves once).
std::vector<InputRecord> PiecePresses() {
  std::vector<InputRecord> presses;
  const std::vector<InputRecord>& log = sim::InputLog();
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].kind != Kind::Press) continue;
    size_t release = i + 1;
    while (release < log.size() && log[release].kind != Kind::Release)
      ++release;
    if (release - i - 1 > 1) presses.push_back(log[i]);
  }
  return presses;
}

using PlayBySightTest = PacedRunTest;

struct SightCase {
  const char* name;
  PuzzleStyle style;
  Pace pace;
};

void PrintTo(const SightCase& c, std::ostream* out) {
  *out << c.name << (c.pace == Pace::Quick ? "Quick" : "Prescribed");
}

class TrayBehaviours : public PlayBySightTest,
                       public testing::WithParamInterface<SightCase> {};

TEST_P(TrayBehaviours, EveryPieceIsFoundWhereItLiesAndPlaced) {
  const Puzzle puzzle = StyledPuzzle(GetParam().style);
  const std::shared_ptr<PracticeModel> model =
      AttachPracticeToSim(puzzle, StyledSettings(puzzle.style, 1280, 800));
  ASSERT_GT(MaxScroll(*model), 0);

  const std::string title = Run(GetParam().pace);

  EXPECT_EQ(title.rfind("solver time=", 0), 0u) << title;
  EXPECT_TRUE(IsSolved(*model)) << StatusText(*model);
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(CountInput(Kind::Press), CountInput(Kind::Release));
}

// Nothing drawn while a piece is carried, and a tray that keeps the gap,
// among the rest.
const PuzzleStyle kStyles[] = {
    {},
    {.refill = TrayRefill::Gap},
    {.refill = TrayRefill::Last},
    {.align = PieceAlignment::Centre},
    {.align = PieceAlignment::Bottom, .refill = TrayRefill::Gap},
    {.held = HeldDrawing::Hidden, .hover = true},
    {.refill = TrayRefill::Gap, .held = HeldDrawing::Hidden},
    {.pitch = 24,
     .pieces = PieceDrawing::Cells,
     .tray = TrayBackground::Flat,
     .align = PieceAlignment::Centre,
     .refill = TrayRefill::Last,
     .held = HeldDrawing::Hidden,
     .hover = true},
    {.answerMs = 120, .refill = TrayRefill::Gap, .held = HeldDrawing::Hidden},
    {.align = PieceAlignment::Centre,
     .refill = TrayRefill::Gap,
     .held = HeldDrawing::Hidden,
     .trayPitch = 26,
     .edges = CellEdges::Bevel},
};
const char* const kStyleNames[] = {
    "ClosesUpTopAligned",        "LeavesTheGap",
    "FillsTheGapWithTheLast",    "Centred",
    "BottomAlignedGap",          "HiddenWhileHeldHover",
    "GapHiddenWhileHeld",        "Cells24FlatMixed",
    "GapHiddenAnswers120msLate", "SmallerTrayBevelledCentredGap",
};

std::vector<SightCase> AllSightCases() {
  std::vector<SightCase> cases;
  for (size_t i = 0; i < std::size(kStyles); ++i)
    for (const Pace pace : {Pace::Prescribed, Pace::Quick})
      cases.push_back({kStyleNames[i], kStyles[i], pace});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Styles, TrayBehaviours,
                         testing::ValuesIn(AllSightCases()), NamedByPrintout{});

// The prescribed drags grab every piece relative to the first piece's spot:
// the same row, and its grab column's pitches right of the same column.
TEST_F(PlayBySightTest, AClosingTopAlignedTrayGetsThePrescribedDrags) {
  const Puzzle puzzle = StyledPuzzle({});
  struct Grab {
    int64_t timeUs;
    int grabColumn;  // of the piece first in the tray at the press
  };
  auto grabs = std::make_shared<std::vector<Grab>>();
  auto model = std::make_shared<std::shared_ptr<PracticeModel>>();
  *model =
      AttachPracticeToSim(puzzle, {}, [model, grabs](const InputRecord& input) {
        const PracticeModel& shown = **model;
        if (input.kind != Kind::Press || shown.tray.empty()) return;
        const std::string& top =
            shown.puzzle.pieces[static_cast<size_t>(shown.tray[0])].rows[0];
        grabs->push_back({input.timeUs, static_cast<int>(top.rfind('X'))});
      });
  Run(Pace::Prescribed);
  ASSERT_TRUE(IsSolved(**model));
  const int32_t pitch = (*model)->settings.pitch;
  *model = nullptr;  // the watch held its own model

  const std::vector<InputRecord> presses = PiecePresses();
  ASSERT_EQ(presses.size(), puzzle.pieces.size());
  std::vector<int32_t> firstColumns;
  for (const InputRecord& press : presses) {
    const auto grab =
        std::find_if(grabs->begin(), grabs->end(),
                     [&](const Grab& g) { return g.timeUs == press.timeUs; });
    ASSERT_NE(grab, grabs->end());
    EXPECT_EQ(press.y, presses.front().y);
    firstColumns.push_back(press.x - grab->grabColumn * pitch);
  }
  EXPECT_EQ(firstColumns,
            std::vector<int32_t>(presses.size(), firstColumns.front()));
}

// A piece taken away behind the solver's back, once the tray was read: the
// run ends when its turn comes, the button up, nothing more dragged.
TEST_F(PlayBySightTest, APieceGoneFromTheTrayEndsTheRunWithItsTitle) {
  for (const Pace pace : {Pace::Prescribed, Pace::Quick}) {
    sim::Reset(1280, 800);
    static constexpr int kGone = 4;  // the fifth piece in tray order
    const Puzzle puzzle = StyledPuzzle({.refill = TrayRefill::Gap});
    auto model = std::make_shared<std::shared_ptr<PracticeModel>>();
    // Taken at the first drop.
    *model = AttachPracticeToSim(
        puzzle, StyledSettings(puzzle.style, 1280, 800),
        [model](const InputRecord& input) {
          PracticeModel& shown = **model;
          if (input.kind != Kind::Release || shown.drag.kind != DragKind::Piece)
            return;
          const auto slot = static_cast<size_t>(
              std::find(shown.tray.begin(), shown.tray.end(), kGone) -
              shown.tray.begin());
          if (slot >= shown.tray.size()) return;
          shown.tray.erase(shown.tray.begin() +
                           static_cast<std::ptrdiff_t>(slot));
          shown.trayX.erase(shown.trayX.begin() +
                            static_cast<std::ptrdiff_t>(slot));
        });

    EXPECT_EQ(Run(pace), "solver: a piece is missing from the tray");
    EXPECT_EQ(PlacedCount(**model), kGone);
    *model = nullptr;  // the watch held its own model
    EXPECT_FALSE(sim::LeftButtonDown());
    EXPECT_EQ(CountInput(Kind::Press), CountInput(Kind::Release));
  }
}

}  // namespace
