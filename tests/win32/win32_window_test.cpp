// The window class, the main window and the message loop, as the system
// and other windows see them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/main_icon.h"
#include "tests/win32/win32_test_support.h"

namespace {

using win32test::Colour;
using win32test::kSolverClass;
using win32test::ProcedureCall;
using win32test::PumpBriefly;
using win32test::PumpUntil;
using win32test::SolverCalls;
using win32test::SolverWindowTest;
using win32test::TestWindow;
using win32test::WindowOf;
using Message = desktop::WindowMessage;

std::vector<ProcedureCall> otherCalls;

void RecordOtherCall(desktop::Handle window, Message message, int32_t id) {
  otherCalls.push_back({window, message, id});
}

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

std::string TitleOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST_F(SolverWindowTest, ClassRecordIsTheSolversOwn) {
  WNDCLASSA record{};
  ASSERT_TRUE(GetClassInfoA(Module(), kSolverClass, &record));
  EXPECT_EQ(record.style, 0u);
  EXPECT_EQ(record.cbClsExtra, 0);
  EXPECT_EQ(record.cbWndExtra, 0);
  EXPECT_EQ(record.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(record.hbrBackground), 5u);
  EXPECT_EQ(record.lpszMenuName, nullptr);
  // The test program carries the MAINICON resource as the solver does.
  EXPECT_NE(record.hIcon, nullptr);
  EXPECT_EQ(record.hIcon, LoadIconA(Module(), "MAINICON"));

  // The same as the window reads it.
  char name[64] = "";
  GetClassNameA(Hwnd(), name, sizeof name);
  EXPECT_STREQ(name, kSolverClass);
  EXPECT_EQ(GetClassLongPtrA(Hwnd(), GCL_STYLE), 0);
  EXPECT_EQ(GetClassLongPtrA(Hwnd(), GCL_CBCLSEXTRA), 0);
  EXPECT_EQ(GetClassLongPtrA(Hwnd(), GCL_CBWNDEXTRA), 0);
  EXPECT_EQ(GetClassLongPtrA(Hwnd(), GCLP_HBRBACKGROUND), COLOR_MENU + 1);
  EXPECT_EQ(GetClassLongPtrA(Hwnd(), GCLP_HCURSOR),
            reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
  EXPECT_EQ(GetClassLongPtrA(Hwnd(), GCLP_HICON),
            reinterpret_cast<LONG_PTR>(record.hIcon));
}

// The class icon shows the icon's drawing, each pixel at twice the size
// (it is loaded at the system's icon size, 32 x 32).
TEST_F(SolverWindowTest, ClassIconShowsTheMainIcon) {
  const auto icon =
      reinterpret_cast<HICON>(GetClassLongPtrA(Hwnd(), GCLP_HICON));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bitmap{};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  const int size = bitmap.bmWidth;
  EXPECT_EQ(bitmap.bmHeight, size);
  ASSERT_EQ(size % kMainIconSize, 0);
  const int scale = size / kMainIconSize;

  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof request.bmiHeader;
  request.bmiHeader.biWidth = size;
  request.bmiHeader.biHeight = -size;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(size),
                             pixels.data(), &request, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  ASSERT_EQ(rows, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const IconColour c =
          kMainIconPalette[MainIconIndexAt(x / scale, y / scale)];
      const uint32_t p = pixels[static_cast<size_t>(y) * size + x];
      ASSERT_EQ(p & 0xffffff,
                static_cast<uint32_t>(c.red) << 16 | c.green << 8 | c.blue)
          << x << "," << y;
    }
}

TEST_F(SolverWindowTest, PlacedOnTopWithItsStyleAndTitle) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(Hwnd(), GWL_STYLE));
  EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX),
            DWORD{WS_SYSMENU | WS_MINIMIZEBOX});
  EXPECT_EQ(style & WS_CAPTION, DWORD{WS_CAPTION});  // a title bar
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_POPUP | WS_CHILD), 0u);
  const auto extended =
      static_cast<DWORD>(GetWindowLongPtrA(Hwnd(), GWL_EXSTYLE));
  EXPECT_NE(extended & WS_EX_TOPMOST, 0u);

  RECT outer{};
  ASSERT_TRUE(GetWindowRect(Hwnd(), &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 200);
  EXPECT_EQ(outer.right, 320);
  EXPECT_EQ(outer.bottom, 365);
  EXPECT_TRUE(IsWindowVisible(Hwnd()));
  EXPECT_FALSE(IsIconic(Hwnd()));
  EXPECT_EQ(GetParent(Hwnd()), nullptr);
  EXPECT_EQ(GetMenu(Hwnd()), nullptr);
  EXPECT_EQ(TitleOf(Hwnd()), " Karvento solver");
}

