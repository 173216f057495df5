// The ways to start a run besides the hot key, on the simulated desktop:
// the Solve button (a count-down first, cancelled by the user's mouse, Esc
// or a close), a request from `karvento-solver --solve`, and the command
// line that asks for one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pacing/pace.h"
#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "shell/count_down.h"
#include "shell/program_shell.h"
#include "shell/solve_run.h"

namespace {

// Where the user's hand leaves the pointer after clicking the button.
constexpr desktop::Point kOnTheButton{274, 344};
constexpr int64_t kCountDownUs = kCountDownSeconds * 1'000'000LL;

class RunStartTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(1280, 800);
    sim::MoveCursorAsUser(kOnTheButton.x, kOnTheButton.y);
    model_ = AttachPracticeToSim(
        GeneratePuzzle({.width = 5, .height = 3, .seed = 4}));
  }

  // The place of `title` in the title history; -1 when it is not there.
  static long TitleAt(const std::string& title, size_t from = 0) {
    const auto& history = sim::TitleHistory();
    const auto found = std::find(history.begin() + static_cast<long>(from),
                                 history.end(), title);
    return found == history.end() ? -1 : found - history.begin();
  }

  std::shared_ptr<PracticeModel> model_;
};

TEST_F(RunStartTest, TheWindowHasASolveButton) {
  RunProgram();
  EXPECT_EQ(sim::SolveButtonLabel(), "Solve");
}

TEST_F(RunStartTest, AClickCountsDownWithHandsOffThenRuns) {
  sim::PostSolveClick();
  RunProgram();
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  EXPECT_EQ(sim::WindowTitle().rfind("solver time=", 0), 0u);
  // 3, 2, 1, then the run; nothing was sent before the count-down ended.
  const long three = TitleAt(CountDownTitle(3));
  const long two = TitleAt(CountDownTitle(2));
  const long one = TitleAt(CountDownTitle(1));
  ASSERT_GE(three, 0);
  EXPECT_LT(three, two);
  EXPECT_LT(two, one);
  EXPECT_LT(one, TitleAt("solver: reading the board"));
  ASSERT_FALSE(sim::InputLog().empty());
  EXPECT_GE(sim::InputLog().front().timeUs, kCountDownUs);
}

TEST_F(RunStartTest, TheCountDownSaysItInTheWindow) {
  std::vector<std::string> reports;
  sim::PressEscapeWhen([&reports] {
    if (reports.empty() || reports.back() != sim::WindowReport())
      reports.push_back(sim::WindowReport());
    return false;
  });
  sim::PostSolveClick();
  RunProgram();
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports[0], "Solving in 3\u2026\nHands off the mouse");
  EXPECT_EQ(reports[1], "Solving in 2\u2026\nHands off the mouse");
  EXPECT_EQ(reports[2], "Solving in 1\u2026\nHands off the mouse");
}

// What the user does during the count-down, half way through it.
enum class Interruption { MoveMouse, Escape, CloseWindow };

