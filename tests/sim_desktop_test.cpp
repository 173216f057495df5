#include "platform/sim/sim_desktop.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/desktop.h"
#include "tests/case_names.h"
#include "tests/desktop_checks.h"
#include "tests/screen_copy_checks.h"

namespace {

using sim::InputRecord;

// A small target with its own row table, every byte preset to `fill`.
struct Target {
  int32_t width;
  int32_t height;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;

  Target(int32_t w, int32_t h, uint8_t fill)
      : width(w), height(h), bytes(3 * static_cast<size_t>(w * h), fill) {
    for (int32_t y = 0; y < h; ++y)
      rows.push_back(bytes.data() + 3 * static_cast<size_t>(y * w));
  }
  desktop::PixelTarget View() const { return {rows.data(), width, height}; }
  const uint8_t* At(int32_t x, int32_t y) const { return rows[y] + 3 * x; }
};

// Screen pixel (x, y) gets blue x + 1, green y + 1, red 200: never black.
void PaintScreenPattern() {
  const desktop::PixelTarget screen = sim::Screen();
  for (int32_t y = 0; y < screen.height; ++y)
    for (int32_t x = 0; x < screen.width; ++x) {
      uint8_t* p = screen.rows[y] + 3 * x;
      p[0] = static_cast<uint8_t>(x + 1);
      p[1] = static_cast<uint8_t>(y + 1);
      p[2] = 200;
    }
}

// --- Screen copies
// ------------------------------------------------------------

// The clipping cases every back end meets, on a screen that shows their
// pattern.
class ScreenClipTest : public testing::TestWithParam<screencheck::ClipCase> {};

// On a single monitor, and on desktops whose origin lies left of or above
// the primary monitor's top left.
TEST_P(ScreenClipTest, OffScreenIsBlackAndOffTargetIsDropped) {
  for (const desktop::Point origin :
       {desktop::Point{0, 0}, desktop::Point{-1920, 0},
        desktop::Point{-700, -300}}) {
    sim::Reset(640, 480, origin);
    const desktop::PixelTarget screen = sim::Screen();
    for (int32_t y = 0; y < screen.height; ++y)
      for (int32_t x = 0; x < screen.width; ++x) {
        const screencheck::Colour colour = screencheck::PatternAt(x, y);
        uint8_t* p = screen.rows[y] + 3 * x;
        p[0] = colour.blue;
        p[1] = colour.green;
        p[2] = colour.red;
      }
    SCOPED_TRACE(testing::Message()
                 << "origin " << origin.x << ", " << origin.y);
    screencheck::CheckClippedCopy(GetParam(), desktop::GetScreenRect());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenClipTest,
                         testing::ValuesIn(screencheck::kClipCases),
                         NamedByPrintout{});

TEST(ScreenCopyExtremesTest, FarCoordinatesNeitherOverflowNorCrash) {
  sim::Reset(6, 4);
  PaintScreenPattern();
  Target target(3, 3, 0x77);
  desktop::CopyScreenRect(target.View(), INT32_MIN, INT32_MIN, INT32_MAX,
                          INT32_MAX, INT32_MAX, INT32_MAX);
  desktop::CopyScreenRect(target.View(), 0, 0, INT32_MAX, INT32_MAX, INT32_MIN,
                          INT32_MIN);
  for (uint8_t byte : target.bytes) EXPECT_EQ(byte, 0);
  desktop::CopyScreenRect(target.View(), 0, 0, 3, 3, INT32_MAX - 1, 0);
  for (uint8_t byte : target.bytes) EXPECT_EQ(byte, 0);
}

TEST(ScreenCopyExtremesTest, AnEmptyScreenReadsBlack) {
  sim::Reset(0, 0);
  Target target(2, 2, 0x77);
  desktop::CopyScreenRect(target.View(), 0, 0, 2, 2, 0, 0);
  for (uint8_t byte : target.bytes) EXPECT_EQ(byte, 0);
  EXPECT_EQ(desktop::GetScreenRect().width, 0);
}

TEST(ScreenTest, ResetGivesABlackScreenOfTheSize) {
  sim::Reset(7, 3);
  PaintScreenPattern();
  sim::Reset(4, 2);
  const desktop::ScreenRect size = desktop::GetScreenRect();
  EXPECT_EQ(size.width, 4);
  EXPECT_EQ(size.height, 2);
  const desktop::PixelTarget screen = sim::Screen();
  ASSERT_EQ(screen.width, 4);
  ASSERT_EQ(screen.height, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t b = 0; b < 12; ++b) EXPECT_EQ(screen.rows[y][b], 0);
}

// --- The application's picture
// ------------------------------------------------

TEST(RenderTest, RendersOnlyBeforeACopyThatFollowsAChange) {
  sim::Reset(4, 4);
  int renders = 0;
  uint8_t shade = 10;
  sim::SetApplication({nullptr, [&](const desktop::PixelTarget& screen) {
                         ++renders;
                         screen.rows[1][3] = shade;  // blue of pixel (1, 1)
                       }});
  Target target(4, 4, 0x77);

  desktop::CopyScreenRect(target.View(), 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(target.At(1, 1)[0], 0);

  sim::MarkScreenChanged();
  sim::MarkScreenChanged();
  EXPECT_EQ(renders, 0);  // lazily: nobody looked yet
  desktop::CopyScreenRect(target.View(), 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(target.At(1, 1)[0], 10);

  shade = 20;
  desktop::CopyScreenRect(target.View(), 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(target.At(1, 1)[0], 10);

  sim::MarkScreenChanged();
  desktop::CopyScreenRect(target.View(), 0, 0, 1, 1, 0, 0);  // any copy
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(sim::Screen().rows[1][3], 20);
}

TEST(RenderTest, AChangeWithoutRendererOrApplicationIsHarmless) {
  sim::Reset(2, 2);
  sim::MarkScreenChanged();
  Target target(2, 2, 0x77);
  desktop::CopyScreenRect(target.View(), 0, 0, 2, 2, 0, 0);
  EXPECT_EQ(target.At(1, 1)[0], 0);
}

// --- Pointer and input log
// -----------------------------------------------------

TEST(PointerTest, CursorGoesWhereItIsSet) {
  sim::Reset(640, 480);
  desktopcheck::CheckCursorGoesWhereItIsSet();
  sim::Reset(3840, 1080, {-1920, 0});  // a monitor left of the primary
  desktopcheck::CheckCursorGoesWhereItIsSet();
}

TEST(PointerTest, LogsEveryEventWithVirtualTimeAndTellsTheApplication) {
  sim::Reset(100, 100);
  std::vector<InputRecord> seen;
  std::vector<bool> buttonSeen;
  std::vector<desktop::Point> cursorSeen;
  sim::SetApplication({[&](const InputRecord& r) {
                         seen.push_back(r);
                         buttonSeen.push_back(sim::LeftButtonDown());
                         cursorSeen.push_back(desktop::GetCursor());
                       },
                       nullptr});

  desktop::SetCursor(10, 20);
  desktop::SleepMilliseconds(3);
  desktop::PressLeft();
  desktop::SleepMilliseconds(2);
  desktop::SetCursor(-5, 300);  // not clamped
  desktop::ReleaseLeft();

  const std::vector<InputRecord> expected = {
      {InputRecord::Kind::Move, 10, 20, 0},
      {InputRecord::Kind::Press, 10, 20, 3000},
      {InputRecord::Kind::Move, -5, 300, 5000},
      {InputRecord::Kind::Release, -5, 300, 5000}};
  const std::vector<InputRecord>& log = sim::InputLog();
  ASSERT_EQ(log.size(), expected.size());
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].kind, expected[i].kind);
    EXPECT_EQ(log[i].x, expected[i].x);
    EXPECT_EQ(log[i].y, expected[i].y);
    EXPECT_EQ(log[i].timeUs, expected[i].timeUs);
    EXPECT_EQ(seen[i].kind, expected[i].kind);
    EXPECT_EQ(seen[i].x, expected[i].x);
    // The application hears of an event after the state changed.
    EXPECT_EQ(cursorSeen[i].x, expected[i].x);
    EXPECT_EQ(cursorSeen[i].y, expected[i].y);
  }
  EXPECT_EQ(buttonSeen, (std::vector<bool>{false, true, true, false}));
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST(PointerTest, ResetClearsPointerButtonLogAndApplication) {
  sim::Reset(10, 10);
  int calls = 0;
  sim::SetApplication({[&](const InputRecord&) { ++calls; }, nullptr});
  desktop::SetCursor(4, 5);
  desktop::PressLeft();
  sim::Reset(10, 10);
  EXPECT_TRUE(sim::InputLog().empty());
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(desktop::GetCursor().x, 0);
  EXPECT_EQ(desktop::GetCursor().y, 0);
  desktop::SetCursor(1, 1);
  EXPECT_EQ(calls, 2);
}

TEST(PointerTest, ModifiersAreHeldUntilTheVirtualTimeSet) {
  sim::Reset(10, 10);
  EXPECT_FALSE(desktop::IsCtrlOrAltHeld());
  sim::HoldModifiersUntil(5000);
  EXPECT_TRUE(desktop::IsCtrlOrAltHeld());
  desktop::SleepMilliseconds(4);
  EXPECT_TRUE(desktop::IsCtrlOrAltHeld());
  desktop::SleepMilliseconds(1);
  EXPECT_FALSE(desktop::IsCtrlOrAltHeld());
}

TEST(UserTest, TheUsersHandMovesTheCursorAndPressesEscWithoutInput) {
  sim::Reset(100, 100);
  int told = 0;
  sim::SetApplication({[&told](const InputRecord&) { ++told; }, nullptr});
  sim::MoveCursorAsUser(30, 40);
  EXPECT_EQ(desktop::GetCursor().x, 30);
  EXPECT_EQ(desktop::GetCursor().y, 40);
  EXPECT_TRUE(sim::InputLog().empty());
  EXPECT_EQ(told, 0);

  EXPECT_FALSE(desktop::IsEscapePressed());
  bool down = true;
  sim::PressEscapeWhen([&down] { return down; });
  EXPECT_TRUE(desktop::IsEscapePressed());
  down = false;
  EXPECT_FALSE(desktop::IsEscapePressed());
}

TEST(UserTest, TheScriptHearsOfEachInputAfterTheApplication) {
  sim::Reset(100, 100);
  std::vector<int> order;
  sim::SetApplication(
      {[&order](const InputRecord&) { order.push_back(1); }, nullptr});
  sim::SetUserScript([&order](const InputRecord& input) {
    order.push_back(2);
    if (input.kind == InputRecord::Kind::Press) sim::MoveCursorAsUser(9, 9);
  });
  desktop::SetCursor(5, 5);
  desktop::PressLeft();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(desktop::GetCursor().x, 9);
  EXPECT_EQ(sim::InputLog().size(), 2u);
}

TEST(ScreenTest, RefusedCopiesReportFailureAndLeaveTheTarget) {
  sim::Reset(4, 4);
  uint8_t pixels[3 * 2] = {7, 7, 7, 7, 7, 7};
  uint8_t* rows[1] = {pixels};
  sim::SetScreenCopiesRefused(true);
  EXPECT_FALSE(desktop::CopyScreenRect({rows, 2, 1}, 0, 0, 2, 1, 0, 0));
  EXPECT_EQ(pixels[0], 7);
  sim::SetScreenCopiesRefused(false);
  EXPECT_TRUE(desktop::CopyScreenRect({rows, 2, 1}, 0, 0, 2, 1, 0, 0));
  EXPECT_EQ(pixels[0], 0);
}

// --- Clock, timers and events
// ---------------------------------------------------

desktop::Handle testEvent = 0;
int ticks = 0;
void SignalTestEvent() {
  ++ticks;
  desktop::SignalEvent(testEvent);
}
void CountOnly() { ++ticks; }

class ClockTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(10, 10);
    testEvent = desktop::CreateAutoResetEvent();
    ticks = 0;
  }
};

TEST_F(ClockTest, ASignalledEventReturnsAtOnceAndResetsItself) {
  desktop::SignalEvent(testEvent);
  desktop::SignalEvent(testEvent);  // signals do not add up
  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 1000));
  EXPECT_EQ(sim::VirtualMicroseconds(), 0);
  desktop::StartOneShotTimer(7, SignalTestEvent);
  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 1000));  // needs the timer now
  EXPECT_EQ(sim::VirtualMicroseconds(), 7000);
  EXPECT_EQ(ticks, 1);
}

