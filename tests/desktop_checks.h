// What every desktop back end promises about the cursor, timers and handle
// 0, checked through the seam alone: shared by the simulated, X11 and Win32
// back-end tests. Waits go through SleepMilliseconds, which is virtual time
// on the simulated desktop and real time on the others.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "platform/desktop.h"

namespace desktopcheck {

// Timer callbacks run on another thread on the real desktops.
inline std::atomic<int> firstFired{0};
inline std::atomic<int> secondFired{0};
inline std::atomic<int> fireOrder{0};
inline std::atomic<int> firstOrder{0};
inline std::atomic<int> secondOrder{0};

inline void FirstTick() {
  firstOrder = ++fireOrder;
  ++firstFired;
}

inline void SecondTick() {
  secondOrder = ++fireOrder;
  ++secondFired;
}

inline void ForgetTicks() {
  firstFired = secondFired = 0;
  fireOrder = firstOrder = secondOrder = 0;
}

// Needs a screen of at least 124 x 301 pixels. The points count from the
// desktop's top-left pixel, which may lie at negative coordinates.
inline void CheckCursorGoesWhereItIsSet() {
  const desktop::ScreenRect screen = desktop::GetScreenRect();
  const int32_t x = screen.x;
  const int32_t y = screen.y;
  const desktop::Point points[] = {
      {x, y},
      {x + 123, y + 45},
      {x + screen.width - 1, y + screen.height - 1},
      {x + 7, y + 300},
      {0, 0}};
  for (const desktop::Point p : points) {
    desktop::SetCursor(p.x, p.y);
    const desktop::Point got = desktop::GetCursor();
    EXPECT_EQ(got.x, p.x);
    EXPECT_EQ(got.y, p.y);
  }
}

// Sleeps until `done` holds, for 2 s at most: on a busy machine a timer
// thread can run late, and these checks are about which timers fire, not
// how soon.
template <typename Condition>
void SleepUntil(Condition done) {
  for (int waited = 0; !done() && waited < 2000; waited += 5)
    desktop::SleepMilliseconds(5);
}

inline void CheckStoppedTimerNeverFires() {
  ForgetTicks();
  const desktop::Handle timer = desktop::StartOneShotTimer(30, FirstTick);
  ASSERT_NE(timer, 0u);
  desktop::StopTimer(timer);
  const desktop::Handle other = desktop::StartOneShotTimer(60, SecondTick);
  ASSERT_NE(other, 0u);
  EXPECT_NE(other, timer);
  SleepUntil([] { return secondFired > 0; });
  desktop::SleepMilliseconds(100);
  EXPECT_EQ(firstFired, 0);
  EXPECT_EQ(secondFired, 1);  // stopping one timer leaves the others
}

// Stopping after the tick is what every paced wait does.
inline void CheckStoppingAFiredTimerOrZeroChangesNothing() {
  ForgetTicks();
  const desktop::Handle fired = desktop::StartOneShotTimer(2, FirstTick);
  ASSERT_NE(fired, 0u);
  SleepUntil([] { return firstFired > 0; });
  ASSERT_EQ(firstFired, 1);
  ASSERT_NE(desktop::StartOneShotTimer(60, SecondTick), 0u);
  desktop::StopTimer(fired);
  desktop::StopTimer(fired);
  desktop::StopTimer(0);
  SleepUntil([] { return secondFired > 0; });
  desktop::SleepMilliseconds(50);
  EXPECT_EQ(firstFired, 1);
  EXPECT_EQ(secondFired, 1);
}

inline void CheckTimersFireInTheOrderOfTheirDelays() {
  ForgetTicks();
  ASSERT_NE(desktop::StartOneShotTimer(40, SecondTick), 0u);
  ASSERT_NE(desktop::StartOneShotTimer(3, FirstTick), 0u);
  SleepUntil([] { return firstFired > 0 && secondFired > 0; });
  EXPECT_EQ(firstOrder, 1);
  EXPECT_EQ(secondOrder, 2);
}

// Handle 0, as a failed creation leaves it, passes through every call.
inline void CheckHandleZeroDoesNothing() {
  desktop::SignalEvent(0);
  EXPECT_FALSE(desktop::WaitForEvent(0, 1000));  // returns at once
  desktop::SetWindowTitle(0, "nobody's");
  desktop::SetWindowReport(0, "nobody's");
  desktop::PlaceWindowOnTop(0, 10, 10, 100, 50);
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(0, 7));
  desktop::UnregisterHotKey(0, 7);
}

}  // namespace desktopcheck
