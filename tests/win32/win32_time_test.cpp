// One-shot timers, the auto-reset event and the performance counter.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

namespace {

// Far longer than any tick may take, only so that a broken timer fails the
// test instead of hanging it.
constexpr DWORD kPatienceMs = 3000;

std::atomic<int> firstFired{0};
std::atomic<int> secondFired{0};
std::atomic<int64_t> firstFiredAt{0};
std::atomic<DWORD> firstThread{0};
std::atomic<int> order{0};
std::atomic<int> firstOrder{0};
std::atomic<int> secondOrder{0};
desktop::Handle tickEvent = 0;

void FirstTick() {
  firstFiredAt = desktop::ReadPerformanceCounter();
  firstThread = GetCurrentThreadId();
  firstOrder = ++order;
  ++firstFired;
  desktop::SignalEvent(tickEvent);
}

void SecondTick() {
  secondOrder = ++order;
  ++secondFired;
}

bool TickCame() { return desktop::WaitForEvent(tickEvent, kPatienceMs); }

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firstFired = secondFired = 0;
    order = firstOrder = secondOrder = 0;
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

TEST_F(TimerTest, StoppedBeforeItFiresNeverFires) {
  const desktop::Handle timer = desktop::StartOneShotTimer(30, FirstTick);
  ASSERT_NE(timer, 0u);
  desktop::StopTimer(timer);
  const desktop::Handle other = desktop::StartOneShotTimer(60, SecondTick);
  ASSERT_NE(other, 0u);
  EXPECT_NE(other, timer);
  Sleep(200);
  EXPECT_EQ(firstFired, 0);
  EXPECT_EQ(secondFired, 1);  // stopping one timer leaves the others
}

TEST_F(TimerTest, TimersFireInTheOrderOfTheirDelays) {
  ASSERT_NE(desktop::StartOneShotTimer(40, SecondTick), 0u);
  ASSERT_NE(desktop::StartOneShotTimer(3, FirstTick), 0u);
  ASSERT_TRUE(TickCame());
  Sleep(150);
  EXPECT_EQ(firstOrder, 1);
  EXPECT_EQ(secondOrder, 2);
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
