#include "platform/win32/win32_report.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/desktop.h"
#include "platform/win32/win32_button.h"

namespace {

constexpr int kMargin = 10;  // pixels around the text
// The headline is half as large again as the message font, and bold.
constexpr int kHeadlineScaleNum = 3, kHeadlineScaleDen = 2;
// A display scaled far up makes the fonts too large for the fixed window:
// they shrink by steps of a sixth until the report fits.
constexpr int kShrinkNum = 5, kShrinkDen = 6, kMaxShrinks = 6;

std::mutex reportLock;  // the texts: set from any thread, painted by one
std::map<HWND, std::wstring> reports;

std::wstring Widened(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), size);
  return wide;
}

struct ReportFonts {
  HFONT headline = nullptr;
  HFONT detail = nullptr;
  ~ReportFonts() {
    if (headline != nullptr) DeleteObject(headline);
    if (detail != nullptr) DeleteObject(detail);
  }
};

// The message font scaled by num / den (sizes are negative: character
// heights), the headline larger and bold.
void MakeFonts(ReportFonts& fonts, int num, int den) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW detail{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics,
                            0))
    detail = metrics.lfMessageFont;
  else
    detail.lfHeight = -12;  // 9 points at 96 DPI
  detail.lfHeight = MulDiv(detail.lfHeight, num, den);
  LOGFONTW headline = detail;
  headline.lfHeight =
      MulDiv(detail.lfHeight, kHeadlineScaleNum, kHeadlineScaleDen);
  headline.lfWeight = FW_BOLD;
  fonts.detail = CreateFontIndirectW(&detail);
  fonts.headline = CreateFontIndirectW(&headline);
}

// Draws (or, with DT_CALCRECT in format, only measures) text in box with
// font; returns the height it takes.
int DrawPart(HDC dc, HFONT font, std::wstring text, RECT box, UINT format) {
  if (text.empty()) return 0;
  SelectObject(dc, font);
  return DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box,
                   format | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
}

// The headline, a gap of half a detail line, then the details; returns the
// height taken.
int Lay(HDC dc, const ReportFonts& fonts, const std::wstring& text, RECT box,
        UINT format) {
  const size_t split = text.find(L'\n');
  const std::wstring headline = text.substr(0, split);
  const std::wstring details =
      split == std::wstring::npos ? std::wstring() : text.substr(split + 1);
  const int top = box.top;
  box.top += DrawPart(dc, fonts.headline, headline, box, format);
  if (!details.empty()) {
    TEXTMETRICW metrics{};
    SelectObject(dc, fonts.detail);
    GetTextMetricsW(dc, &metrics);
    box.top += metrics.tmHeight / 2;
    box.top += DrawPart(dc, fonts.detail, details, box, format);
  }
  return box.top - top;
}

void PaintText(HWND window, HDC dc, const std::wstring& text) {
  RECT box{};
  GetClientRect(window, &box);
  box.bottom = win32::ReportBottom(window) + kMargin;  // the button lies below
  InflateRect(&box, -kMargin, -kMargin);
  const int room = box.bottom - box.top;
  int num = 1, den = 1;
  for (int shrinks = 0;; ++shrinks) {
    ReportFonts fonts;
    MakeFonts(fonts, num, den);
    const HGDIOBJ previous = SelectObject(dc, fonts.detail);
    const bool fits = Lay(dc, fonts, text, box, DT_CALCRECT) <= room;
    if (fits || shrinks == kMaxShrinks) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
      Lay(dc, fonts, text, box, 0);
      SelectObject(dc, previous);
      return;
    }
    SelectObject(dc, previous);
    num *= kShrinkNum;
    den *= kShrinkDen;
  }
}

}  // namespace

namespace win32 {

void PaintReport(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  std::wstring text;
  {
    const std::lock_guard<std::mutex> hold(reportLock);
    const auto found = reports.find(window);
    if (found != reports.end()) text = found->second;
  }
  if (dc != nullptr && !text.empty()) PaintText(window, dc, text);
  EndPaint(window, &paint);
}

void ForgetReport(HWND window) {
  const std::lock_guard<std::mutex> hold(reportLock);
  reports.erase(window);
}

}  // namespace win32

namespace desktop {

// From the window's own thread it paints at once, so a run that holds that
// thread still shows its progress; from another thread the message loop
// paints it.
void SetWindowReport(Handle window, const std::string& text) {
  const auto hwnd = reinterpret_cast<HWND>(window);
  if (!IsWindow(hwnd)) return;
  {
    const std::lock_guard<std::mutex> hold(reportLock);
    reports[hwnd] = Widened(text);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
    UpdateWindow(hwnd);
}

}  // namespace desktop
