#include "pacing/pacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"

namespace {

using sim::InputRecord;

constexpr int64_t kPeriodUs = 2000;

class PacingTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(1024, 768);
    timerEvent = desktop::CreateAutoResetEvent();
  }
};

// --- WaitTicks
// ------------------------------------------------------------------

struct WaitCase {
  int32_t n;
  int64_t periods;
};

class WaitTicksTest : public PacingTest,
                      public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTicksTest, WaitsNPlusOneTimerPeriods) {
  desktop::SleepMilliseconds(5);  // waits start from wherever the clock is
  WaitTicks(GetParam().n);
  EXPECT_EQ(sim::TimerPeriodsElapsed(), GetParam().periods);
  EXPECT_EQ(sim::VirtualMicroseconds(), 5000 + GetParam().periods * kPeriodUs);
  EXPECT_EQ(sim::PendingTimerCount(), 0u);  // every timer removed
  EXPECT_EQ(timerId, 0u);
}

TEST_P(WaitTicksTest, WithoutTimersSleepsTheSamePeriods) {
  sim::SetTimersRefused(true);
  WaitTicks(GetParam().n);
  EXPECT_EQ(sim::TimerPeriodsElapsed(), 0);
  EXPECT_EQ(sim::VirtualMicroseconds(), GetParam().periods * kPeriodUs);
}

INSTANTIATE_TEST_SUITE_P(Counts, WaitTicksTest,
                         testing::Values(WaitCase{-1, 0}, WaitCase{-100, 0},
                                         WaitCase{0, 1}, WaitCase{1, 2},
                                         WaitCase{2, 3}, WaitCase{30, 31},
                                         WaitCase{200, 201}));

TEST_F(PacingTest, TimerTickSignalsTheTimerEvent) {
  TimerTick();
  desktop::WaitForEvent(timerEvent);  // ends at once, no timer needed
  EXPECT_EQ(sim::VirtualMicroseconds(), 0);
}

TEST_F(PacingTest, ALeftoverSignalDoesNotShortenLaterWaits) {
  WaitTicks(0);
  WaitTicks(4);
  EXPECT_EQ(sim::VirtualMicroseconds(), 6 * kPeriodUs);
  EXPECT_EQ(sim::TimerPeriodsElapsed(), 6);
}

// --- GlideCursor
// ---------------------------------------------------------------

struct GlideCase {
  const char* name;
  int32_t startX, startY, x, y, steps;
};

// RoundHalfUp of start + k * (target - start) / steps, worked out in whole
// numbers. Exact halves (ties) may land on either side: the repeated
// addition can leave the position a hair below or above.
struct ExpectedCoordinate {
  int32_t value;
  bool tie;
};

ExpectedCoordinate OnTheLine(int32_t start, int32_t target, int32_t k,
                             int32_t steps) {
  const int64_t numerator =
      int64_t{start} * steps + int64_t{k} * (int64_t{target} - start);
  // Non-negative positions only (the cases below keep to the screen).
  const int64_t whole = numerator / steps;
  const int64_t twiceRest = 2 * (numerator % steps);
  return {static_cast<int32_t>(twiceRest >= steps ? whole + 1 : whole),
          twiceRest == steps};
}

class GlideTest : public PacingTest,
                  public testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTest, StepsAlongTheLineEverySixMillisecondsAndLandsExactly) {
  const GlideCase& c = GetParam();
  desktop::SetCursor(c.startX, c.startY);
  desktop::PressLeft();  // a drag in progress
  const size_t before = sim::InputLog().size();

  GlideCursor(c.x, c.y, c.steps);

  const std::vector<InputRecord>& log = sim::InputLog();
  ASSERT_EQ(log.size() - before, static_cast<size_t>(c.steps));
  for (int32_t k = 1; k <= c.steps; ++k) {
    SCOPED_TRACE(testing::Message() << "step " << k);
    const InputRecord& move = log[before + k - 1];
    EXPECT_EQ(move.kind, InputRecord::Kind::Move);
    EXPECT_EQ(move.timeUs, k * 3 * kPeriodUs);  // each after WaitTicks(2)
    const ExpectedCoordinate ex = OnTheLine(c.startX, c.x, k, c.steps);
    const ExpectedCoordinate ey = OnTheLine(c.startY, c.y, k, c.steps);
    if (ex.tie)
      EXPECT_TRUE(move.x == ex.value || move.x == ex.value - 1) << move.x;
    else
      EXPECT_EQ(move.x, ex.value);
    if (ey.tie)
      EXPECT_TRUE(move.y == ey.value || move.y == ey.value - 1) << move.y;
    else
      EXPECT_EQ(move.y, ey.value);
  }
  EXPECT_EQ(desktop::GetCursor().x, c.x);
  EXPECT_EQ(desktop::GetCursor().y, c.y);
  EXPECT_EQ(sim::TimerPeriodsElapsed(), 3 * c.steps);
  EXPECT_TRUE(sim::LeftButtonDown());  // the glide touches no button
}