// Ordinary windows raised over it stay below it; another always-on-top
// window raised later goes above it.
TEST_F(SolverWindowTest, StaysAboveOrdinaryWindows) {
  const POINT inside{210, 300};
  TestWindow ordinary(
      150, 250, 300, 200,
      [](int, int) {
        return Colour{9, 9, 9};
      },
      false);
  BringWindowToTop(ordinary.handle);
  PumpBriefly();
  EXPECT_EQ(GetAncestor(WindowFromPoint(inside), GA_ROOT), Hwnd());
  EXPECT_EQ(GetAncestor(WindowFromPoint({400, 400}), GA_ROOT), ordinary.handle);

  TestWindow topmost(150, 250, 300, 200, [](int, int) {
    return Colour{7, 7, 7};
  });
  PumpBriefly();
  EXPECT_EQ(GetAncestor(WindowFromPoint(inside), GA_ROOT), topmost.handle);
}

// Its client area shows the class's background, the menu colour.
TEST_F(SolverWindowTest, ClientAreaShowsTheMenuColour) {
  RECT client{};
  ASSERT_TRUE(GetClientRect(Hwnd(), &client));
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(Hwnd(), &centre);
  const COLORREF menu = GetSysColor(COLOR_MENU);
  const Colour expected{GetRValue(menu), GetGValue(menu), GetBValue(menu)};
  win32test::Frame frame(1, 1);
  const bool shown = PumpUntil([&] {
    desktop::CopyScreenRect(frame.Target(), 0, 0, 1, 1, centre.x, centre.y);
    return frame.At(0, 0) == expected;
  });
  EXPECT_TRUE(shown) << "shows " << frame.At(0, 0) << ", not " << expected;
}

// The margin the report keeps clear inside the client area, in pixels.
constexpr int kReportMargin = 10;

// Client pixels on screen that differ from the menu colour, counted in
// part (client coordinates; an empty part: the whole client area).
int InkedClientPixels(HWND window, RECT part = {}) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  win32test::Frame frame(client.right, client.bottom);
  desktop::CopyScreenRect(frame.Target(), 0, 0, frame.width, frame.height,
                          origin.x, origin.y);
  const COLORREF menu = GetSysColor(COLOR_MENU);
  const Colour background{GetRValue(menu), GetGValue(menu), GetBValue(menu)};
  if (IsRectEmpty(&part)) part = client;
  int inked = 0;
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x)
      inked += !(frame.At(x, y) == background);
  return inked;
}

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// Whatever lay there before the window was first painted would count as
// ink: the report's tests start once its top margin shows the background.
class ReportTest : public SolverWindowTest {
 protected:
  void SetUp() override {
    SolverWindowTest::SetUp();
    RECT topMargin = ClientOf(Hwnd());
    topMargin.bottom = kReportMargin;
    ASSERT_TRUE(
        PumpUntil([&] { return InkedClientPixels(Hwnd(), topMargin) == 0; }));
  }
};

TEST_F(ReportTest, ReportIsPaintedInsideAndGoneWhenEmptied) {
  desktop::SetWindowReport(window,
                           "Solved\nSearch: 0.000408 s\nSteps: 131,996");
  EXPECT_TRUE(PumpUntil([&] { return InkedClientPixels(Hwnd()) > 200; }));
  EXPECT_EQ(TitleOf(Hwnd()), " Karvento solver");  // the title stays
  desktop::SetWindowReport(window, "");
  EXPECT_TRUE(PumpUntil([&] { return InkedClientPixels(Hwnd()) == 0; }));
}

// A run on another thread sets the report; the message loop paints it.
TEST_F(ReportTest, ReportSetFromAnotherThreadIsPaintedByTheLoop) {
  std::thread([&] {
    desktop::SetWindowReport(window, "Searching\u2026\nHands off the mouse");
  }).join();
  EXPECT_TRUE(PumpUntil([&] { return InkedClientPixels(Hwnd()) > 100; }));
}

