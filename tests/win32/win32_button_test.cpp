// The Solve button on Windows (a real BUTTON control, pressed by the mouse,
// Space or Enter) and the request that `karvento-solver --solve` posts.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/desktop.h"
#include "tests/win32/win32_test_support.h"

namespace {

using win32test::PumpBriefly;
using win32test::PumpUntil;
using win32test::SendKey;
using win32test::SolverCalls;
using win32test::SolverWindowTest;
using Message = desktop::WindowMessage;

int CallsOf(Message message) {
  return static_cast<int>(
      std::count_if(SolverCalls().begin(), SolverCalls().end(),
                    [message](const win32test::ProcedureCall& call) {
                      return call.message == message && call.id == 0;
                    }));
}

int Clicks() { return CallsOf(Message::SolveClicked); }

class SolveButtonTest : public SolverWindowTest {
 protected:
  void SetUp() override {
    SolverWindowTest::SetUp();
    desktop::AddSolveButton(window, "Solve");
    button = FindWindowExA(Hwnd(), nullptr, "BUTTON", nullptr);
    ASSERT_NE(button, nullptr);
    SetForegroundWindow(Hwnd());
    PumpBriefly();
  }

  void ClickAt(POINT point) {
    SetCursorPos(point.x, point.y);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof input[0]);
  }

  POINT ButtonCentre() const {
    RECT box{};
    GetWindowRect(button, &box);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }

  HWND button = nullptr;
};

TEST_F(SolveButtonTest, IsARealButtonInTheBottomRightCorner) {
  char text[16] = "";
  GetWindowTextA(button, text, sizeof text);
  EXPECT_STREQ(text, "Solve");
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(button, GWL_STYLE));
  EXPECT_NE(style & WS_TABSTOP, 0u);
  EXPECT_NE(style & WS_VISIBLE, 0u);
  RECT client{}, box{};
  GetClientRect(Hwnd(), &client);
  GetWindowRect(button, &box);
  MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&box), 2);
  EXPECT_GT(box.left, client.right / 2);
  EXPECT_GT(box.top, client.bottom / 2);
  EXPECT_LE(box.right, client.right);
  EXPECT_LE(box.bottom, client.bottom);
  // The window's keyboard focus goes to its one control.
  EXPECT_EQ(GetFocus(), button);
}

TEST_F(SolveButtonTest, AClickOnItTellsTheProcedure) {
  ClickAt(ButtonCentre());
  EXPECT_TRUE(PumpUntil([] { return Clicks() == 1; }));
  // Elsewhere in the window: nothing.
  RECT outer{};
  GetWindowRect(Hwnd(), &outer);
  ClickAt({outer.left + 30, outer.top + 60});
  PumpBriefly();
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(SolveButtonTest, SpaceOrEnterPressItWhenItHasTheFocus) {
  SetFocus(button);
  for (const WORD key : {VK_SPACE, VK_RETURN}) {
    SendKey(key, true);
    SendKey(key, false);
    PumpBriefly();
  }
  SendKey('A', true);
  SendKey('A', false);
  EXPECT_TRUE(PumpUntil([] { return Clicks() == 2; }));
  PumpBriefly();
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(SolverWindowTest, ARequestReachesTheWindowOfTheClass) {
  EXPECT_FALSE(desktop::PostSolveRequest("NoSuchProgram"));
  ASSERT_TRUE(desktop::PostSolveRequest(win32test::kSolverClass));
  EXPECT_TRUE(PumpUntil([] { return CallsOf(Message::SolveRequested) == 1; }));
  EXPECT_EQ(SolverCalls()[0].window, window);
}

}  // namespace
