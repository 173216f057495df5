// Faults met by a whole solve run on the simulated desktop: the user taking
// the mouse, pressing Esc or closing the window; screen copies refused;
// timers that cannot start, never fire or fire late; Ctrl and Alt held; a
// puzzle that ignores a drop. Each run must end
// with its own title, the button up, and nothing sent after its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "practice/picture.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "shell/program_shell.h"
#include "solver/search.h"
#include "tests/case_names.h"
#include "tests/scratch_folder.h"

namespace {

using sim::InputRecord;
constexpr size_t kNoFault = std::numeric_limits<size_t>::max();

int Count(InputRecord::Kind kind, size_t from = 0) {
  int count = 0;
  const auto& log = sim::InputLog();
  for (size_t i = from; i < log.size(); ++i) count += log[i].kind == kind;
  return count;
}

class RunSafetyTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    sim::Reset(1280, 800);
    sim::SetUserStateFolder(folder_);
    searchStack
        .clear();  // the mid-search faults wait for the search to fill it
  }

  void AttachPuzzle(GeneratorSettings settings = {
                        .width = 5, .height = 3, .seed = 4}) {
    model_ = AttachPracticeToSim(GeneratePuzzle(settings));
  }

  // The moment of the fault: the input sent up to it.
  void MarkFault() {
    if (faultAt_ == kNoFault) faultAt_ = sim::InputLog().size();
  }

  void RunOnce() {
    sim::PostHotKey(1);
    RunProgram();
  }

  // The button is up and was released as often as pressed; after the fault
  // nothing but the release of a button then held was sent.
  void ExpectNothingSentAfterTheFault(int releasesAfter) {
    ASSERT_NE(faultAt_, kNoFault) << "the fault never struck";
    EXPECT_FALSE(sim::LeftButtonDown());
    EXPECT_EQ(Count(InputRecord::Kind::Press),
              Count(InputRecord::Kind::Release));
    EXPECT_EQ(sim::InputLog().size() - faultAt_,
              static_cast<size_t>(releasesAfter));
    EXPECT_EQ(Count(InputRecord::Kind::Release, faultAt_), releasesAfter);
  }

  std::shared_ptr<PracticeModel> model_;
  size_t faultAt_ = kNoFault;
};

// --- The user stops the run -------------------------------------------------

enum class Moment { TrayScan, Search, Drag };
enum class Stop { MoveMouse, Escape, CloseWindow };

struct StopCase {
  Moment moment;
  Stop stop;
};

const char* NameOf(Moment moment) {
  switch (moment) {
    case Moment::TrayScan:
      return "MidScan";
    case Moment::Search:
      return "MidSearch";
    case Moment::Drag:
      return "MidDrag";
  }
  return "";
}

const char* NameOf(Stop stop) {
  switch (stop) {
    case Stop::MoveMouse:
      return "MouseMoved";
    case Stop::Escape:
      return "Escape";
    case Stop::CloseWindow:
      return "WindowClosed";
  }
  return "";
}

std::string CaseName(const StopCase& c) {
  return std::string(NameOf(c.stop)) + NameOf(c.moment);
}

void PrintTo(const StopCase& c, std::ostream* out) { *out << CaseName(c); }

// During a scrolling drag of the tray, or the glide of the second piece
// (so that a first one stands placed); the search is met otherwise.
bool AtTheMoment(Moment moment, const PracticeModel& model,
                 const InputRecord& input) {
  if (input.kind != InputRecord::Kind::Move) return false;
  switch (moment) {
    case Moment::TrayScan:
      return model.drag.kind == DragKind::Scroll;
    case Moment::Drag:
      return model.drag.kind == DragKind::Piece && PlacedCount(model) == 1;
    case Moment::Search:
      return false;
  }
  return false;
}

class UserStopTest : public RunSafetyTest,
                     public testing::WithParamInterface<StopCase> {
 protected:
  // What the user does, once, at the case's moment.
  void Strike() {
    if (faultAt_ != kNoFault) return;
    MarkFault();
    switch (GetParam().stop) {
      case Stop::MoveMouse: {
        const desktop::Point at = desktop::GetCursor();
        sim::MoveCursorAsUser(at.x + 60, at.y + 90);
        break;
      }
      case Stop::Escape:
        escapeDown_ = true;
        break;
      case Stop::CloseWindow:
        sim::PostClose();
        break;
    }
  }

  void ArmTheUser() {
    sim::SetUserScript([this](const InputRecord& input) {
      if (AtTheMoment(GetParam().moment, *model_, input)) Strike();
    });
    // The keyboard is all the run looks at while it searches.
    sim::PressEscapeWhen([this] {
      if (GetParam().moment == Moment::Search && !searchStack.empty()) Strike();
      return escapeDown_;
    });
  }

  bool escapeDown_ = false;
};