// The detail wraps into lines that reach the lower half of the window;
// left on one line it would be cut off at the right, and that half blank.
TEST_F(ReportTest, LongReportLinesWrapInsideTheClientArea) {
  desktop::SetWindowReport(
      window,
      "Hot key taken\nAnother program holds Ctrl+Alt+Numpad 0; close it, then "
      "start the solver again");
  RECT lowerHalf = ClientOf(Hwnd());
  lowerHalf.top = lowerHalf.bottom / 2;
  EXPECT_TRUE(
      PumpUntil([&] { return InkedClientPixels(Hwnd(), lowerHalf) > 20; }));
}

// Too many lines for the message font (as on a display scaled far up): the
// fonts shrink until the last line shows too. Only that line is wide enough
// to reach the right half of the window; cut off, it would leave it blank.
TEST_F(ReportTest, ATallReportShrinksUntilItsLastLineShows) {
  std::string report = "H";
  for (int line = 1; line <= 9; ++line) report += "\na";
  report += "\n" + std::string(28, 'm');
  desktop::SetWindowReport(window, report);
  RECT rightHalf = ClientOf(Hwnd());
  rightHalf.left = rightHalf.right / 2;
  EXPECT_TRUE(
      PumpUntil([&] { return InkedClientPixels(Hwnd(), rightHalf) > 20; }));
}

TEST_F(SolverWindowTest, TitleCanBeRewritten) {
  const std::string titles[] = {"solver time=0.00123 4567",
                                " Karvento solver: Ctrl+Alt+Num 0 is taken",
                                "solver time=1,5 42",
                                std::string(300, 'x'),
                                "",
                                " Karvento solver"};
  for (const std::string& title : titles) {
    desktop::SetWindowTitle(window, title);
    EXPECT_EQ(TitleOf(Hwnd()), title);
  }
}

// Posts a hot-key message to window and pumps until some procedure was
// told of it.
void PostHotKey(HWND window, int32_t id,
                const std::vector<ProcedureCall>& calls) {
  const size_t before = calls.size();
  PostMessageA(window, WM_HOTKEY, static_cast<WPARAM>(id),
               MAKELPARAM(MOD_ALT | MOD_CONTROL, VK_NUMPAD0));
  PumpUntil([&] { return calls.size() > before; });
}

TEST_F(SolverWindowTest, HotKeyMessageReachesTheProcedureWithItsId) {
  for (const int32_t id : {1, 7, 1}) {
    SolverCalls().clear();
    PostHotKey(Hwnd(), id, SolverCalls());
    ASSERT_EQ(SolverCalls().size(), 1u) << "id " << id;
    EXPECT_EQ(SolverCalls()[0], (ProcedureCall{window, Message::HotKey, id}));
  }
}

TEST_F(SolverWindowTest, DestroyingTheWindowTellsTheProcedureOnce) {
  ASSERT_TRUE(DestroyWindow(Hwnd()));
  PumpBriefly();
  ASSERT_EQ(SolverCalls().size(), 1u);
  EXPECT_EQ(SolverCalls()[0], (ProcedureCall{window, Message::Destroyed, 0}));
}

