#include "platform/win32/win32_button.h"

namespace {

// At 96 dots per inch; scaled with the display, as the font is.
constexpr int kWidth = 76, kHeight = 26, kMargin = 8, kGapAbove = 4;

int Scaled(HWND window, int pixels) {
  HDC dc = GetDC(window);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) ReleaseDC(window, dc);
  return MulDiv(pixels, dpi, 96);
}

// The message font, made once: the buttons keep using it.
HFONT MessageFont() {
  static HFONT font = [] {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics,
                               &metrics, 0))
      return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return CreateFontIndirectA(&metrics.lfMessageFont);
  }();
  return font;
}

}  // namespace

namespace win32 {

HWND SolveButtonOf(HWND window) { return GetDlgItem(window, kSolveButtonId); }

void AddButton(HWND window, const char* label) {
  if (!IsWindow(window) || SolveButtonOf(window) != nullptr) return;
  const HWND button = CreateWindowExA(
      0, "BUTTON", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
      0, 0, 0, 0, window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSolveButtonId)),
      GetModuleHandleA(nullptr), nullptr);
  if (button == nullptr) return;
  SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()),
               FALSE);
  PlaceButton(window);
  // A window that has the focus already passes it on (WM_SETFOCUS does it
  // later).
  if (GetFocus() == window) SetFocus(button);
}

void PlaceButton(HWND window) {
  const HWND button = SolveButtonOf(window);
  if (button == nullptr) return;
  RECT inside{};
  GetClientRect(window, &inside);
  const int width = Scaled(window, kWidth), height = Scaled(window, kHeight),
            margin = Scaled(window, kMargin);
  MoveWindow(button, inside.right - margin - width,
             inside.bottom - margin - height, width, height, TRUE);
}

int ReportBottom(HWND window) {
  RECT inside{};
  GetClientRect(window, &inside);
  const HWND button = SolveButtonOf(window);
  if (button == nullptr) return inside.bottom;
  RECT box{};
  GetWindowRect(button, &box);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
  return box.top - Scaled(window, kGapAbove);
}

}  // namespace win32