TEST_F(ClockTest, AWaitFiresTimersInDueOrderUntilSignalled) {
  const desktop::Handle late = desktop::StartOneShotTimer(5, SignalTestEvent);
  const desktop::Handle early = desktop::StartOneShotTimer(3, CountOnly);
  const desktop::Handle alsoLate = desktop::StartOneShotTimer(5, CountOnly);
  EXPECT_NE(late, 0u);
  EXPECT_NE(early, 0u);
  EXPECT_NE(late, early);
  EXPECT_EQ(sim::PendingTimerCount(), 3u);

  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 1000));

  // The 3 ms timer fired on the way; of the two 5 ms ones the first
  // started ended the wait, the other is still pending.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(sim::VirtualMicroseconds(), 5000);
  EXPECT_EQ(sim::TimerPeriodsElapsed(), 2);
  EXPECT_EQ(sim::PendingTimerCount(), 1u);
  desktop::StopTimer(alsoLate);
  desktop::StopTimer(late);  // already fired: nothing happens
  EXPECT_EQ(sim::PendingTimerCount(), 0u);
}

TEST_F(ClockTest, TimersAreDueFromTheTimeTheyStart) {
  desktop::SleepMilliseconds(10);
  desktop::StartOneShotTimer(2, SignalTestEvent);
  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 1000));
  EXPECT_EQ(sim::VirtualMicroseconds(), 12000);
}

