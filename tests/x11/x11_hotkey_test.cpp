// Ctrl+Alt+Numpad 0 as a system-wide hot key on a real X server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"
#include "tests/case_names.h"
#include "tests/x11/x11_test_support.h"

namespace {

using x11test::MainWindowTest;
using x11test::ProcedureCalls;

constexpr int32_t kHotKeyId = 1;

int HotKeyCalls(int32_t id) {
  int count = 0;
  for (const auto& call : ProcedureCalls())
    if (call.message == static_cast<int>(desktop::WindowMessage::HotKey) &&
        call.id == id)
      ++count;
  return count;
}

class HotKeyTest : public MainWindowTest {
 protected:
  void TearDown() override {
    desktop::UnregisterHotKey(window, kHotKeyId);
    probe.SetNumLock(false);
  }

  // Presses and releases the keys in order, then lets them go in reverse.
  void Press(const std::vector<unsigned long>& keys) {
    for (unsigned long key : keys) probe.Key(key, true);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
      probe.Key(*key, false);
  }

  // Tries to hold Ctrl+Alt+key on the root window from the probe's own
  // connection, with these extra modifiers; true when the server agrees.
  bool ProbeGrabs(unsigned long keysym, unsigned int extra) {
    const KeyCode code = XKeysymToKeycode(probe.display, keysym);
    const bool refused = probe.RefusedWithBadAccess([&] {
      XGrabKey(probe.display, code, ControlMask | Mod1Mask | extra, probe.root,
               False, GrabModeAsync, GrabModeAsync);
    });
    if (refused) return false;
    grabbed.push_back({code, ControlMask | Mod1Mask | extra});
    return true;
  }
  void ProbeUngrabsAll() {
    for (const auto& [code, modifiers] : grabbed)
      XUngrabKey(probe.display, code, modifiers, probe.root);
    grabbed.clear();
    XSync(probe.display, False);
  }
  std::vector<std::pair<KeyCode, unsigned int>> grabbed;
};

TEST_F(HotKeyTest, GrabIsExclusive) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  // Another program cannot take the key, whatever the lock keys.
  for (unsigned int locks : {0u, unsigned{LockMask}, unsigned{Mod2Mask},
                             unsigned{LockMask | Mod2Mask}}) {
    EXPECT_FALSE(ProbeGrabs(XK_KP_0, locks)) << "locks " << locks;
    EXPECT_FALSE(ProbeGrabs(XK_KP_Insert, locks)) << "locks " << locks;
  }
  // Once released, it can.
  desktop::UnregisterHotKey(window, kHotKeyId);
  XSync(probe.display, False);
  EXPECT_TRUE(ProbeGrabs(XK_KP_0, 0));
  ProbeUngrabsAll();
}

// Another program holding any one state of the key (here: with NumLock on)
// makes the registration fail as a whole, and leaves none of it behind.
TEST_F(HotKeyTest, KeyHeldByAnotherProgramIsRefusedWholly) {
  ASSERT_TRUE(ProbeGrabs(XK_KP_0, Mod2Mask));
  EXPECT_FALSE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  ProbeUngrabsAll();
  EXPECT_TRUE(ProbeGrabs(XK_KP_0, 0));
  EXPECT_TRUE(ProbeGrabs(XK_KP_0, LockMask));
  ProbeUngrabsAll();
  // And with the key free again, the registration succeeds.
  EXPECT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
}

struct PressCase {
  const char* name;
  bool numLock;
  bool capsLock;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class HotKeyPressTest : public HotKeyTest,
                        public ::testing::WithParamInterface<PressCase> {};

TEST_P(HotKeyPressTest, PressCallsTheProcedureWithItsId) {
  const PressCase c = GetParam();
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  probe.SetNumLock(c.numLock);
  ASSERT_EQ(probe.NumLockOn(), c.numLock);
  if (c.capsLock) Press({XK_Caps_Lock});

  Press({XK_Control_L, XK_Alt_L, XK_KP_Insert});
  EXPECT_TRUE(x11test::PumpUntil([] { return HotKeyCalls(kHotKeyId) == 1; }));
  ASSERT_FALSE(ProcedureCalls().empty());
  EXPECT_EQ(ProcedureCalls()[0].window, window);
  // Released keys make no second call.
  x11test::PumpBriefly();
  EXPECT_EQ(HotKeyCalls(kHotKeyId), 1);
  if (c.capsLock) Press({XK_Caps_Lock});
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeyPressTest,
                         ::testing::Values(PressCase{"Plain", false, false},
                                           PressCase{"NumLock", true, false},
                                           PressCase{"CapsLock", false, true},
                                           PressCase{"BothLocks", true, true}),
                         NamedByPrintout{});

TEST_F(HotKeyTest, OtherCombinationsDoNothing) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  Press({XK_Control_L, XK_KP_Insert});
  Press({XK_Alt_L, XK_KP_Insert});
  Press({XK_KP_Insert});
  Press({XK_Control_L, XK_Alt_L, XK_KP_End});  // Numpad 1
  Press({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_KP_Insert});
  x11test::PumpBriefly();
  EXPECT_EQ(HotKeyCalls(kHotKeyId), 0);
}

TEST_F(HotKeyTest, ProcedureGetsTheRegisteredIdAndNothingAfterUnregister) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 7));
  Press({XK_Control_L, XK_Alt_L, XK_KP_Insert});
  EXPECT_TRUE(x11test::PumpUntil([] { return HotKeyCalls(7) == 1; }));
  desktop::UnregisterHotKey(window, 7);
  Press({XK_Control_L, XK_Alt_L, XK_KP_Insert});
  x11test::PumpBriefly();
  EXPECT_EQ(HotKeyCalls(7), 1);
}

// Held past the keyboard's repeat delay (660 ms unless set), the key
// repeats many times: one press all the same.
TEST_F(HotKeyTest, AHeldKeyCountsOnceAndTheNextPressAgain) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  probe.Key(XK_Control_L, true);
  probe.Key(XK_Alt_L, true);
  probe.Key(XK_KP_Insert, true);
  for (int fifth = 0; fifth < 8; ++fifth) x11test::PumpBriefly();
  probe.Key(XK_KP_Insert, false);
  probe.Key(XK_Alt_L, false);
  probe.Key(XK_Control_L, false);
  EXPECT_TRUE(x11test::PumpUntil([] { return HotKeyCalls(kHotKeyId) > 0; }));
  x11test::PumpBriefly();
  EXPECT_EQ(HotKeyCalls(kHotKeyId), 1);
  Press({XK_Control_L, XK_Alt_L, XK_KP_Insert});
  EXPECT_TRUE(x11test::PumpUntil([] { return HotKeyCalls(kHotKeyId) == 2; }));
}

// What a run does between its steps: it handles what has come and goes on,
// never waiting for more.
TEST_F(HotKeyTest, PendingPressesAreDispatchedWithoutWaiting) {
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, kHotKeyId));
  desktop::DispatchPendingMessages();  // nothing queued: returns at once
  Press({XK_Control_L, XK_Alt_L, XK_KP_Insert});
  Press({XK_Control_L, XK_Alt_L, XK_KP_Insert});
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (HotKeyCalls(kHotKeyId) < 2 &&
         std::chrono::steady_clock::now() < deadline) {
    desktop::DispatchPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(HotKeyCalls(kHotKeyId), 2);
  EXPECT_EQ(x11::PendingMessageCount(), 0);
}

}  // namespace
