// Timers, the auto-reset event, the clock and the locale's decimal
// separator: the parts of the back end that need no display.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "tests/desktop_checks.h"

namespace {

std::atomic<int> firstFired{0};
std::atomic<int64_t> firstFiredAt{0};
desktop::Handle timerEvent = 0;
// Far longer than any tick takes, short enough that a lost one fails fast.
constexpr uint32_t kPatienceMs = 3000;

void FirstTick() {
  firstFiredAt = desktop::ReadPerformanceCounter();
  ++firstFired;
  desktop::SignalEvent(timerEvent);
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firstFired = 0;
    if (timerEvent == 0) timerEvent = desktop::CreateAutoResetEvent();
  }
};

int64_t Milliseconds(int64_t ticks) {
  return ticks * 1000 / desktop::ReadPerformanceFrequency();
}

TEST_F(TimerTest, TwoMillisecondOneShotFiresOnceAndNotEarly) {
  const int64_t start = desktop::ReadPerformanceCounter();
  const desktop::Handle timer = desktop::StartOneShotTimer(2, FirstTick);
  ASSERT_NE(timer, 0u);
  ASSERT_TRUE(desktop::WaitForEvent(timerEvent, kPatienceMs));
  desktop::StopTimer(timer);  // as a wait step does, after the tick
  EXPECT_GE(firstFiredAt - start,
            2 * desktop::ReadPerformanceFrequency() / 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(firstFired, 1);
}

TEST(SharedTimerTest, StoppedTimerNeverFires) {
  desktopcheck::CheckStoppedTimerNeverFires();
}

TEST(SharedTimerTest, StoppingAFiredTimerOrZeroChangesNothing) {
  desktopcheck::CheckStoppingAFiredTimerOrZeroChangesNothing();
}

TEST(SharedTimerTest, TimersFireInTheOrderOfTheirDelays) {
  desktopcheck::CheckTimersFireInTheOrderOfTheirDelays();
}

TEST_F(TimerTest, ManyShortWaitsInARowEachGetTheirTick) {
  // The pattern of a paced wait: start, wait, stop, two hundred times.
  for (int i = 0; i < 200; ++i) {
    const desktop::Handle timer = desktop::StartOneShotTimer(2, FirstTick);
    ASSERT_TRUE(desktop::WaitForEvent(timerEvent, kPatienceMs));
    desktop::StopTimer(timer);
  }
  EXPECT_EQ(firstFired, 200);
}

TEST(EventTest, AutoResetWakesOneWaitPerSignal) {
  const desktop::Handle event = desktop::CreateAutoResetEvent();
  // Signalled before the wait: the wait returns at once.
  desktop::SignalEvent(event);
  ASSERT_TRUE(desktop::WaitForEvent(event, kPatienceMs));
  // The signal was used up: the next waiter blocks until signalled again.
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    ASSERT_TRUE(desktop::WaitForEvent(event, kPatienceMs));
    woke = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(woke);
  desktop::SignalEvent(event);
  waiter.join();
  EXPECT_TRUE(woke);
  EXPECT_NE(desktop::CreateAutoResetEvent(), event);
}

TEST(EventTest, AWaitWithoutSignalEndsAfterItsTimeOut) {
  const desktop::Handle event = desktop::CreateAutoResetEvent();
  const int64_t start = desktop::ReadPerformanceCounter();
  EXPECT_FALSE(desktop::WaitForEvent(event, 30));
  EXPECT_GE(desktop::ReadPerformanceCounter() - start,
            30 * desktop::ReadPerformanceFrequency() / 1000);
  EXPECT_FALSE(desktop::WaitForEvent(0, 30));  // nothing could signal it
  desktop::SignalEvent(event);
  EXPECT_TRUE(desktop::WaitForEvent(event, 0));  // a kept signal needs no wait
}

TEST(ClockTest, CounterCountsNanosecondsForward) {
  EXPECT_EQ(desktop::ReadPerformanceFrequency(), 1'000'000'000);
  const int64_t before = desktop::ReadPerformanceCounter();
  desktop::SleepMilliseconds(20);
  const int64_t after = desktop::ReadPerformanceCounter();
  EXPECT_GE(Milliseconds(after - before), 20);
  EXPECT_GT(before, 0);
}

// The environment's locale for a while.
struct LocaleEnvironment {
  explicit LocaleEnvironment(const char* name) {
    if (const char* old = getenv("LC_ALL")) saved = old, hadValue = true;
    setenv("LC_ALL", name, 1);
  }
  ~LocaleEnvironment() {
    if (hadValue)
      setenv("LC_ALL", saved.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
  std::string saved;
  bool hadValue = false;
};

TEST(LocaleTest, DecimalSeparatorOfTheUsersLocale) {
  {
    LocaleEnvironment c("C");
    EXPECT_EQ(desktop::LocaleDecimalSeparator(), '.');
  }
  {
    // A locale the system does not have falls back to the point.
    LocaleEnvironment missing("xx_NOWHERE.UTF-8");
    EXPECT_EQ(desktop::LocaleDecimalSeparator(), '.');
  }
  // The process's own locale is left as it was, so printf elsewhere keeps
  // writing a point.
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(LocaleTest, CommaLocaleGivesAComma) {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) continue;
    freelocale(probe);
    LocaleEnvironment comma(name);
    EXPECT_EQ(desktop::LocaleDecimalSeparator(), ',') << name;
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    return;
  }
  GTEST_SKIP() << "no locale with a decimal comma is installed";
}

}  // namespace