TEST_F(ClockTest, SleepAdvancesTheClockAndFiresTimersDueMeanwhile) {
  desktop::StartOneShotTimer(2, SignalTestEvent);
  desktop::StartOneShotTimer(9, CountOnly);
  desktop::SleepMilliseconds(5);
  EXPECT_EQ(sim::VirtualMicroseconds(), 5000);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(desktop::WaitForEvent(
      testEvent, 1000));  // the signal of the fired timer waits
  EXPECT_EQ(sim::VirtualMicroseconds(), 5000);
  desktop::SleepMilliseconds(4);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(sim::VirtualMicroseconds(), 9000);
}

TEST_F(ClockTest, StoppedTimerNeverFires) {
  desktopcheck::CheckStoppedTimerNeverFires();
}

TEST_F(ClockTest, StoppingAFiredTimerOrZeroChangesNothing) {
  desktopcheck::CheckStoppingAFiredTimerOrZeroChangesNothing();
}

TEST_F(ClockTest, TimersFireInTheOrderOfTheirDelays) {
  desktopcheck::CheckTimersFireInTheOrderOfTheirDelays();
}

TEST_F(ClockTest, HandleZeroDoesNothing) {
  desktopcheck::CheckHandleZeroDoesNothing();
}

TEST_F(ClockTest, RefusedTimersReturnZeroAndNeverFire) {
  sim::SetTimersRefused(true);
  EXPECT_EQ(desktop::StartOneShotTimer(2, SignalTestEvent), 0u);
  EXPECT_EQ(sim::PendingTimerCount(), 0u);
  sim::SetTimersRefused(false);
  EXPECT_NE(desktop::StartOneShotTimer(2, SignalTestEvent), 0u);
}

