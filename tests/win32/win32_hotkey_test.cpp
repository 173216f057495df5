// Ctrl+Alt+Numpad 0 as a system-wide hot key: who may hold it, and what a
// press of it brings.
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/win32/win32_desktop.h"
#include "tests/win32/win32_test_support.h"

namespace {

using win32test::AnotherThreadGetsTheHotKey;
using win32test::Colour;
using win32test::ProcedureCall;
using win32test::PumpBriefly;
using win32test::PumpUntil;
using win32test::SendKey;
using win32test::SolverCalls;
using win32test::SolverWindowTest;
using win32test::TestWindow;

constexpr int32_t kHotKeyId = 1;

class HotKeyTest : public SolverWindowTest {
 protected:
  void TearDown() override {
    desktop::UnregisterHotKey(window, kHotKeyId);
    SolverWindowTest::TearDown();
  }
  TestWindow other{700, 10, 20, 20, [](int, int) { return Colour{}; }};
};

TEST_F(HotKeyTest, OneHolderAtATime) {
  const auto otherHandle = reinterpret_cast<desktop::Handle>(other.handle);
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  // Taken: by another window, under another identifier, by another thread.
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(otherHandle, kHotKeyId));
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(otherHandle, 2));
  EXPECT_FALSE(AnotherThreadGetsTheHotKey(kHotKeyId));

  // Given back, anyone may take it.
  desktop::UnregisterHotKey(window, kHotKeyId);
  EXPECT_TRUE(AnotherThreadGetsTheHotKey(kHotKeyId));
  EXPECT_TRUE(desktop::RegisterNumpad0HotKey(otherHandle, kHotKeyId));
  // And then the solver finds it taken.
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  desktop::UnregisterHotKey(otherHandle, kHotKeyId);
  EXPECT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
}

TEST_F(HotKeyTest, UnregisteringAKeyNeverRegisteredIsHarmless) {
  desktop::UnregisterHotKey(window, 9);
  desktop::UnregisterHotKey(window, kHotKeyId);
  EXPECT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
}

void PressHotKey() {
  for (const WORD key : {VK_CONTROL, VK_MENU, VK_NUMPAD0}) SendKey(key, true);
  for (const WORD key : {VK_NUMPAD0, VK_MENU, VK_CONTROL}) SendKey(key, false);
}

TEST_F(HotKeyTest, PressingTheKeysTellsTheProcedure) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  SetForegroundWindow(Hwnd());
  PumpBriefly();
  SolverCalls().clear();
  PressHotKey();
  ASSERT_TRUE(PumpUntil([] { return !SolverCalls().empty(); }));
  PumpBriefly();
  ASSERT_EQ(SolverCalls().size(), 1u);
  EXPECT_EQ(SolverCalls()[0],
            (ProcedureCall{window, desktop::WindowMessage::HotKey, kHotKeyId}));

  // Given back, the keys are only keys again.
  desktop::UnregisterHotKey(window, kHotKeyId);
  SolverCalls().clear();
  PressHotKey();
  PumpBriefly();
  EXPECT_TRUE(SolverCalls().empty());
}

// Registered so that the keyboard's repeats of a held key post nothing.
TEST(HotKeyFlagsTest, CtrlAltAndNoRepeat) {
  EXPECT_EQ(win32::kHotKeyModifiers,
            static_cast<unsigned int>(MOD_ALT | MOD_CONTROL | MOD_NOREPEAT));
}

bool RunsUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A key held down repeats its press: one call, and the next press another.
TEST_F(HotKeyTest, AHeldKeyCountsOnce) {
  if (RunsUnderWine())
    GTEST_SKIP() << "wine posts the repeats of a hot key whatever its flags";
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  SetForegroundWindow(Hwnd());
  PumpBriefly();
  SolverCalls().clear();
  SendKey(VK_CONTROL, true);
  SendKey(VK_MENU, true);
  for (int repeat = 0; repeat < 5; ++repeat) SendKey(VK_NUMPAD0, true);
  for (const WORD key : {VK_NUMPAD0, VK_MENU, VK_CONTROL}) SendKey(key, false);
  ASSERT_TRUE(PumpUntil([] { return !SolverCalls().empty(); }));
  PumpBriefly();
  EXPECT_EQ(SolverCalls().size(), 1u);
  PressHotKey();
  EXPECT_TRUE(PumpUntil([] { return SolverCalls().size() == 2; }));
}

}  // namespace