// The close box, as the user clicks it: default handling destroys the
// window, and the procedure hears of it once.
TEST_F(SolverWindowTest, CloseBoxDestroysTheWindow) {
  PostMessageA(Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(PumpUntil([] { return !SolverCalls().empty(); }));
  PumpBriefly();
  EXPECT_FALSE(IsWindow(Hwnd()));
  ASSERT_EQ(SolverCalls().size(), 1u);
  EXPECT_EQ(SolverCalls()[0], (ProcedureCall{window, Message::Destroyed, 0}));
  // The title of a window that is gone can still be set, harmlessly.
  desktop::SetWindowTitle(window, "late");
}

TEST_F(SolverWindowTest, PostQuitEndsThePumping) {
  PostMessageA(Hwnd(), WM_HOTKEY, 1, 0);
  desktop::PostQuit(0);
  // Pumps only while something is queued, so that a quit that never comes
  // fails the test instead of blocking it.
  bool ended = false;
  MSG message{};
  while (!ended && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
    ended = !desktop::PumpOneMessage();
  EXPECT_TRUE(ended);
  // What was queued before the quit was still handled.
  ASSERT_EQ(SolverCalls().size(), 1u);
  EXPECT_EQ(SolverCalls()[0], (ProcedureCall{window, Message::HotKey, 1}));
}

// Windows of two classes of the seam, and one of another program's sort:
// each message goes to the procedure of its own window's class only.
TEST_F(SolverWindowTest, MessagesGoToTheProcedureOfTheirWindowsClass) {
  otherCalls.clear();
  desktop::RegisterWindowClass({"KarventoOther", RecordOtherCall});
  const desktop::Handle other =
      desktop::CreateMainWindow("KarventoOther", "other");
  ASSERT_NE(other, 0u);
  TestWindow foreign(600, 600, 10, 10, [](int, int) { return Colour{}; });

  PostHotKey(WindowOf(other), 3, otherCalls);
  PostHotKey(Hwnd(), 4, SolverCalls());
  PostMessageA(foreign.handle, WM_HOTKEY, 5, 0);
  PumpBriefly();
  ASSERT_EQ(otherCalls.size(), 1u);
  EXPECT_EQ(otherCalls[0], (ProcedureCall{other, Message::HotKey, 3}));
  ASSERT_EQ(SolverCalls().size(), 1u);
  EXPECT_EQ(SolverCalls()[0], (ProcedureCall{window, Message::HotKey, 4}));

  DestroyWindow(WindowOf(other));
  DestroyWindow(foreign.handle);
  PumpBriefly();
  ASSERT_EQ(otherCalls.size(), 2u);
  EXPECT_EQ(otherCalls[1], (ProcedureCall{other, Message::Destroyed, 0}));
  EXPECT_EQ(SolverCalls().size(), 1u);
  desktop::UnregisterWindowClass("KarventoOther");
}

// Unregistering takes the class away; registered anew, its windows answer
// to the new procedure only.
TEST_F(SolverWindowTest, UnregisteredClassCanBeRegisteredAnew) {
  DestroyWindow(Hwnd());
  desktop::UnregisterWindowClass(kSolverClass);
  WNDCLASSA record{};
  EXPECT_FALSE(GetClassInfoA(Module(), kSolverClass, &record));

  otherCalls.clear();
  SolverCalls().clear();
  desktop::RegisterWindowClass({kSolverClass, RecordOtherCall});
  EXPECT_TRUE(GetClassInfoA(Module(), kSolverClass, &record));
  window = desktop::CreateMainWindow(kSolverClass, " Karvento solver");
  ASSERT_NE(window, 0u);
  PostHotKey(Hwnd(), 1, otherCalls);
  ASSERT_EQ(otherCalls.size(), 1u);
  EXPECT_EQ(otherCalls[0], (ProcedureCall{window, Message::HotKey, 1}));
  EXPECT_TRUE(SolverCalls().empty());
}

int destroyedCalls = 0;

// The program's own answer to the window's end: give back the hot key and
// the class, end the loop.
void QuittingProcedure(desktop::Handle window, Message message, int32_t) {
  if (message != Message::Destroyed) return;
  ++destroyedCalls;
  desktop::UnregisterHotKey(window, 1);
  desktop::UnregisterWindowClass(kSolverClass);
  desktop::PostQuit(3);
}

// The whole life of the window as the program lives it: placed, hot key
// registered, closed by its close box while the loop waits, the hot key
// given back, the loop ended.
TEST(QuitTest, ClosingTheWindowEndsTheLoopAndFreesTheHotKey) {
  desktop::RegisterWindowClass({kSolverClass, QuittingProcedure});
  const desktop::Handle window =
      desktop::CreateMainWindow(kSolverClass, " Karvento solver");
  ASSERT_NE(window, 0u);
  desktop::PlaceWindowOnTop(window, 100, 200, 220, 165);
  ASSERT_TRUE(desktop::RegisterNumpad0HotKey(window, 1));

  const DWORD loopThread = GetCurrentThreadId();
  std::atomic<bool> loopEnded{false};
  std::thread closer([&] {
    Sleep(50);
    PostMessageA(WindowOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Should the loop never end, end it from here so the test fails
    // instead of hanging.
    for (int i = 0; i < 1000 && !loopEnded; ++i) Sleep(10);
    if (!loopEnded) PostThreadMessageA(loopThread, WM_QUIT, 0, 0);
  });
  int messages = 0;
  while (desktop::PumpOneMessage()) ++messages;
  loopEnded = true;
  closer.join();

  EXPECT_EQ(destroyedCalls, 1);
  EXPECT_FALSE(IsWindow(WindowOf(window)));
  EXPECT_GT(messages, 0);
  // The hot key is free for other programs again.
  EXPECT_TRUE(win32test::AnotherThreadGetsTheHotKey(1));
  desktop::UnregisterWindowClass(kSolverClass);
}

}  // namespace