TEST_F(ClockTest, ResetKeepsEventsValidButTakesTheirSignals) {
  desktop::SignalEvent(testEvent);
  desktop::StartOneShotTimer(2, SignalTestEvent);
  sim::Reset(10, 10);
  EXPECT_EQ(sim::PendingTimerCount(), 0u);
  desktop::StartOneShotTimer(4, SignalTestEvent);
  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 1000));
  EXPECT_EQ(sim::VirtualMicroseconds(), 4000);
}

TEST_F(ClockTest, EventsAreIndependent) {
  const desktop::Handle other = desktop::CreateAutoResetEvent();
  EXPECT_NE(other, testEvent);
  desktop::SignalEvent(other);
  desktop::StartOneShotTimer(2, SignalTestEvent);
  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 1000));
  EXPECT_EQ(sim::VirtualMicroseconds(), 2000);
  EXPECT_TRUE(
      desktop::WaitForEvent(other, 1000));  // its own signal is still there
  EXPECT_EQ(sim::VirtualMicroseconds(), 2000);
}

TEST_F(ClockTest, AWaitThatNothingEndsReturnsFalseAtItsTimeOut) {
  EXPECT_FALSE(desktop::WaitForEvent(testEvent, 10));
  EXPECT_EQ(sim::VirtualMicroseconds(), 10000);
  // Timers due within the time-out fire on the way; later ones wait.
  desktop::StartOneShotTimer(2, CountOnly);
  desktop::StartOneShotTimer(50, SignalTestEvent);
  EXPECT_FALSE(desktop::WaitForEvent(testEvent, 10));
  EXPECT_EQ(sim::VirtualMicroseconds(), 20000);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(sim::PendingTimerCount(), 1u);
}

TEST_F(ClockTest, SilentTimersStartButNeverFire) {
  sim::SetTimersSilent(true);
  EXPECT_NE(desktop::StartOneShotTimer(2, SignalTestEvent), 0u);
  EXPECT_FALSE(desktop::WaitForEvent(testEvent, 100));
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(sim::VirtualMicroseconds(), 100000);
}

