// The pointer and the keyboard state against a real X server.
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"
#include "tests/desktop_checks.h"
#include "tests/x11/x11_test_support.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x11::OpenDisplay());
    ASSERT_NE(probe.display, nullptr);
  }
  void TearDown() override { desktop::ReleaseLeft(); }
  x11test::Probe probe;
};

TEST_F(InputTest, CursorGoesWhereItIsSet) {
  desktopcheck::CheckCursorGoesWhereItIsSet();
}

// Here because the hot-key calls need the display open.
TEST_F(InputTest, HandleZeroDoesNothing) {
  desktopcheck::CheckHandleZeroDoesNothing();
}

TEST_F(InputTest, PressAndReleaseReachTheWindowUnderTheCursor) {
  const Window target =
      probe.MakeWindow(200, 150, 100, 80, {40, 90, 160},
                       ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
  desktop::SetCursor(250, 190);
  desktop::PressLeft();
  // Already delivered when PressLeft returns, and nothing more yet.
  XSync(probe.display, False);
  XEvent event{};
  ASSERT_TRUE(
      XCheckTypedWindowEvent(probe.display, target, ButtonPress, &event));
  EXPECT_EQ(event.xbutton.button, static_cast<unsigned>(Button1));
  EXPECT_EQ(event.xbutton.x, 50);
  EXPECT_EQ(event.xbutton.y, 40);
  EXPECT_FALSE(
      XCheckTypedWindowEvent(probe.display, target, ButtonRelease, &event));

  // A move with the button down is a drag the application sees as motion.
  desktop::SetCursor(260, 200);
  XSync(probe.display, False);
  XEvent motion{};
  while (XCheckTypedWindowEvent(probe.display, target, MotionNotify, &event))
    motion = event;
  EXPECT_EQ(motion.xmotion.x, 60);
  EXPECT_NE(motion.xmotion.state & Button1Mask, 0u);

  desktop::ReleaseLeft();
  XSync(probe.display, False);
  ASSERT_TRUE(
      XCheckTypedWindowEvent(probe.display, target, ButtonRelease, &event));
  EXPECT_EQ(event.xbutton.button, static_cast<unsigned>(Button1));
  EXPECT_EQ(event.xbutton.x, 60);
  EXPECT_EQ(event.xbutton.y, 50);
}

TEST_F(InputTest, CtrlOrAltHeldFollowsTheKeyboard) {
  EXPECT_FALSE(desktop::IsCtrlOrAltHeld());
  for (unsigned long key :
       {XK_Control_L, XK_Control_R, XK_Alt_L, XK_Shift_L, XK_a}) {
    probe.Key(key, true);
    const bool held = desktop::IsCtrlOrAltHeld();
    probe.Key(key, false);
    const bool expected = key != XK_Shift_L && key != XK_a;
    EXPECT_EQ(held, expected) << "keysym 0x" << std::hex << key;
    EXPECT_FALSE(desktop::IsCtrlOrAltHeld()) << "after releasing 0x" << key;
  }
}

TEST_F(InputTest, EscapeFollowsTheKeyboard) {
  EXPECT_FALSE(desktop::IsEscapePressed());
  probe.Key(XK_Escape, true);
  EXPECT_TRUE(desktop::IsEscapePressed());
  EXPECT_FALSE(desktop::IsCtrlOrAltHeld());
  probe.Key(XK_Escape, false);
  EXPECT_FALSE(desktop::IsEscapePressed());
}

}  // namespace
