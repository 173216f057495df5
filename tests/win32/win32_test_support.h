// Helpers for the Win32 back-end tests: windows of the test's own that show
// known pixels and record the mouse messages they get, frames to copy the
// screen into, what the seam's window procedures were told, and pumping the
// back end's messages without ever blocking.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/win32/windows_api.h"
#include "tests/screen_copy_checks.h"

namespace win32test {

constexpr auto kPatience = std::chrono::seconds(3);

using screencheck::Colour;
using screencheck::Frame;
using screencheck::kUntouched;

// Sends one key, down or up, as the keyboard would.
inline void SendKey(WORD virtualKey, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, 0));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  if (virtualKey == VK_RCONTROL || virtualKey == VK_RMENU)
    input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  SendInput(1, &input, sizeof input);
}

// Hands every queued message to the seam's PumpOneMessage, never calling it
// with an empty queue (it would wait there for ever), until done() holds or
// the patience runs out; true when done() held. Not for a queue that may
// hold the quit message: it would be taken here.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds patience = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MSG message{};
    if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
      desktop::PumpOneMessage();
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

// Handles whatever arrives within a fifth of a second.
inline void PumpBriefly() {
  PumpUntil([] { return false; }, std::chrono::milliseconds(200));
}

// A mouse message as a window of the test received it.
struct MouseMessage {
  UINT message;
  int x, y;  // client coordinates
  WPARAM keys;
};

// A borderless window of the test's own that shows colourAt(x, y) at its
// client pixel (x, y) and records the mouse messages it gets. Shown and on
// top of every other window when made.
class TestWindow {
 public:
  using Painter = std::function<Colour(int x, int y)>;
  TestWindow(int x, int y, int width, int height, const Painter& colourAt,
             bool topmost = true);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // Waits until the screen shows the window's own pixels at its corners
  // and centre: painting reaches the screen some time after WM_PAINT.
  bool WaitUntilOnScreen();

  HWND handle = nullptr;
  int left, top, width, height;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  std::vector<MouseMessage> mouse;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
  Colour ColourAt(int x, int y) const {
    const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
            static_cast<uint8_t>(p)};
  }
};

inline LRESULT CALLBACK TestWindow::Procedure(HWND window, UINT message,
                                              WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self =
      reinterpret_cast<TestWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = self->width;
      info.bmiHeader.biHeight = -self->height;  // top row first
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(self->width),
                        static_cast<DWORD>(self->height), 0, 0, 0,
                        static_cast<UINT>(self->height), self->pixels.data(),
                        &info, DIB_RGB_COLORS);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      self->mouse.push_back({message, static_cast<int16_t>(LOWORD(lParam)),
                             static_cast<int16_t>(HIWORD(lParam)), wParam});
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

inline const char* TestWindowClass() {
  static const char* const name = [] {
    WNDCLASSA record{};
    record.lpfnWndProc = TestWindow::Procedure;
    record.hInstance = GetModuleHandleA(nullptr);
    record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    record.lpszClassName = "KarventoTestWindow";
    RegisterClassA(&record);
    return record.lpszClassName;
  }();
  return name;
}

inline TestWindow::TestWindow(int x, int y, int width, int height,
                              const Painter& colourAt, bool topmost)
    : left(x), top(y), width(width), height(height) {
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const Colour c = colourAt(column, row);
      pixels.push_back(static_cast<uint32_t>(c.red) << 16 | c.green << 8 |
                       c.blue);
    }
  handle = CreateWindowExA(topmost ? WS_EX_TOPMOST : 0, TestWindowClass(), "",
                           WS_POPUP, x, y, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), this);
  ShowWindow(handle, SW_SHOWNOACTIVATE);
  SetWindowPos(handle, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  UpdateWindow(handle);
}

inline TestWindow::~TestWindow() {
  if (IsWindow(handle)) DestroyWindow(handle);
}

inline bool TestWindow::WaitUntilOnScreen() {
  const POINT spots[] = {{0, 0},
                         {width - 1, 0},
                         {0, height - 1},
                         {width - 1, height - 1},
                         {width / 2, height / 2}};
  return PumpUntil([&] {
    HDC screen = GetDC(nullptr);
    bool shown = true;
    for (const POINT& spot : spots) {
      const COLORREF shownColour =
          GetPixel(screen, left + spot.x, top + spot.y);
      const Colour c = ColourAt(spot.x, spot.y);
      shown = shown && shownColour == RGB(c.red, c.green, c.blue);
    }
    ReleaseDC(nullptr, screen);
    return shown;
  });
}

// Tries to register the hot key for a window of a thread of its own, as
// another program would; true when that succeeded (it is then given back).
inline bool AnotherThreadGetsTheHotKey(int32_t id) {
  bool registered = false;
  std::thread([&] {
    const HWND window =
        CreateWindowExA(0, TestWindowClass(), "", WS_POPUP, 0, 0, 1, 1, nullptr,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
    const auto handle = reinterpret_cast<desktop::Handle>(window);
    registered = desktop::RegisterNumpad0HotKey(handle, id);
    if (registered) desktop::UnregisterHotKey(handle, id);
    DestroyWindow(window);
  }).join();
  return registered;
}

// What the seam's window procedures were told, in order.
struct ProcedureCall {
  desktop::Handle window;
  desktop::WindowMessage message;
  int32_t id;
  friend bool operator==(const ProcedureCall&, const ProcedureCall&) = default;
};

inline std::vector<ProcedureCall>& SolverCalls() {
  static std::vector<ProcedureCall> calls;
  return calls;
}

inline void RecordSolverCall(desktop::Handle window,
                             desktop::WindowMessage message, int32_t id) {
  SolverCalls().push_back({window, message, id});
}

inline HWND WindowOf(desktop::Handle window) {
  return reinterpret_cast<HWND>(window);
}

constexpr const char* kSolverClass = "KarventoSolver";

// The solver's window as the program makes it: class "KarventoSolver",
// title " Karvento solver", placed on top at (100, 200), 220 x 165. Gone
// again afterwards, with its class.
class SolverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SolverCalls().clear();
    desktop::RegisterWindowClass({kSolverClass, RecordSolverCall});
    window = desktop::CreateMainWindow(kSolverClass, " Karvento solver");
    ASSERT_NE(window, 0u);
    desktop::PlaceWindowOnTop(window, 100, 200, 220, 165);
  }
  void TearDown() override {
    if (IsWindow(WindowOf(window))) DestroyWindow(WindowOf(window));
    PumpBriefly();
    desktop::UnregisterWindowClass(kSolverClass);
    SolverCalls().clear();
  }
  HWND Hwnd() const { return WindowOf(window); }

  desktop::Handle window = 0;
};

}  // namespace win32test