TEST_F(ClockTest, LateTimersFireTheirLatenessAfterTheirTime) {
  sim::SetTimerLateness(3000);
  desktop::StartOneShotTimer(2, SignalTestEvent);
  EXPECT_TRUE(desktop::WaitForEvent(testEvent, 100));
  EXPECT_EQ(sim::VirtualMicroseconds(), 5000);
}

using ClockDeathTest = ClockTest;

TEST_F(ClockDeathTest, AnUnknownEventAborts) {
  EXPECT_DEATH(desktop::SignalEvent(testEvent + 100000), "never created");
}

TEST_F(ClockTest, PerformanceCounterFollowsTheClockPlusTheStep) {
  EXPECT_EQ(desktop::ReadPerformanceFrequency(), 10'000'000);
  EXPECT_EQ(desktop::ReadPerformanceCounter(), 0);
  desktop::SleepMilliseconds(1500);
  EXPECT_EQ(desktop::ReadPerformanceCounter(), 15'000'000);

  sim::SetPerformanceFrequency(3'000);
  sim::SetCounterStep(750);
  const int64_t before = desktop::ReadPerformanceCounter();
  const int64_t after = desktop::ReadPerformanceCounter();
  EXPECT_EQ(desktop::ReadPerformanceFrequency(), 3'000);
  EXPECT_EQ(after - before, 750);  // a quarter of a second per search
  EXPECT_EQ(before, 4'500 + 750);
}

// --- Window, hot key and message queue
// -----------------------------------------

struct Delivered {
  desktop::Handle window;
  desktop::WindowMessage message;
  int32_t id;
  bool windowStillThere;
};
std::vector<Delivered> delivered;

void RecordingProcedure(desktop::Handle window, desktop::WindowMessage message,
                        int32_t id) {
  delivered.push_back({window, message, id, sim::WindowExists()});
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(640, 480);
    delivered.clear();
    desktop::RegisterWindowClass({"TestClass", RecordingProcedure});
    window = desktop::CreateMainWindow("TestClass", " Title");
  }
  static void PumpAll() {
    while (desktop::PumpOneMessage()) {
    }
  }
  desktop::Handle window = 0;
};

TEST_F(WindowTest, CreatePlaceRetitleAndClose) {
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(sim::WindowExists());
  EXPECT_TRUE(sim::WindowClassRegistered("TestClass"));
  EXPECT_EQ(sim::WindowTitle(), " Title");
  EXPECT_FALSE(sim::WindowOnTop());

  desktop::PlaceWindowOnTop(window, 100, 200, 220, 165);
  EXPECT_TRUE(sim::WindowOnTop());
  EXPECT_EQ(sim::WindowPosition().x, 100);
  EXPECT_EQ(sim::WindowPosition().y, 200);
  EXPECT_EQ(sim::WindowSize().width, 220);
  EXPECT_EQ(sim::WindowSize().height, 165);

  desktop::SetWindowTitle(window, "solver time=1 2");
  desktop::SetWindowTitle(window + 1, "elsewhere");  // no such window
  EXPECT_EQ(sim::WindowTitle(), "solver time=1 2");

  sim::PostClose();
  EXPECT_TRUE(sim::WindowExists());  // nothing happens until pumped
  EXPECT_TRUE(desktop::PumpOneMessage());
  EXPECT_FALSE(sim::WindowExists());
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].window, window);
  EXPECT_EQ(delivered[0].message, desktop::WindowMessage::Destroyed);
  EXPECT_EQ(delivered[0].id, 0);
  EXPECT_FALSE(delivered[0].windowStillThere);

  desktop::UnregisterWindowClass("TestClass");
  EXPECT_FALSE(sim::WindowClassRegistered("TestClass"));
}

TEST_F(WindowTest, AnUnregisteredClassGivesNoWindow) {
  sim::Reset(640, 480);
  EXPECT_EQ(desktop::CreateMainWindow("TestClass", "x"), 0u);
  EXPECT_FALSE(sim::WindowExists());
}

TEST_F(WindowTest, HotKeyReachesTheProcedureWithItsId) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  EXPECT_TRUE(sim::HotKeyRegistered(1));
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(window, 2));  // one combination

  sim::PostHotKey(1);
  sim::PostHotKey(1);
  EXPECT_EQ(sim::PendingMessageCount(), 2u);
  PumpAll();

  ASSERT_EQ(delivered.size(), 2u);
  for (const Delivered& d : delivered) {
    EXPECT_EQ(d.window, window);
    EXPECT_EQ(d.message, desktop::WindowMessage::HotKey);
    EXPECT_EQ(d.id, 1);
  }
}