TEST_P(UserStopTest, StopsAtOnceWithTheButtonUpAndSendsNothingMore) {
  AttachPuzzle();
  ArmTheUser();
  RunOnce();

  // The button was held in the middle of a drag, not during the search.
  ExpectNothingSentAfterTheFault(GetParam().moment == Moment::Search ? 0 : 1);
  EXPECT_FALSE(IsSolved(*model_));
  if (GetParam().moment != Moment::Drag) {
    EXPECT_EQ(PlacedCount(*model_), 0);
  }
  if (GetParam().stop == Stop::CloseWindow) {
    // Stopped, then shut down as any close does.
    EXPECT_FALSE(sim::WindowExists());
    EXPECT_FALSE(sim::HotKeyRegistered(1));
    EXPECT_TRUE(sim::QuitPosted());
  } else {
    EXPECT_EQ(sim::WindowTitle(), "solver: stopped by the user");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UserStopTest,
    testing::Values(StopCase{Moment::TrayScan, Stop::MoveMouse},
                    StopCase{Moment::TrayScan, Stop::Escape},
                    StopCase{Moment::TrayScan, Stop::CloseWindow},
                    StopCase{Moment::Search, Stop::MoveMouse},
                    StopCase{Moment::Search, Stop::Escape},
                    StopCase{Moment::Search, Stop::CloseWindow},
                    StopCase{Moment::Drag, Stop::MoveMouse},
                    StopCase{Moment::Drag, Stop::Escape},
                    StopCase{Moment::Drag, Stop::CloseWindow}),
    [](const testing::TestParamInfo<StopCase>& info) {
      return CaseName(info.param);
    });

// A search that takes seconds (the tray-order search spends its whole
// budget on this puzzle): the window shows how far it got, once a second,
// under the title it had; Esc then stops it at once, nothing dragged.
TEST_F(RunSafetyTest, ALongSearchShowsItsProgressAndEscStopsIt) {
  AttachPuzzle({.width = 10, .height = 6, .seed = 1});
  std::vector<std::string> progress;
  size_t sentBeforeSearch = 0;
  sim::PressEscapeWhen([&] {
    if (sim::WindowTitle() != "solver: searching") return false;
    if (progress.empty()) sentBeforeSearch = sim::InputLog().size();
    // Each look at the keyboard comes with 0.4 s of the search.
    desktop::SleepMilliseconds(400);
    const std::string report = sim::WindowReport();
    if (report.find("so far") != std::string::npos &&
        (progress.empty() || progress.back() != report))
      progress.push_back(report);
    return progress.size() == 2;
  });
  RunOnce();
  ASSERT_EQ(progress.size(), 2u);
  const std::regex form(
      "Searching\u2026\n([0-9]+) s so far\n([0-9,]+) passes\n"
      "Esc stops the search");
  std::smatch first, second;
  ASSERT_TRUE(std::regex_match(progress[0], first, form)) << progress[0];
  ASSERT_TRUE(std::regex_match(progress[1], second, form)) << progress[1];
  EXPECT_EQ(first[1], "1");
  EXPECT_EQ(second[1], "2");
  EXPECT_NE(first[2], "0");
  EXPECT_EQ(sim::WindowTitle(), "solver: stopped by the user");
  EXPECT_EQ(sim::InputLog().size(), sentBeforeSearch);
  EXPECT_EQ(PlacedCount(*model_), 0);
  EXPECT_FALSE(sim::LeftButtonDown());
  // The title kept its form while the search went on.
  const auto& titles = sim::TitleHistory();
  const auto searching =
      std::find(titles.begin(), titles.end(), "solver: searching");
  ASSERT_NE(searching, titles.end());
  EXPECT_EQ(*(searching + 1), "solver: stopped by the user");
}

TEST_F(RunSafetyTest, AJitterOfAFewPixelsDoesNotStopTheRun) {
  AttachPuzzle();
  sim::SetUserScript([](const InputRecord& input) {
    if (input.kind == InputRecord::Kind::Move)
      sim::MoveCursorAsUser(input.x + 4, input.y - 4);
  });
  RunOnce();
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
}

// A case that is one thing done, by its name.
struct NamedAction {
  const char* name;
  std::function<void()> act;
};

void PrintTo(const NamedAction& c, std::ostream* out) { *out << c.name; }

// Runs asked for during a run the user then stops, in each way a run can be
// asked for: the stop ends them too, and a later press runs as ever.
using QueuedCase = NamedAction;

class QueuedAfterStopTest : public RunSafetyTest,
                            public testing::WithParamInterface<QueuedCase> {};

TEST_P(QueuedAfterStopTest, AStopEndsTheQueuedRunsToo) {
  AttachPuzzle();
  sim::SetUserScript([this](const InputRecord& input) {
    if (input.kind != InputRecord::Kind::Press || faultAt_ != kNoFault) return;
    GetParam().act();
    GetParam().act();
    MarkFault();
    sim::MoveCursorAsUser(input.x, input.y + 200);
  });
  RunOnce();
  ExpectNothingSentAfterTheFault(1);
  EXPECT_EQ(PlacedCount(*model_), 0);
  EXPECT_EQ(sim::WindowTitle(), "solver: stopped by the user");

  sim::SetUserScript(nullptr);
  sim::PostHotKey(1);
  while (desktop::PumpOneMessage()) {
  }
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  EXPECT_FALSE(sim::LeftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QueuedAfterStopTest,
    testing::Values(QueuedCase{"HotKey", [] { sim::PostHotKey(1); }},
                    QueuedCase{
                        "SolveRequest",
                        [] { desktop::PostSolveRequest(kWindowClassName); }},
                    QueuedCase{"SolveClick", [] { sim::PostSolveClick(); }}),
    NamedByPrintout{});

TEST_F(RunSafetyTest, EscapeHeldWhenTheRunStartsSendsNothing) {
  AttachPuzzle();
  sim::PressEscapeWhen([] { return true; });
  RunOnce();
  EXPECT_EQ(sim::WindowTitle(), "solver: stopped by the user");
  EXPECT_TRUE(sim::InputLog().empty());
}

// --- A failure inside the run -----------------------------------------------

struct FailureCase {
  const char* name;
  Moment moment;
  bool outOfMemory;  // std::bad_alloc; otherwise any other exception
  const char* title;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Memory running out, or a fault of the program's own, in the middle of the
// scan, the search or a drag (the button held): the run ends with its
// title, the button up and the record kept, and the window takes the next
// press as ever.
class RunFailureTest : public RunSafetyTest,
                       public testing::WithParamInterface<FailureCase> {
 protected:
  void Fail() {
    if (faultAt_ != kNoFault) return;
    MarkFault();
    if (GetParam().outOfMemory) throw std::bad_alloc();
    throw std::logic_error("a fault of the program's own");
  }

  void ArmTheFailure() {
    sim::SetUserScript([this](const InputRecord& input) {
      if (AtTheMoment(GetParam().moment, *model_, input)) Fail();
    });
    sim::PressEscapeWhen([this] {
      if (GetParam().moment == Moment::Search &&
          sim::WindowTitle() == "solver: searching")
        Fail();
      return false;
    });
  }
};

TEST_P(RunFailureTest, EndsTheRunWithItsTitleAndTheWindowGoesOn) {
  AttachPuzzle();
  ArmTheFailure();
  RunOnce();
  ASSERT_NE(faultAt_, kNoFault) << "the failure never struck";
  EXPECT_EQ(sim::WindowTitle(), GetParam().title);
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(Count(InputRecord::Kind::Press), Count(InputRecord::Kind::Release));
  std::ifstream runText(folder_ / "last-run" / "run.txt");
  std::string firstLine;
  std::getline(runText, firstLine);
  EXPECT_EQ(firstLine, std::string("title ") + GetParam().title);

  const size_t titlesBefore = sim::TitleHistory().size();
  sim::PostHotKey(1);
  while (desktop::PumpOneMessage()) {
  }
  const auto& titles = sim::TitleHistory();
  ASSERT_GT(titles.size(), titlesBefore);
  EXPECT_EQ(titles[titlesBefore], "solver: reading the board");
  EXPECT_FALSE(sim::LeftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RunFailureTest,
    testing::Values(FailureCase{"OutOfMemoryMidScan", Moment::TrayScan, true,
                                "solver: out of memory"},
                    FailureCase{"OutOfMemoryMidSearch", Moment::Search, true,
                                "solver: out of memory"},
                    FailureCase{"OutOfMemoryMidDrag", Moment::Drag, true,
                                "solver: out of memory"},
                    FailureCase{"InternalErrorMidScan", Moment::TrayScan, false,
                                "solver: internal error"},
                    FailureCase{"InternalErrorMidSearch", Moment::Search, false,
                                "solver: internal error"},
                    FailureCase{"InternalErrorMidDrag", Moment::Drag, false,
                                "solver: internal error"}),
    NamedByPrintout{});

// --- Bounded waits and refusals ---------------------------------------------

TEST_F(RunSafetyTest, CtrlAndAltHeldTooLongEndTheRunBeforeAnyInput) {
  AttachPuzzle();
  sim::HoldModifiersUntil(60'000'000);
  RunOnce();
  EXPECT_EQ(sim::WindowTitle(), "solver: release Ctrl and Alt");
  EXPECT_TRUE(sim::InputLog().empty());
  EXPECT_EQ(PlacedCount(*model_), 0);
}

TEST_F(RunSafetyTest, AScreenThatCannotBeReadSendsNothing) {
  AttachPuzzle();
  sim::SetScreenCopiesRefused(true);
  RunOnce();
  EXPECT_EQ(sim::WindowTitle(), "solver: screen cannot be read");
  EXPECT_TRUE(sim::InputLog().empty());
}

// Copies refused after the first scrolling drag of the tray, or after the
// first drop (which is looked at to see that it stayed).
struct RefusalCase {
  const char* name;
  bool afterFirstDrop;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ScreenRefusedTest : public RunSafetyTest,
                          public testing::WithParamInterface<RefusalCase> {};

TEST_P(ScreenRefusedTest, EndsTheRunAndDragsNothingAfter) {
  AttachPuzzle();
  sim::SetUserScript([this](const InputRecord& input) {
    if (input.kind != InputRecord::Kind::Release) return;
    if (GetParam().afterFirstDrop && PlacedCount(*model_) == 0) return;
    MarkFault();
    sim::SetScreenCopiesRefused(true);
  });
  RunOnce();
  EXPECT_EQ(sim::WindowTitle(), "solver: screen cannot be read");
  ExpectNothingSentAfterTheFault(0);
  EXPECT_EQ(PlacedCount(*model_), GetParam().afterFirstDrop ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, ScreenRefusedTest,
                         testing::Values(RefusalCase{"MidScan", false},
                                         RefusalCase{"AfterFirstDrop", true}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                           return info.param.name;
                         });

// Timers that misbehave slow the run down but never hang it nor change its
// outcome.
using TimerCase = NamedAction;

class TimerFaultTest : public RunSafetyTest,
                       public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFaultTest, TheRunStillSolvesThePuzzle) {
  AttachPuzzle();
  GetParam().act();
  RunOnce();
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  EXPECT_EQ(sim::WindowTitle().rfind("solver time=", 0), 0u)
      << sim::WindowTitle();
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(Count(InputRecord::Kind::Press), Count(InputRecord::Kind::Release));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TimerFaultTest,
    testing::Values(
        TimerCase{"CannotStart", [] { sim::SetTimersRefused(true); }},
        TimerCase{"NeverFire", [] { sim::SetTimersSilent(true); }},
        TimerCase{"FireALittleLate", [] { sim::SetTimerLateness(3000); }},
        TimerCase{"FireFarTooLate", [] { sim::SetTimerLateness(50'000); }}),
    [](const testing::TestParamInfo<TimerCase>& info) {
      return info.param.name;
    });

// --- The puzzle
// ---------------------------------------------------------------

TEST_F(RunSafetyTest, APuzzleThatIgnoresADropEndsTheRun) {
  AttachPuzzle();
  // The puzzle takes every input but sends the second dropped piece back
  // to the tray, wherever it was let go.
  const std::shared_ptr<PracticeModel> model = model_;
  sim::Application application;
  application.onPointer = [this, model](const InputRecord& input) {
    bool changed = false;
    switch (input.kind) {
      case InputRecord::Kind::Move:
        changed = MoveTo(*model, input.x, input.y);
        break;
      case InputRecord::Kind::Press:
        changed = PressAt(*model, input.x, input.y);
        break;
      case InputRecord::Kind::Release:
        if (model->drag.kind == DragKind::Piece && PlacedCount(*model) == 1) {
          MarkFault();
          changed = ReleaseAt(*model, input.x, model->layout.trayTop);
        } else {
          changed = ReleaseAt(*model, input.x, input.y);
        }
        break;
    }
    if (changed) sim::MarkScreenChanged();
  };
  application.render = [model](const desktop::PixelTarget& target) {
    RenderPicture(*model, target);
  };
  sim::SetApplication(application);
  RunOnce();

  EXPECT_EQ(sim::WindowTitle(), "solver: a piece did not stay on the board");
  // The ignored release was the last input.
  ASSERT_NE(faultAt_, kNoFault);
  EXPECT_EQ(sim::InputLog().size(), faultAt_);
  EXPECT_EQ(PlacedCount(*model_), 1);
  EXPECT_FALSE(sim::LeftButtonDown());
}

// --- The window keeps answering
// -----------------------------------------------

TEST_F(RunSafetyTest, AHotKeyPressedDuringARunRunsAgainAfterIt) {
  AttachPuzzle();
  sim::SetUserScript([this](const InputRecord& input) {
    if (input.kind != InputRecord::Kind::Press || faultAt_ != kNoFault) return;
    MarkFault();
    sim::PostHotKey(1);
  });
  RunOnce();
  // The first run solved the puzzle; the second found the board covered.
  EXPECT_TRUE(IsSolved(*model_));
  EXPECT_EQ(sim::WindowTitle(), "solver: no board found");
  EXPECT_EQ(sim::PendingMessageCount(), 0u);
}

}  // namespace
