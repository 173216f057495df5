// The whole life of a window as the program lives it: placed, hot key
// registered, closed by its close box, the hot key given back, the loop
// ended. Its own program, as the end of the loop lasts for the process.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"
#include "tests/x11/x11_test_support.h"

namespace {

desktop::Handle mainWindow = 0;
int destroyedCalls = 0;

void MainWindowProc(desktop::Handle window, desktop::WindowMessage message,
                    int32_t) {
  if (message != desktop::WindowMessage::Destroyed) return;
  ++destroyedCalls;
  desktop::UnregisterHotKey(window, 1);
  desktop::UnregisterWindowClass("KarventoSolver");
  desktop::PostQuit(3);
}

TEST(QuitTest, ClosingTheWindowEndsTheLoopAndFreesTheHotKey) {
  ASSERT_TRUE(x11::OpenDisplay());
  x11test::Probe probe;
  ASSERT_NE(probe.display, nullptr);
  desktop::RegisterWindowClass({"KarventoSolver", MainWindowProc});
  mainWindow = desktop::CreateMainWindow("KarventoSolver", " Karvento solver");
  desktop::PlaceWindowOnTop(mainWindow, 100, 200, 220, 165);
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(mainWindow, 1));

  // The user closes the window from another thread's point of view: the
  // window manager's message arrives while the loop waits.
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = mainWindow;
    event.xclient.message_type =
        XInternAtom(probe.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(
        XInternAtom(probe.display, "WM_DELETE_WINDOW", False));
    XSendEvent(probe.display, mainWindow, False, NoEventMask, &event);
    XSync(probe.display, False);
  });
  int messages = 0;
  while (desktop::PumpOneMessage()) ++messages;
  closer.join();

  EXPECT_EQ(destroyedCalls, 1);
  EXPECT_EQ(x11::QuitExitCode(), 3);
  EXPECT_GT(messages, 0);
  // Ended for good: even with messages waiting, nothing more is handled.
  probe.Key(XK_a, true);
  probe.Key(XK_a, false);
  EXPECT_FALSE(desktop::PumpOneMessage());

  // The hot key is free for other programs again.
  const KeyCode code = XKeysymToKeycode(probe.display, XK_KP_0);
  EXPECT_FALSE(probe.RefusedWithBadAccess([&] {
    XGrabKey(probe.display, code, ControlMask | Mod1Mask, probe.root, False,
             GrabModeAsync, GrabModeAsync);
  }));
}

}  // namespace
