// Faults met by a whole solve run on the simulated desktop: the user taking
// the mouse, pressing Esc or closing the window; screen copies refused;
// timers that cannot start, never fire or fire late; Ctrl and Alt held; a
// puzzle that ignores a drop. Each run must end
// with its own title, the button up, and nothing sent after its end.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/sim/sim_desktop.h"
#include "practice/picture.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "shell/program_shell.h"
#include "solver/search.h"

namespace {

using sim::InputRecord;
constexpr size_t kNoFault = std::numeric_limits<size_t>::max();

int Count(InputRecord::Kind kind, size_t from = 0) {
  int count = 0;
  const auto& log = sim::InputLog();
  for (size_t i = from; i < log.size(); ++i) count += log[i].kind == kind;
  return count;
}

class RunSafetyTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(1280, 800);
    searchStack.clear();  // the mid-search faults wait for the search to fill it
  }

  void AttachPuzzle(GeneratorSettings settings = {.width = 5,
                                                  .height = 3,
                                                  .seed = 4}) {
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

  // During a scrolling drag of the tray, or the glide of the second piece
  // (so that a first one stands placed).
  bool AtTheMoment(const InputRecord& input) const {
    if (input.kind != InputRecord::Kind::Move) return false;
    switch (GetParam().moment) {
      case Moment::TrayScan:
        return model_->drag.kind == DragKind::Scroll;
      case Moment::Drag:
        return model_->drag.kind == DragKind::Piece && PlacedCount(*model_) == 1;
      case Moment::Search:
        return false;
    }
    return false;
  }

  void ArmTheUser() {
    sim::SetUserScript([this](const InputRecord& input) {
      if (AtTheMoment(input)) Strike();
    });
    // The keyboard is all the run looks at while it searches.
    sim::PressEscapeWhen([this] {
      if (GetParam().moment == Moment::Search && !searchStack.empty())
        Strike();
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

TEST_F(RunSafetyTest, AJitterOfAFewPixelsDoesNotStopTheRun) {
  AttachPuzzle();
  sim::SetUserScript([](const InputRecord& input) {
    if (input.kind == InputRecord::Kind::Move)
      sim::MoveCursorAsUser(input.x + 4, input.y - 4);
  });
  RunOnce();
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
}

TEST_F(RunSafetyTest, AStoppedRunStillLetsAQueuedRunFollow) {
  AttachPuzzle();
  sim::SetUserScript([this](const InputRecord& input) {
    if (input.kind != InputRecord::Kind::Press || faultAt_ != kNoFault) return;
    MarkFault();
    sim::PostHotKey(1);  // pressed again during the run: queued
    sim::MoveCursorAsUser(input.x, input.y + 200);
  });
  RunOnce();
  // The second run started after the stop and solved the puzzle.
  EXPECT_TRUE(IsSolved(*model_)) << StatusText(*model_);
  EXPECT_EQ(sim::WindowTitle().rfind("solver time=", 0), 0u)
      << sim::WindowTitle();
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST_F(RunSafetyTest, EscapeHeldWhenTheRunStartsSendsNothing) {
  AttachPuzzle();
  sim::PressEscapeWhen([] { return true; });
  RunOnce();
  EXPECT_EQ(sim::WindowTitle(), "solver: stopped by the user");
  EXPECT_TRUE(sim::InputLog().empty());
}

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
struct TimerCase {
  const char* name;
  std::function<void()> arm;
};

void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

class TimerFaultTest : public RunSafetyTest,
                       public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFaultTest, TheRunStillSolvesThePuzzle) {
  AttachPuzzle();
  GetParam().arm();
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

// --- The puzzle ---------------------------------------------------------------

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

// --- The window keeps answering -----------------------------------------------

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
