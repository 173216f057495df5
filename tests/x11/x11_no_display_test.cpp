// Without a display the back end does nothing harmful: no crash, nothing
// on screen, no window, no messages; the program can tell and stop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"

namespace {

void NoOp(desktop::Handle, desktop::WindowMessage, int32_t) {}
desktop::Handle tickEvent = 0;
void Tick() { desktop::SignalEvent(tickEvent); }

TEST(NoDisplayTest, EveryOperationIsAHarmlessNoOp) {
  EXPECT_FALSE(x11::OpenDisplay());
  EXPECT_FALSE(x11::OpenDisplay());  // asking again changes nothing

  const desktop::ScreenRect size = desktop::GetScreenRect();
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);

  std::vector<uint8_t> bytes(4 * 3 * 3, 0x77);
  uint8_t* rows[3] = {bytes.data(), bytes.data() + 12, bytes.data() + 24};
  EXPECT_FALSE(desktop::CopyScreenRect({rows, 4, 3}, 1, 1, 2, 2, 0, 0));
  EXPECT_EQ(bytes[0], 0x77);    // outside the rectangle: kept
  EXPECT_EQ(bytes[12 + 3], 0);  // inside: nothing shown, black
  EXPECT_EQ(bytes[24 + 3 * 2 + 2], 0);

  desktop::SetCursor(10, 10);
  desktop::PressLeft();
  desktop::ReleaseLeft();
  EXPECT_EQ(desktop::GetCursor().x, 0);
  EXPECT_FALSE(desktop::IsCtrlOrAltHeld());
  EXPECT_FALSE(desktop::IsEscapePressed());

  desktop::RegisterWindowClass({"KarventoSolver", NoOp});
  const desktop::Handle window =
      desktop::CreateMainWindow("KarventoSolver", " Karvento solver");
  EXPECT_EQ(window, 0u);
  desktop::PlaceWindowOnTop(window, 100, 200, 220, 165);
  desktop::SetWindowTitle(window, "title");
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(window, 1));
  desktop::UnregisterHotKey(window, 1);
  EXPECT_EQ(x11::PendingMessageCount(), 0);
  EXPECT_FALSE(
      desktop::PumpOneMessage());  // returns instead of waiting forever
  desktop::DispatchPendingMessages();  // nothing to dispatch, no wait
}

TEST(NoDisplayTest, TimeAndLocaleStillWork) {
  tickEvent = desktop::CreateAutoResetEvent();
  ASSERT_NE(desktop::StartOneShotTimer(2, Tick), 0u);
  EXPECT_TRUE(desktop::WaitForEvent(tickEvent, 3000));
  EXPECT_GT(desktop::ReadPerformanceCounter(), 0);
  const char separator = desktop::LocaleDecimalSeparator();
  EXPECT_TRUE(separator == '.' || separator == ',');
}

}  // namespace

int main(int argc, char** argv) {
  unsetenv("DISPLAY");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
