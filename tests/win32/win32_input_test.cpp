// The cursor, the left button and the modifier keys, seen by windows of
// the test's own.
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "tests/desktop_checks.h"
#include "tests/win32/win32_test_support.h"

namespace {

using win32test::Colour;
using win32test::MouseMessage;
using win32test::PumpUntil;
using win32test::SendKey;
using win32test::TestWindow;

class InputTest : public ::testing::Test {
 protected:
  void TearDown() override { desktop::ReleaseLeft(); }

  // True when the window got a message of this kind; it is then in got.
  static bool Received(const TestWindow& window, UINT message,
                       MouseMessage& got) {
    for (const MouseMessage& m : window.mouse)
      if (m.message == message) {
        got = m;
        return true;
      }
    return false;
  }
};

TEST_F(InputTest, CursorGoesWhereItIsSet) {
  desktopcheck::CheckCursorGoesWhereItIsSet();
}

TEST_F(InputTest, HandleZeroDoesNothing) {
  desktopcheck::CheckHandleZeroDoesNothing();
}

TEST_F(InputTest, PressAndReleaseReachTheWindowUnderTheCursor) {
  TestWindow target(200, 150, 100, 80, [](int, int) {
    return Colour{40, 90, 160};
  });
  ASSERT_TRUE(target.WaitUntilOnScreen());
  desktop::SetCursor(250, 190);
  desktop::PressLeft();
  MouseMessage got{};
  ASSERT_TRUE(PumpUntil([&] { return Received(target, WM_LBUTTONDOWN, got); }));
  EXPECT_EQ(got.x, 50);  // client coordinates of the cursor
  EXPECT_EQ(got.y, 40);
  EXPECT_NE(got.keys & MK_LBUTTON, 0u);
  EXPECT_FALSE(Received(target, WM_LBUTTONUP, got));

  // A move with the button down is a drag the window sees as such.
  target.mouse.clear();
  desktop::SetCursor(260, 200);
  ASSERT_TRUE(PumpUntil([&] {
    return Received(target, WM_MOUSEMOVE, got) && got.x == 60 && got.y == 50;
  }));
  EXPECT_NE(got.keys & MK_LBUTTON, 0u);

  desktop::ReleaseLeft();
  ASSERT_TRUE(PumpUntil([&] { return Received(target, WM_LBUTTONUP, got); }));
  EXPECT_EQ(got.x, 60);
  EXPECT_EQ(got.y, 50);
  EXPECT_EQ(got.keys & MK_LBUTTON, 0u);
  EXPECT_FALSE(Received(target, WM_LBUTTONDOWN, got));
}

// A press over one window goes to that window only, wherever the cursor is.
TEST_F(InputTest, PressGoesToTheWindowUnderTheCursorOnly) {
  TestWindow left(100, 100, 50, 50, [](int, int) { return Colour{1, 1, 1}; });
  TestWindow right(400, 100, 50, 50, [](int, int) { return Colour{2, 2, 2}; });
  ASSERT_TRUE(left.WaitUntilOnScreen());
  ASSERT_TRUE(right.WaitUntilOnScreen());
  desktop::SetCursor(449, 149);
  desktop::PressLeft();
  desktop::ReleaseLeft();
  MouseMessage got{};
  ASSERT_TRUE(PumpUntil([&] { return Received(right, WM_LBUTTONUP, got); }));
  EXPECT_EQ(got.x, 49);
  EXPECT_EQ(got.y, 49);
  EXPECT_FALSE(Received(left, WM_LBUTTONDOWN, got));
  EXPECT_FALSE(Received(left, WM_LBUTTONUP, got));
}

TEST_F(InputTest, CtrlOrAltHeldFollowsTheKeyboard) {
  EXPECT_FALSE(desktop::IsCtrlOrAltHeld());
  const struct {
    WORD key;
    bool counts;
  } keys[] = {{VK_LCONTROL, true}, {VK_RCONTROL, true}, {VK_LMENU, true},
              {VK_RMENU, true},    {VK_LSHIFT, false},  {'A', false}};
  for (const auto& k : keys) {
    SendKey(k.key, true);
    const bool held = desktop::IsCtrlOrAltHeld();
    SendKey(k.key, false);
    EXPECT_EQ(held, k.counts) << "virtual key 0x" << std::hex << k.key;
    EXPECT_FALSE(desktop::IsCtrlOrAltHeld())
        << "after releasing 0x" << std::hex << k.key;
  }
}

TEST_F(InputTest, EscapeFollowsTheKeyboard) {
  EXPECT_FALSE(desktop::IsEscapePressed());
  SendKey(VK_ESCAPE, true);
  EXPECT_TRUE(desktop::IsEscapePressed());
  SendKey(VK_ESCAPE, false);
  EXPECT_FALSE(desktop::IsEscapePressed());
}

}  // namespace
