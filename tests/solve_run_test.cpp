// The whole solve run against the practice puzzle on the simulated desktop:
// one hot-key press reads the screen, solves, drags, and reports.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "practice/picture.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "shell/program_shell.h"
#include "shell/window_report.h"
#include "solver/search.h"
#include "tests/case_names.h"

namespace {

// Steps of a direct search on the puzzle's own shapes.
int64_t DirectSearchSteps(const Puzzle& puzzle, PackingOutcome expected) {
  const Tpole shapeBoard = BoardOf(puzzle);
  Tfishki shapePieces = PiecesOf(puzzle);
  EnumeratePlacements(shapeBoard, shapePieces);
  EXPECT_EQ(SolvePacking(shapeBoard, shapePieces), expected);
  return stepCount;
}

struct Press {
  int presses = 0;
  int releases = 0;
};

Press CountButtons() {
  Press count;
  for (const sim::InputRecord& record : sim::InputLog()) {
    count.presses += record.kind == sim::InputRecord::Kind::Press;
    count.releases += record.kind == sim::InputRecord::Kind::Release;
  }
  return count;
}

class SolveRunTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(1920, 1080);
    // Every counter read advances 123 ticks of a microsecond counter, so
    // the timed search appears to take 0.000123 s.
    sim::SetPerformanceFrequency(1000000);
    sim::SetCounterStep(123);
  }

  // Presses the hot key once and runs the program until the queue is empty.
  std::string SolveOnScreen(const Puzzle& puzzle) {
    model_ = AttachPracticeToSim(puzzle);
    sim::PostHotKey(1);
    RunProgram();
    return sim::WindowTitle();
  }

  std::shared_ptr<PracticeModel> model_;
};

struct GeneratedCase {
  const char* name;
  GeneratorSettings settings;
};

void PrintTo(const GeneratedCase& c, std::ostream* out) { *out << c.name; }

class SolveGeneratedTest : public SolveRunTest,
                           public testing::WithParamInterface<GeneratedCase> {};

