#include "pacing/guarded_input.h"

#include <gtest/gtest.h>

#include <ostream>

#include "pacing/run_stop.h"
#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"

namespace {

using sim::InputRecord;

class GuardedInputTest : public testing::Test {
 protected:
  void SetUp() override { sim::Reset(1024, 768); }
};

// The user nudges the cursor after the run put it at (100, 100): a few
// pixels are the hand resting on the mouse, more take it back.
struct NudgeCase {
  const char* name;
  int32_t dx;
  int32_t dy;
  bool stops;
};

void PrintTo(const NudgeCase& c, std::ostream* out) { *out << c.name; }

class NudgeTest : public GuardedInputTest,
                  public testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgeTest, TheNextMoveIsSentOnlyWhileTheCursorStaysPut) {
  const NudgeCase& c = GetParam();
  const GuardedRun run;
  MoveCursor(100, 100);
  sim::MoveCursorAsUser(100 + c.dx, 100 + c.dy);
  if (c.stops) {
    EXPECT_THROW(MoveCursor(200, 200), RunStopped);
    EXPECT_EQ(sim::InputLog().size(), 1u);
  } else {
    EXPECT_NO_THROW(MoveCursor(200, 200));
    EXPECT_EQ(sim::InputLog().size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Nudges, NudgeTest,
    testing::Values(NudgeCase{"Still", 0, 0, false},
                    NudgeCase{"FourRight", kUserMoveTolerance, 0, false},
                    NudgeCase{"FourEachWay", -kUserMoveTolerance,
                              kUserMoveTolerance, false},
                    NudgeCase{"FiveRight", kUserMoveTolerance + 1, 0, true},
                    NudgeCase{"FiveUp", 0, -kUserMoveTolerance - 1, true},
                    NudgeCase{"Away", 300, 200, true}),
    [](const testing::TestParamInfo<NudgeCase>& info) {
      return info.param.name;
    });

// Wine shows the points of a glide some steps late: the cursor on a point
// the run put it shortly before is still the run's own.
TEST_F(GuardedInputTest, ACursorShownLateOnARecentPointIsNotTheUser) {
  const GuardedRun run;
  for (int32_t step = 0; step < 10; ++step) MoveCursor(100 + 20 * step, 100);
  sim::MoveCursorAsUser(120, 100);  // eight steps behind
  EXPECT_NO_THROW(MoveCursor(400, 100));
  sim::MoveCursorAsUser(130, 100);  // between two points, off both
  EXPECT_THROW(MoveCursor(420, 100), RunStopped);
}

TEST_F(GuardedInputTest, AStopWithTheButtonHeldReleasesItAtTheEndOfTheRun) {
  {
    const GuardedRun run;
    MoveCursor(100, 100);
    PressButton();
    sim::MoveCursorAsUser(400, 300);
    EXPECT_THROW(ReleaseButton(), RunStopped);
    EXPECT_TRUE(sim::LeftButtonDown());
  }
  EXPECT_FALSE(sim::LeftButtonDown());
  ASSERT_EQ(sim::InputLog().size(), 3u);
  EXPECT_EQ(sim::InputLog().back().kind, InputRecord::Kind::Release);
}

TEST_F(GuardedInputTest, EscapeOrAStopRequestEndsTheRunAtItsNextCheck) {
  bool escape = false;
  sim::PressEscapeWhen([&escape] { return escape; });
  const GuardedRun run;
  EXPECT_NO_THROW(CheckRunGoesOn());  // no cursor put yet: nothing to compare
  escape = true;
  EXPECT_THROW(PressButton(), RunStopped);
  escape = false;
  RequestRunStop();
  EXPECT_THROW(CheckRunGoesOn(), RunStopped);
  EXPECT_TRUE(sim::InputLog().empty());
}

TEST_F(GuardedInputTest, OutsideARunInputIsSentUnchecked) {
  bool escape = true;
  sim::PressEscapeWhen([&escape] { return escape; });
  RequestRunStop();
  EXPECT_NO_THROW(CheckRunGoesOn());
  MoveCursor(10, 10);
  sim::MoveCursorAsUser(500, 500);
  PressButton();
  ReleaseButton();
  EXPECT_EQ(sim::InputLog().size(), 3u);
  escape = false;
  const GuardedRun run;  // forgets the request and the cursor of before
  EXPECT_NO_THROW(CheckRunGoesOn());
}

}  // namespace
