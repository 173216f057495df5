// The record of a run on the simulated desktop: a run that does not end
// solved leaves what it saw (screen, stitched tray, the puzzle as read, its
// figures) in the per-user folder, after its last mouse action; a solved one
// only when asked; the folder holds the last run only, and a folder that
// cannot be written changes nothing the user sees.
#include "shell/run_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "pacing/pace.h"
#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "shell/program_shell.h"
#include "shell/solve_run.h"
#include "tests/case_names.h"
#include "tests/practice_test_support.h"
#include "tests/scratch_folder.h"
#include "vision/png_file.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace fs = std::filesystem;

namespace {

using Files = std::set<std::string>;

const Files kFourFiles = {"puzzle.txt", "run.txt", "screen.png", "tray.png"};

Puzzle NoPackingPuzzle() {
  Puzzle puzzle;
  PuzzleError error;
  EXPECT_TRUE(ReadPuzzleFile(
      KARVENTO_SOURCE_DIR "/practice/puzzles/no-packing.txt", puzzle, error))
      << error.message;
  return puzzle;
}

Puzzle SmallPuzzle() {
  return GeneratePuzzle(GeneratorSettings{.width = 5, .height = 3, .seed = 9});
}

// No board cell: nothing on the screen to read.
Puzzle BlankScreen() {
  Puzzle blank;
  blank.board = {"#"};
  return blank;
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class RunRecordTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    NewDesktop();
  }
  // A fresh desktop for each run of the program, with the same user folder.
  void NewDesktop() {
    sim::Reset(1920, 1080);
    sim::SetPerformanceFrequency(1000000);
    sim::SetCounterStep(123);
    sim::SetUserStateFolder(folder_ / "state");
  }
  void TearDown() override {
    keepEveryRun = false;
    ScratchFolder::TearDown();
  }

  fs::path Record() const { return folder_ / "state" / "last-run"; }

  Files RecordFiles() const {
    Files files;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(Record(), error))
      files.insert(entry.path().filename().string());
    return files;
  }

  std::string Solve(const Puzzle& puzzle) {
    model_ = AttachPracticeToSim(puzzle);
    sim::PostHotKey(1);
    RunProgram();
    return sim::WindowTitle();
  }

  std::shared_ptr<PracticeModel> model_;
};