TEST_F(WindowTest, HotKeysWithoutRegistrationAreDropped) {
  sim::PostHotKey(1);  // before registration: dropped when pumped
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  sim::PostHotKey(2);  // an id nobody holds
  desktop::UnregisterHotKey(window, 1);
  EXPECT_FALSE(sim::HotKeyRegistered(1));
  sim::PostHotKey(1);  // after unregistering
  PumpAll();
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(sim::PendingMessageCount(), 0u);
}

TEST_F(WindowTest,
       HotKeyPostedBeforeRegistrationIsDeliveredIfRegisteredByThen) {
  sim::Reset(640, 480);
  sim::PostHotKey(1);
  desktop::RegisterWindowClass({"TestClass", RecordingProcedure});
  window = desktop::CreateMainWindow("TestClass", " Title");
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  PumpAll();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].message, desktop::WindowMessage::HotKey);
}

TEST_F(WindowTest, TakenHotKeyIsRefusedAndItsPressesGoNowhere) {
  sim::SetHotKeyTaken(true);
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(window, 1));
  EXPECT_FALSE(sim::HotKeyRegistered(1));
  sim::PostHotKey(1);
  PumpAll();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(WindowTest, PumpEndsOnAnEmptyQueueAndForGoodAfterQuit) {
  EXPECT_FALSE(desktop::PumpOneMessage());
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  sim::PostHotKey(1);
  EXPECT_TRUE(desktop::PumpOneMessage());
  EXPECT_FALSE(desktop::PumpOneMessage());

  sim::PostHotKey(1);
  desktop::PostQuit(3);
  EXPECT_TRUE(sim::QuitPosted());
  EXPECT_EQ(sim::QuitExitCode(), 3);
  EXPECT_FALSE(desktop::PumpOneMessage());
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(WindowTest, DispatchingPendingMessagesHandlesThemAllWithoutWaiting) {
  desktop::DispatchPendingMessages();  // nothing queued
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  sim::PostHotKey(1);
  sim::PostClose();
  desktop::DispatchPendingMessages();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1].message, desktop::WindowMessage::Destroyed);
  EXPECT_EQ(sim::PendingMessageCount(), 0u);
}

// The shape of a shell: the Destroyed answer unregisters and quits.
void ShellLikeProcedure(desktop::Handle window, desktop::WindowMessage message,
                        int32_t id) {
  RecordingProcedure(window, message, id);
  if (message != desktop::WindowMessage::Destroyed) return;
  desktop::UnregisterHotKey(window, 1);
  desktop::UnregisterWindowClass("Shell");
  desktop::PostQuit(0);
}

TEST_F(WindowTest, CloseThenQuitEndsTheLoopWithHotKeysStillQueued) {
  sim::Reset(640, 480);
  desktop::RegisterWindowClass({"Shell", ShellLikeProcedure});
  window = desktop::CreateMainWindow("Shell", " Karvento solver");
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  sim::PostHotKey(1);
  sim::PostClose();
  sim::PostHotKey(1);

  int pumped = 0;
  while (desktop::PumpOneMessage()) ++pumped;

  EXPECT_EQ(pumped, 2);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1].message, desktop::WindowMessage::Destroyed);
  EXPECT_FALSE(sim::HotKeyRegistered(1));
  EXPECT_FALSE(sim::WindowClassRegistered("Shell"));
  EXPECT_TRUE(sim::QuitPosted());
}

TEST_F(WindowTest, ResetForgetsWindowClassesHotKeysQueueAndQuit) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));
  sim::PostHotKey(1);
  desktop::PostQuit(0);
  sim::Reset(640, 480);
  EXPECT_FALSE(sim::WindowExists());
  EXPECT_FALSE(sim::WindowClassRegistered("TestClass"));
  EXPECT_FALSE(sim::HotKeyRegistered(1));
  EXPECT_FALSE(sim::QuitPosted());
  EXPECT_EQ(sim::PendingMessageCount(), 0u);
  EXPECT_EQ(sim::WindowTitle(), "");
}

TEST(LocaleTest, SeparatorIsSettableAndResetToPoint) {
  sim::Reset(1, 1);
  EXPECT_EQ(desktop::LocaleDecimalSeparator(), '.');
  sim::SetDecimalSeparator(',');
  EXPECT_EQ(desktop::LocaleDecimalSeparator(), ',');
  sim::Reset(1, 1);
  EXPECT_EQ(desktop::LocaleDecimalSeparator(), '.');
}

}  // namespace