INSTANTIATE_TEST_SUITE_P(
    Glides, GlideTest,
    testing::Values(GlideCase{"DownRight", 0, 0, 400, 300, 40},
                    GlideCase{"DragToBoard", 1002, 561, 107, 128, 40},
                    GlideCase{"UpLeftToOrigin", 640, 480, 0, 0, 40},
                    GlideCase{"OnePixelOverForty", 5, 5, 6, 5, 40},
                    GlideCase{"UnevenThirds", 10, 10, 20, 11, 3},
                    GlideCase{"AwkwardSevenths", 3, 999, 1000, 1, 7},
                    GlideCase{"HalvesInTwoSteps", 0, 0, 1, 3, 2},
                    GlideCase{"OneStep", 50, 60, 70, 80, 1},
                    GlideCase{"NowhereToGo", 13, 17, 13, 17, 40}),
    [](const auto& info) { return info.param.name; });

class GlideJumpTest : public PacingTest,
                      public testing::WithParamInterface<int32_t> {};

TEST_P(GlideJumpTest, FewerThanOneStepJumpsAtOnce) {
  desktop::SetCursor(10, 10);
  const size_t before = sim::InputLog().size();
  GlideCursor(300, 200, GetParam());
  ASSERT_EQ(sim::InputLog().size(), before + 1);
  EXPECT_EQ(sim::InputLog().back().x, 300);
  EXPECT_EQ(sim::InputLog().back().y, 200);
  EXPECT_EQ(sim::VirtualMicroseconds(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, GlideJumpTest, testing::Values(0, -1, -40));

TEST_F(PacingTest, GlideOfFortyStepsTakesOneHundredTwentyPeriods) {
  desktop::SetCursor(100, 100);
  GlideCursor(500, 400, 40);
  EXPECT_EQ(sim::VirtualMicroseconds(), 40 * 3 * kPeriodUs);
}

TEST_F(PacingTest, GlideEndsAndLandsWhenTimersAreRefused) {
  sim::SetTimersRefused(true);
  desktop::SetCursor(100, 100);
  GlideCursor(500, 400, 40);
  EXPECT_EQ(desktop::GetCursor().x, 500);
  EXPECT_EQ(desktop::GetCursor().y, 400);
  EXPECT_EQ(sim::VirtualMicroseconds(), 40 * 3 * kPeriodUs);
}

// --- WaitForModifiersReleased -----------------------------------------------

struct ModifierCase {
  const char* name;
  int64_t heldUntilUs;
  int32_t maxTicks;
  bool released;
  int64_t minUs;  // the wait lasts at least this long ...
  int64_t maxUs;  // ... and at most this long
};

class ModifierTest : public PacingTest,
                     public testing::WithParamInterface<ModifierCase> {};

TEST_P(ModifierTest, WaitsForReleaseWithinItsBound) {
  const ModifierCase& c = GetParam();
  sim::HoldModifiersUntil(c.heldUntilUs);
  EXPECT_EQ(WaitForModifiersReleased(c.maxTicks), c.released);
  EXPECT_GE(sim::VirtualMicroseconds(), c.minUs);
  EXPECT_LE(sim::VirtualMicroseconds(), c.maxUs);
  EXPECT_TRUE(sim::InputLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ModifierTest,
    testing::Values(
        ModifierCase{"NotHeld", 0, modifierReleaseBoundTicks, true, 0, 0},
        ModifierCase{"ReleasedSoon", 50'000, modifierReleaseBoundTicks, true,
                     50'000, 50'000 + 20 * kPeriodUs},
        ModifierCase{"ReleasedAtTheBound", 2'000'000, modifierReleaseBoundTicks,
                     true, 2'000'000, 2'000'000},
        ModifierCase{"HeldTooLong", 60'000'000, modifierReleaseBoundTicks,
                     false, 2'000'000, 2'000'000 + 20 * kPeriodUs},
        ModifierCase{"NoBoundStillLooksOnce", 60'000'000, 0, false, 0, 0},
        ModifierCase{"NoBoundReleased", 0, 0, true, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(PacingTest, ModifierWaitEndsWhenTimersAreRefused) {
  sim::SetTimersRefused(true);
  sim::HoldModifiersUntil(60'000'000);
  EXPECT_FALSE(WaitForModifiersReleased(modifierReleaseBoundTicks));
  EXPECT_LE(sim::VirtualMicroseconds(), 2'000'000 + 20 * kPeriodUs);
}

}  // namespace