struct RecordCase {
  const char* name;
  Puzzle (*puzzle)();
  bool keepRuns;
  Files files;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class RecordFilesTest : public RunRecordTest,
                        public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordFilesTest, HoldsWhatTheRunGotTo) {
  keepEveryRun = GetParam().keepRuns;
  Solve(GetParam().puzzle());
  EXPECT_EQ(RecordFiles(), GetParam().files);
  EXPECT_FALSE(fs::exists(folder_ / "state" / "last-run.partial"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecordFilesTest,
    testing::Values(
        RecordCase{"NoPacking", NoPackingPuzzle, false, kFourFiles},
        RecordCase{"NoBoard", BlankScreen, false, {"run.txt", "screen.png"}},
        RecordCase{"Solved", SmallPuzzle, false, {}},
        RecordCase{"SolvedWithKeepRuns", SmallPuzzle, true, kFourFiles}),
    [](const testing::TestParamInfo<RecordCase>& info) {
      return info.param.name;
    });

TEST_F(RunRecordTest, AFailedRunRecordsThePuzzleAsReadAndItsFigures) {
  const Puzzle puzzle = NoPackingPuzzle();
  const std::string title = Solve(puzzle);

  Puzzle read;
  PuzzleError error;
  ASSERT_TRUE(ReadPuzzleFile((Record() / "puzzle.txt").string(), read, error))
      << error.message;
  EXPECT_EQ(read, puzzle);  // the file's own colours, as drawn

  // The scan's seconds hold its paced waits (with a second's watch after
  // each drag that moved nothing); every other phase is one step of the
  // counter.
  std::vector<std::string> lines;
  std::istringstream text(ReadText(Record() / "run.txt"));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], std::string("title ").append(title));
  EXPECT_EQ(lines[1], "pace prescribed");
  EXPECT_EQ(lines[2], "seconds reading the board 0.000123");
  EXPECT_EQ(lines[3].rfind("seconds scanning the tray 2.", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "seconds reading the pieces 0.000123");
  EXPECT_EQ(lines[5], "seconds searching 0.000123");
  std::string steps = "tray scroll steps";
  for (int32_t step : trayScrollSteps)
    steps.append(" ").append(std::to_string(step));
  EXPECT_EQ(lines[6], steps);

  ScreenFrame screen;
  std::string pngError;
  ASSERT_TRUE(ReadPngFile(Record() / "screen.png", screen, pngError));
  EXPECT_EQ(screen.width, 1920);
  EXPECT_EQ(screen.height, 1080);
}

TEST_F(RunRecordTest, TheRecordOfATrayWiderThanTheScreenReadsBackWhole) {
  // More piece cells than board cells: no packing, after a long scan.
  const Puzzle puzzle = WidePuzzle();
  Solve(puzzle);
  ASSERT_EQ(RecordFiles(), kFourFiles);
  ASSERT_FALSE(trayScrollSteps.empty());

  std::string error;
  ScreenFrame screen;
  ScreenFrame tray;
  ASSERT_TRUE(ReadPngFile(Record() / "screen.png", screen, error));
  ASSERT_TRUE(ReadPngFile(Record() / "tray.png", tray, error));
  const ReadOutcome outcome = ReadPuzzle({&screen, &tray});
  ASSERT_EQ(outcome, ReadOutcome::Read);
  const Puzzle read = PuzzleAsRead(true);
  ASSERT_EQ(read.pieces.size(), puzzle.pieces.size());
  for (size_t i = 0; i < read.pieces.size(); ++i)
    EXPECT_EQ(read.pieces[i].rows, puzzle.pieces[i].rows) << "piece " << i;
}

// Stopped by the user in the middle of the scan: the tray is left where
// the drags took it, and the record says so, with the steps dragged so far.
TEST_F(RunRecordTest, ARunStoppedDuringTheScanRecordsItsStepsSoFar) {
  model_ = AttachPracticeToSim(WidePuzzle());
  sim::SetUserScript([this](const sim::InputRecord& input) {
    if (input.kind == sim::InputRecord::Kind::Move &&
        model_->drag.kind == DragKind::Scroll && trayScrollSteps.size() == 2)
      sim::MoveCursorAsUser(input.x + 60, input.y + 90);
  });
  sim::PostHotKey(1);
  RunProgram();
  ASSERT_EQ(sim::WindowTitle(), "solver: stopped by the user");
  ASSERT_GT(model_->scroll, 0);

  EXPECT_EQ(RecordFiles(), (Files{"puzzle.txt", "run.txt", "screen.png"}));
  const std::string text = ReadText(Record() / "run.txt");
  EXPECT_NE(
      text.find("tray scroll steps " + std::to_string(trayScrollSteps[0]) +
                " " + std::to_string(trayScrollSteps[1]) + "\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\ntray left scrolled: the run stopped during the scan"),
            std::string::npos)
      << text;
}

TEST_F(RunRecordTest, IsWrittenAfterTheLastMouseAction) {
  const fs::path record = Record();
  model_ = AttachPracticeToSim(
      NoPackingPuzzle(), {}, [record](const sim::InputRecord& input) {
        EXPECT_FALSE(fs::exists(record)) << "input at " << input.timeUs;
      });
  sim::PostHotKey(1);
  RunProgram();
  ASSERT_FALSE(sim::InputLog().empty());
  EXPECT_EQ(RecordFiles(), kFourFiles);
}

TEST_F(RunRecordTest, KeepsTheLastRunOnly) {
  Solve(NoPackingPuzzle());
  std::ofstream(Record() / "notes.txt") << "left from before";
  NewDesktop();
  Solve(BlankScreen());
  EXPECT_EQ(RecordFiles(), (Files{"run.txt", "screen.png"}));
}

// A board over a tray that shows no piece ends the run before its first
// drag: what an earlier run stitched and read is not this run's.
TEST_F(RunRecordTest, ARunEndedBeforeItsFirstDragRecordsNeitherTrayNorPieces) {
  Solve(NoPackingPuzzle());
  NewDesktop();
  Puzzle emptyTray = NoPackingPuzzle();
  emptyTray.pieces.clear();
  EXPECT_EQ(Solve(emptyTray), "solver: no pieces found");
  EXPECT_EQ(RecordFiles(), (Files{"puzzle.txt", "run.txt", "screen.png"}));
  Puzzle read;
  PuzzleError error;
  ASSERT_TRUE(ReadPuzzleFile((Record() / "puzzle.txt").string(), read, error))
      << error.message;
  EXPECT_EQ(read.board, emptyTray.board);
  EXPECT_TRUE(read.pieces.empty());
}

// A swap that fails half way leaves the previous record whole, and nothing
// beside it.
struct SwapCase {
  const char* name;
  FolderRename rename;
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

// Refuses every rename from (or, with kToIt, to) a folder ending in
// kEnding; the others go through.
template <const char* kEnding, bool kToIt, std::errc kRefusal>
void Refuse(const fs::path& from, const fs::path& to, std::error_code& error) {
  if ((kToIt ? to : from).extension() == kEnding)
    error = std::make_error_code(kRefusal);
  else
    RenameFolder(from, to, error);
}

constexpr char kPartial[] = ".partial";
constexpr char kNew[] = ".new";
constexpr char kPrevious[] = ".previous";

class FailedSwapTest : public RunRecordTest,
                       public testing::WithParamInterface<SwapCase> {};

TEST_P(FailedSwapTest, KeepsThePreviousRecord) {
  RunRecord first;
  first.title = "solver: no board found";
  ASSERT_TRUE(WriteRunRecord(Record(), first));
  RunRecord second;
  second.title = "solver: no tray found";
  second.boardRead = true;

  EXPECT_FALSE(WriteRunRecord(Record(), second, GetParam().rename));
  EXPECT_EQ(RecordFiles(), Files{"run.txt"});
  EXPECT_EQ(ReadText(Record() / "run.txt"), RunText(first));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "state"),
                          fs::directory_iterator()),
            1);

  EXPECT_TRUE(WriteRunRecord(Record(), second));
  EXPECT_EQ(RecordFiles(), (Files{"puzzle.txt", "run.txt"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "state"),
                          fs::directory_iterator()),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, FailedSwapTest,
    testing::Values(
        SwapCase{"MarkingTheNewWholeFails",
                 Refuse<kPartial, false, std::errc::no_space_on_device>},
        SwapCase{"MovingTheOldAsideFails",
                 Refuse<kPrevious, true, std::errc::permission_denied>},
        SwapCase{"MovingTheNewInFails",
                 Refuse<kNew, false, std::errc::device_or_resource_busy>}),
    [](const testing::TestParamInfo<SwapCase>& info) {
      return info.param.name;
    });

