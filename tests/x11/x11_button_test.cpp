// The ways into a run besides the hot key, on a real X server: the Solve
// button (drawn, clicked, pressed from the keyboard) and the request that
// `karvento-solver --solve` sends.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/desktop.h"
#include "tests/x11/x11_test_support.h"

namespace {

using x11test::MainWindowTest;
using x11test::ProcedureCalls;

// The window is at (100, 200), 220 x 165; the button in its bottom right
// corner.
constexpr int kButtonX = 100 + 220 - 46, kButtonY = 200 + 165 - 21;

int CallsOf(desktop::WindowMessage message) {
  return static_cast<int>(std::count_if(
      ProcedureCalls().begin(), ProcedureCalls().end(),
      [message](const x11test::ProcedureCall& call) {
        return call.message == static_cast<int>(message) && call.id == 0;
      }));
}

int Clicks() { return CallsOf(desktop::WindowMessage::SolveClicked); }

class SolveButtonTest : public MainWindowTest {
 protected:
  void SetUp() override {
    desktop::AddSolveButton(window, "Solve");
    desktop::SetWindowReport(window, "Ready\nThe report above the button");
    x11test::PumpBriefly();
  }

  // The window's pixels of the rows from top to bottom that are not its
  // background (the colour of its top left corner).
  int InkedRows(int top, int bottom) {
    XSync(probe.display, False);
    XImage* image = XGetImage(probe.display, probe.root, 100, 200, 220, 165,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const unsigned long background = XGetPixel(image, 0, 0);
    int inked = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 220; ++x)
        inked += XGetPixel(image, x, y) != background;
    XDestroyImage(image);
    return inked;
  }

  void ClickAt(int x, int y) {
    desktop::SetCursor(x, y);
    desktop::PressLeft();
    desktop::ReleaseLeft();
  }
};

TEST_F(SolveButtonTest, IsDrawnBelowTheReportAndStaysWhenTheReportChanges) {
  const int buttonRows = InkedRows(165 - 8 - 26, 165);
  EXPECT_GT(buttonRows, 300);  // its bevel and label
  desktop::SetWindowReport(window, "Searching\u2026\nHands off the mouse");
  EXPECT_EQ(InkedRows(165 - 8 - 26, 165), buttonRows);
  EXPECT_GT(InkedRows(0, 120), 200);
}

TEST_F(SolveButtonTest, AClickOnItTellsTheProcedure) {
  ClickAt(kButtonX, kButtonY);
  EXPECT_TRUE(x11test::PumpUntil([] { return Clicks() == 1; }));
  // Elsewhere in the window, or pressed on it and let go elsewhere: nothing.
  ClickAt(150, 230);
  desktop::SetCursor(kButtonX, kButtonY);
  desktop::PressLeft();
  desktop::SetCursor(150, 230);
  desktop::ReleaseLeft();
  x11test::PumpBriefly();
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(SolveButtonTest, SpaceOrEnterPressItWhenTheWindowHasTheFocus) {
  XSetInputFocus(probe.display, window, RevertToPointerRoot, CurrentTime);
  XSync(probe.display, False);
  x11test::PumpBriefly();
  for (const KeySym key : {XK_space, XK_Return}) {
    probe.Key(key, true);
    probe.Key(key, false);
  }
  probe.Key(XK_a, true);
  probe.Key(XK_a, false);
  EXPECT_TRUE(x11test::PumpUntil([] { return Clicks() == 2; }));
  x11test::PumpBriefly();
  EXPECT_EQ(Clicks(), 2);
  XSetInputFocus(probe.display, PointerRoot, RevertToPointerRoot, CurrentTime);
}

TEST_F(MainWindowTest, ARequestReachesTheWindowOfTheClass) {
  EXPECT_FALSE(desktop::PostSolveRequest("NoSuchProgram"));
  ASSERT_TRUE(desktop::PostSolveRequest("KarventoSolver"));
  EXPECT_TRUE(x11test::PumpUntil(
      [] { return CallsOf(desktop::WindowMessage::SolveRequested) == 1; }));
  EXPECT_EQ(ProcedureCalls()[0].window, window);
}

}  // namespace