struct CancelCase {
  const char* name;
  Interruption interruption;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class CountDownCancelTest : public RunStartTest,
                            public testing::WithParamInterface<CancelCase> {};

TEST_P(CountDownCancelTest, CancelsWithNothingSent) {
  const Interruption interruption = GetParam().interruption;
  // The desktop looks at Esc at every wait period: the moment to act.
  sim::PressEscapeWhen([interruption] {
    if (sim::VirtualMicroseconds() < kCountDownUs / 2) return false;
    if (interruption == Interruption::MoveMouse)
      sim::MoveCursorAsUser(kOnTheButton.x + 5, kOnTheButton.y);
    if (interruption == Interruption::CloseWindow && sim::WindowExists() &&
        sim::PendingMessageCount() == 0)
      sim::PostClose();
    return interruption == Interruption::Escape;
  });
  sim::PostSolveClick();
  RunProgram();
  EXPECT_TRUE(sim::InputLog().empty());
  EXPECT_EQ(PlacedCount(*model_), 0);
  EXPECT_EQ(TitleAt("solver: reading the board"), -1);
  EXPECT_LT(sim::VirtualMicroseconds(), kCountDownUs);
  if (interruption == Interruption::CloseWindow) {
    EXPECT_FALSE(sim::WindowExists());
    EXPECT_TRUE(sim::QuitPosted());
  } else {
    EXPECT_EQ(sim::WindowTitle(), kCancelledTitle);
    EXPECT_EQ(sim::WindowReport(), kCancelledReport);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountDownCancelTest,
    testing::Values(CancelCase{"MouseMoved", Interruption::MoveMouse},
                    CancelCase{"Escape", Interruption::Escape},
                    CancelCase{"WindowClosed", Interruption::CloseWindow}),
    [](const testing::TestParamInfo<CancelCase>& info) {
      return info.param.name;
    });

TEST_F(RunStartTest, AHandResting4PixelsAwayDoesNotCancel) {
  sim::PressEscapeWhen([] {
    if (sim::VirtualMicroseconds() > kCountDownUs / 2 &&
        sim::InputLog().empty())
      sim::MoveCursorAsUser(kOnTheButton.x + 4, kOnTheButton.y - 4);
    return false;
  });
  sim::PostSolveClick();
  RunProgram();
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
}

TEST_F(RunStartTest, AClickDuringARunQueuesOneRunWithItsCountDown) {
  bool clicked = false;
  sim::SetUserScript([&clicked](const sim::InputRecord& input) {
    if (input.kind != sim::InputRecord::Kind::Press || clicked) return;
    clicked = true;
    sim::PostSolveClick();  // Space on the focused button: no move
  });
  sim::PostHotKey(1);
  RunProgram();
  // The hot key's run solved the puzzle; the click's run counted down after
  // it, once, and found the board covered.
  EXPECT_TRUE(IsSolved(*model_));
  const auto& history = sim::TitleHistory();
  const auto solved = std::find_if(
      history.begin(), history.end(),
      [](const std::string& t) { return t.rfind("solver time=", 0) == 0; });
  ASSERT_NE(solved, history.end());
  EXPECT_EQ(TitleAt(CountDownTitle(3)), solved - history.begin() + 1);
  EXPECT_EQ(std::count(history.begin(), history.end(), CountDownTitle(3)), 1);
  EXPECT_EQ(sim::WindowTitle(), "solver: no board found");
}

// Deliberate presses during a run, at two different drags, each wait their
// turn: two runs follow, one after the other (unlike a held key's repeats).
TEST_F(RunStartTest, EachPressDuringARunStartsARunAfterIt) {
  int presses = 0;
  sim::SetUserScript([&presses](const sim::InputRecord& input) {
    if (input.kind != sim::InputRecord::Kind::Press || presses == 2) return;
    ++presses;
    sim::PostHotKey(1);
  });
  sim::PostHotKey(1);
  RunProgram();
  ASSERT_EQ(presses, 2);
  EXPECT_TRUE(IsSolved(*model_));
  const auto& history = sim::TitleHistory();
  EXPECT_EQ(
      std::count(history.begin(), history.end(), "solver: reading the board"),
      3);
  EXPECT_EQ(sim::WindowTitle(), "solver: no board found");
}

// A double-click: the second click comes during the count-down.
TEST_F(RunStartTest, ASecondClickDuringTheCountDownAsksForNothingMore) {
  sim::PostSolveClick();
  sim::PostSolveClick();
  RunProgram();
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  EXPECT_EQ(sim::WindowTitle().rfind("solver time=", 0), 0u)
      << sim::WindowTitle();
  const auto& history = sim::TitleHistory();
  EXPECT_EQ(std::count(history.begin(), history.end(), CountDownTitle(3)), 1);
}

TEST_F(RunStartTest, ARequestFromAnotherProcessRunsAtOnce) {
  EXPECT_FALSE(desktop::PostSolveRequest(kWindowClassName));  // none yet
  RunProgram();
  EXPECT_FALSE(desktop::PostSolveRequest("SomeOtherProgram"));
  ASSERT_TRUE(desktop::PostSolveRequest(kWindowClassName));
  while (desktop::PumpOneMessage()) {
  }
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  EXPECT_EQ(TitleAt(CountDownTitle(3)), -1);
}

TEST_F(RunStartTest, AskingWithNoSolverRunningFails) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunSolverCommand(SolverCommand::AskForRun), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "karvento-solver: no karvento-solver is running\n");
}

struct CommandCase {
  const char* name;
  std::vector<const char*> arguments;  // after the program's name
  SolverCommand command;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class SolverCommandTest : public testing::TestWithParam<CommandCase> {
 protected:
  void TearDown() override {
    keepEveryRun = false;
    runPace = Pace::Prescribed;
  }
};

TEST_P(SolverCommandTest, ReadsWhatIsAsked) {
  std::vector<const char*> argv = {"karvento-solver"};
  argv.insert(argv.end(), GetParam().arguments.begin(),
              GetParam().arguments.end());
  EXPECT_EQ(ReadCommandLine(static_cast<int>(argv.size()), argv.data()),
            GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverCommandTest,
    testing::Values(
        CommandCase{"Nothing", {}, SolverCommand::OpenWindow},
        CommandCase{"KeepRuns", {"--keep-runs"}, SolverCommand::OpenWindow},
        CommandCase{"QuickAndKeepRuns",
                    {"--quick", "--keep-runs"},
                    SolverCommand::OpenWindow},
        CommandCase{"Solve", {"--solve"}, SolverCommand::AskForRun},
        CommandCase{"SolveWithMore",
                    {"--solve", "--keep-runs"},
                    SolverCommand::BadUsage},
        CommandCase{"Help", {"--help"}, SolverCommand::PrintHelp},
        CommandCase{"HelpAmongOthers",
                    {"--keep-runs", "--bogus", "--help"},
                    SolverCommand::PrintHelp},
        CommandCase{"Version", {"--version"}, SolverCommand::PrintVersion},
        CommandCase{"Unknown", {"--bogus"}, SolverCommand::BadUsage}),
    [](const testing::TestParamInfo<CommandCase>& info) {
      return info.param.name;
    });

}  // namespace