// The process stops (a crash, the power) at one rename of a write: one
// whole record is left beside the folder if not in it, and the next write,
// stopped itself before its own swap, has first put the newest whole one in
// place. A write after that ends with nothing beside the record.
struct ProcessStopped {};
int renamesBeforeTheStop = 0;

void StopAtRename(const fs::path& from, const fs::path& to,
                  std::error_code& error) {
  if (renamesBeforeTheStop-- == 0) throw ProcessStopped{};
  RenameFolder(from, to, error);
}

// The next write's own first rename, its record written aside.
void StopAtOwnRename(const fs::path& from, const fs::path& to,
                     std::error_code& error) {
  if (from.extension() == ".partial") throw ProcessStopped{};
  RenameFolder(from, to, error);
}

struct StopCase {
  const char* name;
  int renamesBefore;
  bool newOneIn;  // the stopped write's record is the one in place after
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StoppedWriteTest : public RunRecordTest,
                         public testing::WithParamInterface<StopCase> {
 protected:
  static RunRecord Titled(const char* title) {
    RunRecord record;
    record.title = title;
    return record;
  }
  std::vector<std::string> WholeRecords() const {
    std::vector<std::string> texts;
    for (const char* suffix : {"", ".new", ".previous"}) {
      fs::path place = Record();
      place += suffix;
      if (fs::exists(place / "run.txt"))
        texts.push_back(ReadText(place / "run.txt"));
    }
    return texts;
  }
  size_t EntriesBeside() const {
    return static_cast<size_t>(std::distance(
        fs::directory_iterator(folder_ / "state"), fs::directory_iterator()));
  }
};

TEST_P(StoppedWriteTest, LeavesOneWholeRecordAndTheNextWriteCompletesIt) {
  const RunRecord first = Titled("solver: no board found");
  const RunRecord second = Titled("solver: no tray found");
  ASSERT_TRUE(WriteRunRecord(Record(), first));
  renamesBeforeTheStop = GetParam().renamesBefore;
  EXPECT_THROW(WriteRunRecord(Record(), second, StopAtRename), ProcessStopped);
  const std::vector<std::string> left = WholeRecords();
  EXPECT_TRUE(
      std::find(left.begin(), left.end(), RunText(first)) != left.end() ||
      std::find(left.begin(), left.end(), RunText(second)) != left.end());

  EXPECT_THROW(
      WriteRunRecord(Record(), Titled("solver: cancelled"), StopAtOwnRename),
      ProcessStopped);
  EXPECT_EQ(ReadText(Record() / "run.txt"),
            RunText(GetParam().newOneIn ? second : first));

  const RunRecord last = Titled("solver: screen cannot be read");
  EXPECT_TRUE(WriteRunRecord(Record(), last));
  EXPECT_EQ(ReadText(Record() / "run.txt"), RunText(last));
  EXPECT_EQ(EntriesBeside(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StoppedWriteTest,
    testing::Values(StopCase{"BeforeMarkingItWhole", 0, false},
                    StopCase{"BeforeMovingTheOldAside", 1, true},
                    StopCase{"BetweenTheTwoMoves", 2, true}),
    NamedByPrintout{});

TEST_F(RunRecordTest, AFolderThatCannotBeWrittenLeavesTheRunsOwnTitle) {
  // The state folder would lie inside a plain file.
  std::ofstream(folder_ / "plain") << "not a folder";
  sim::SetUserStateFolder(folder_ / "plain" / "state");
  const std::string title = Solve(NoPackingPuzzle());
  EXPECT_NE(title.find(" no packing"), std::string::npos) << title;
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST_F(RunRecordTest, ADesktopWithoutAUserFolderRunsWithoutARecord) {
  sim::SetUserStateFolder({});
  const std::string title = Solve(BlankScreen());
  EXPECT_EQ(title, "solver: no board found");
}

TEST(RunTextTest, GivesThePaceAndTheSecondsPerPiecePlaced) {
  RunRecord record;
  record.title = "solver time=0.5 12";
  record.pace = "quick";
  record.phases = {{"searching", 0.5L}, {kPlacingPhase, 2.5L}};
  record.piecesPlaced = 5;
  EXPECT_EQ(RunText(record),
            "title solver time=0.5 12\n"
            "pace quick\n"
            "seconds searching 0.5\n"
            "seconds placing 2.5\n"
            "seconds per piece 0.5\n"
            "tray scroll steps\n");
  // Stopped part way through the drags: no figure per piece.
  record.piecesPlaced = 0;
  EXPECT_EQ(RunText(record).find("per piece"), std::string::npos);
}

TEST(CommandLineTest, TakesQuickWithKeepRunsInAnyOrder) {
  const char* quick[] = {"karvento-solver", "--quick"};
  const char* both[] = {"karvento-solver", "--quick", "--keep-runs"};
  const char* unknown[] = {"karvento-solver", "--quick", "--fast"};
  EXPECT_TRUE(ApplyCommandLine(2, quick));
  EXPECT_EQ(runPace, Pace::Quick);
  EXPECT_FALSE(keepEveryRun);
  runPace = Pace::Prescribed;
  EXPECT_TRUE(ApplyCommandLine(3, both));
  EXPECT_EQ(runPace, Pace::Quick);
  EXPECT_TRUE(keepEveryRun);
  EXPECT_FALSE(ApplyCommandLine(3, unknown));
  runPace = Pace::Prescribed;
  keepEveryRun = false;
}

TEST(CommandLineTest, TakesKeepRunsAndNothingElse) {
  const char* none[] = {"karvento-solver"};
  const char* keep[] = {"karvento-solver", "--keep-runs"};
  const char* other[] = {"karvento-solver", "--keep"};
  const char* extra[] = {"karvento-solver", "--keep-runs", "shot.png"};
  keepEveryRun = false;
  EXPECT_TRUE(ApplyCommandLine(1, none));
  EXPECT_FALSE(keepEveryRun);
  EXPECT_TRUE(ApplyCommandLine(2, keep));
  EXPECT_TRUE(keepEveryRun);
  keepEveryRun = false;
  EXPECT_FALSE(ApplyCommandLine(2, other));
  EXPECT_FALSE(ApplyCommandLine(3, extra));
  keepEveryRun = false;
}

}  // namespace