TEST_P(SolveGeneratedTest, SolvesThePuzzleAndReportsTheSearch) {
  const Puzzle puzzle = GeneratePuzzle(GetParam().settings);
  const std::string title = SolveOnScreen(puzzle);

  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  const int64_t steps = DirectSearchSteps(puzzle, PackingOutcome::Found);
  EXPECT_EQ(title, "solver time=0.000123 " + std::to_string(steps));
  EXPECT_EQ(sim::WindowReport(), SearchText({PackingOutcome::Found, 0.000123L,
                                             steps, handoverStepCount},
                                            '.')
                                     .report);
  const Press buttons = CountButtons();
  EXPECT_EQ(buttons.presses, buttons.releases);
  EXPECT_FALSE(sim::LeftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, SolveGeneratedTest,
    testing::Values(
        GeneratedCase{"Small",
                      GeneratorSettings{.width = 6, .height = 4, .seed = 1}},
        GeneratedCase{"OneScreen",
                      GeneratorSettings{.width = 10, .height = 5, .seed = 2}},
        GeneratedCase{"SeveralScreens",
                      GeneratorSettings{.width = 14, .height = 7, .seed = 3}},
        GeneratedCase{
            "WithHoles",
            GeneratorSettings{
                .width = 12, .height = 6, .seed = 5, .blockedFraction = 0.15}},
        GeneratedCase{
            "SpareCells",
            GeneratorSettings{
                .width = 9, .height = 5, .seed = 6, .spareCells = 3}}),
    NamedByPrintout{});

// A puzzle of practice/puzzles.
Puzzle BundledPuzzle(const std::string& name) {
  Puzzle puzzle;
  PuzzleError error;
  EXPECT_TRUE(ReadPuzzleFile(KARVENTO_SOURCE_DIR "/practice/puzzles/" + name,
                             puzzle, error))
      << error.message;
  return puzzle;
}

TEST_F(SolveRunTest, APuzzleWithoutPackingMovesNoPiece) {
  const Puzzle puzzle = BundledPuzzle("no-packing.txt");
  const std::string title = SolveOnScreen(puzzle);

  const int64_t steps = DirectSearchSteps(puzzle, PackingOutcome::NoPacking);
  EXPECT_EQ(title,
            "solver time=0.000123 " + std::to_string(steps) + " no packing");
  EXPECT_EQ(
      sim::WindowReport(),
      SearchText({PackingOutcome::NoPacking, 0.000123L, steps, 0}, '.').report);
  EXPECT_EQ(PlacedCount(*model_), 0);
  EXPECT_EQ(model_->scroll, 0);
  EXPECT_FALSE(sim::LeftButtonDown());
}

// The bundled wide tray outlasts the prescribed search's budget: the title
// gives both searches' steps, the report each one's part.
TEST_F(SolveRunTest, APackingPastTheBudgetReportsEachSearchsSteps) {
  const Puzzle puzzle = BundledPuzzle("wide-tray.txt");
  const std::string title = SolveOnScreen(puzzle);

  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  const int64_t steps = DirectSearchSteps(puzzle, PackingOutcome::Found);
  EXPECT_EQ(title, "solver time=0.000123 " + std::to_string(steps));
  const int64_t trayOrder = 1 + kPrescribedPassBudget;
  ASSERT_GT(steps, trayOrder);
  EXPECT_EQ(
      sim::WindowReport(),
      SearchText({PackingOutcome::Found, 0.000123L, steps, trayOrder}, '.')
          .report);
  EXPECT_NE(sim::WindowReport().find("(67,108,865 in tray order, "),
            std::string::npos);
}

TEST_F(SolveRunTest, TheFinalTitleComesOnlyAfterTheLastRelease) {
  const Puzzle puzzle =
      GeneratePuzzle(GeneratorSettings{.width = 5, .height = 3, .seed = 9});
  // The title at every release is still one of the run's progress.
  model_ = AttachPracticeToSim(puzzle, {}, [](const sim::InputRecord& input) {
    if (input.kind == sim::InputRecord::Kind::Release) {
      EXPECT_EQ(sim::WindowTitle().rfind("solver: ", 0), 0u)
          << sim::WindowTitle();
    }
  });
  sim::PostHotKey(1);
  RunProgram();
  EXPECT_TRUE(IsSolved(*model_));
  EXPECT_NE(sim::WindowTitle(), " Karvento solver");
}

TEST_F(SolveRunTest, ShowsEachPhaseAndEachPieceInTheTitle) {
  const Puzzle puzzle =
      GeneratePuzzle(GeneratorSettings{.width = 5, .height = 3, .seed = 9});
  const std::string title = SolveOnScreen(puzzle);
  ASSERT_TRUE(IsSolved(*model_));

  std::vector<std::string> expected = {"solver: reading the board",
                                       "solver: scanning the tray",
                                       "solver: searching"};
  const size_t count = puzzle.pieces.size();
  for (size_t k = 1; k <= count; ++k)
    expected.push_back("solver: placing piece " + std::to_string(k) + " of " +
                       std::to_string(count));
  expected.push_back(title);
  EXPECT_EQ(sim::TitleHistory(), expected);
}

TEST_F(SolveRunTest, AFailedReadingEndsItsProgressWithItsOwnTitle) {
  // A blank screen: the board is looked for and not found.
  Puzzle blank;
  blank.board = {"#"};
  SolveOnScreen(blank);
  EXPECT_EQ(sim::TitleHistory(),
            (std::vector<std::string>{"solver: reading the board",
                                      "solver: no board found"}));
}

TEST_F(SolveRunTest, WaitsForTheUserToLetGoOfCtrlAndAltBeforeAnyPress) {
  const Puzzle puzzle =
      GeneratePuzzle(GeneratorSettings{.width = 5, .height = 3, .seed = 11});
  sim::HoldModifiersUntil(300000);  // released 0.3 s after the hot key
  SolveOnScreen(puzzle);
  ASSERT_FALSE(sim::InputLog().empty());
  for (const sim::InputRecord& record : sim::InputLog())
    if (record.kind == sim::InputRecord::Kind::Press) {
      EXPECT_GE(record.timeUs, 300000);
    }
  EXPECT_TRUE(IsSolved(*model_));
}

}  // namespace
