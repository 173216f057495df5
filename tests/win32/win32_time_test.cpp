// One-shot timers, the auto-reset event and the performance counter.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/desktop.h"
#include "platform/win32/windows_api.h"
#include "tests/desktop_checks.h"

namespace {

// Far longer than any tick may take, only so that a broken timer fails the
// test instead of hanging it.
constexpr DWORD kPatienceMs = 3000;

std::atomic<int> firstFired{0};
std::atomic<int64_t> firstFiredAt{0};
std::atomic<DWORD> firstThread{0};
desktop::Handle tickEvent = 0;

void FirstTick() {
  firstFiredAt = desktop::ReadPerformanceCounter();
  firstThread = GetCurrentThreadId();
  ++firstFired;
  desktop::SignalEvent(tickEvent);
}

// WaitForEvent with a way out: true when the event came in time.
bool TickCame() {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(tickEvent),
                             kPatienceMs) == WAIT_OBJECT_0;
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firstFired = 0;
    firstThread = 0;
    if (tickEvent == 0) tickEvent = desktop::CreateAutoResetEvent();
    ASSERT_NE(tickEvent, 0u);
  }
};

TEST_F(TimerTest, TwoMillisecondOneShotFiresOnceOnAnotherThread) {
  const int64_t start = desktop::ReadPerformanceCounter();
  const desktop::Handle timer = desktop::StartOneShotTimer(2, FirstTick);
  ASSERT_NE(timer, 0u);
  ASSERT_TRUE(TickCame());
  desktop::StopTimer(timer);  // as a paced wait does, after the tick
  // Not before its time (the timer's resolution allows a millisecond).
  EXPECT_GE(firstFiredAt - start, desktop::ReadPerformanceFrequency() / 1000);
  EXPECT_NE(firstThread, GetCurrentThreadId());
  Sleep(50);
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
    ASSERT_NE(timer, 0u) << "wait " << i;
    ASSERT_TRUE(TickCame()) << "wait " << i;
    desktop::StopTimer(timer);
  }
  Sleep(20);
  EXPECT_EQ(firstFired, 200);
}

// A thread that waits on the event over and over, counting its wake-ups.
struct Waiter {
  explicit Waiter(desktop::Handle event)
      : thread([this, event] {
          while (!stop) {
            if (desktop::WaitForEvent(event, kPatienceMs)) ++wakes;
          }
        }) {}
  std::atomic<int> wakes{0};
  std::atomic<bool> stop{false};
  std::thread thread;
};

TEST(EventTest, AutoResetWakesOneWaitPerSignal) {
  const desktop::Handle event = desktop::CreateAutoResetEvent();
  ASSERT_NE(event, 0u);
  // Created not signalled.
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(event), 0),
            static_cast<DWORD>(WAIT_TIMEOUT));
  // A signal before the wait is kept: the wait returns at once.
  desktop::SignalEvent(event);
  EXPECT_TRUE(desktop::WaitForEvent(event, 0));

  // Used up by that wait: the next one needs a signal of its own.
  Waiter waiter(event);
  Sleep(50);
  EXPECT_EQ(waiter.wakes, 0);
  desktop::SignalEvent(event);
  Sleep(50);
  EXPECT_EQ(waiter.wakes, 1);  // one signal, one wake, not two
  desktop::SignalEvent(event);
  Sleep(50);
  EXPECT_EQ(waiter.wakes, 2);
  waiter.stop = true;
  desktop::SignalEvent(event);
  waiter.thread.join();
  EXPECT_NE(desktop::CreateAutoResetEvent(), event);
}

TEST(EventTest, AWaitWithoutSignalEndsAfterItsTimeOut) {
  const desktop::Handle event = desktop::CreateAutoResetEvent();
  const int64_t start = desktop::ReadPerformanceCounter();
  EXPECT_FALSE(desktop::WaitForEvent(event, 30));
  // The system's wait may end up to a tick early.
  EXPECT_GE(desktop::ReadPerformanceCounter() - start,
            20 * desktop::ReadPerformanceFrequency() / 1000);
}

TEST(ClockTest, CounterRisesAtItsFrequency) {
  const int64_t frequency = desktop::ReadPerformanceFrequency();
  EXPECT_GT(frequency, 0);
  const int64_t before = desktop::ReadPerformanceCounter();
  desktop::SleepMilliseconds(30);
  const int64_t after = desktop::ReadPerformanceCounter();
  EXPECT_GT(before, 0);
  // A slept time reads as at least (nearly) that much time.
  EXPECT_GE(after - before, frequency * 25 / 1000);
  EXPECT_GE(desktop::ReadPerformanceCounter(), after);
}

}  // namespace
