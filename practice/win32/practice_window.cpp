#include "practice/win32/practice_window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/win32/dib_surface.h"
#include "platform/win32/windows_api.h"
#include "practice/late_answers.h"
#include "practice/model.h"
#include "practice/picture.h"
#include "practice/picture_frame.h"
#include "practice/practice_play.h"

namespace {

constexpr const char* kClassName = "KarventoPractice";

constexpr int kBadPuzzle = 2;  // as for a puzzle file that cannot be shown

// What the windows show lives in a top-down 24-bit DIB section of the
// whole screen, painted with BitBlt; the next picture is rendered beside
// it, and only the part that changed is copied in and repainted. The
// puzzle window shows its area of it (all of it, or a window's client
// area); a puzzle kept in a window has a second window, the desktop around
// it, which covers the screen under it and never changes.
struct Session {
  PracticePlay play;
  LateAnswers late;
  FrameBuffer shown;
  FrameBuffer drawing;
  win32::DibSurface surface;
  HWND window = nullptr;   // the puzzle
  ScreenRect area;         // where its client pixels lie on screen
  HWND desktop = nullptr;  // the desktop around a windowed puzzle, or none
};

Session* session = nullptr;  // the window procedure's way to the session

bool MakeSurface(Session& s, int32_t width, int32_t height) {
  if (!win32::MakeDibSurface(s.surface, width, height)) return false;
  SizeFrame(s.shown, width, height);
  SizeFrame(s.drawing, width, height);
  return true;
}

// Renders the model and repaints what changed; the first call repaints all.
void ShowModel(Session& s, bool everything) {
  RenderPicture(s.play.model, TargetOf(s.drawing));
  const PixelBox box = everything
                           ? PixelBox{0, 0, s.drawing.width, s.drawing.height}
                           : ChangedBox(TargetOf(s.shown), TargetOf(s.drawing));
  std::swap(s.shown, s.drawing);
  if (box.width == 0) return;
  GdiFlush();  // the DIB's memory is written directly below
  for (int32_t y = box.y; y < box.y + box.height; ++y)
    std::memcpy(s.surface.Row(y) + 3 * box.x,
                s.shown.rows[static_cast<size_t>(y)] + 3 * box.x,
                3 * static_cast<size_t>(box.width));
  const RECT rect{box.x - s.area.x, box.y - s.area.y,
                  box.x - s.area.x + box.width, box.y - s.area.y + box.height};
  InvalidateRect(s.window, &rect, FALSE);
  UpdateWindow(s.window);  // painted now, before any report goes out
  if (everything && s.desktop != nullptr) {
    InvalidateRect(s.desktop, nullptr, FALSE);
    UpdateWindow(s.desktop);
  }
}

// The window's client pixels from the screen's picture, whose part at
// (originX, originY) the client's corner shows.
void Paint(const Session& s, HWND window, int32_t originX, int32_t originY) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const RECT& r = paint.rcPaint;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, s.surface.dc,
         originX + r.left, originY + r.top, SRCCOPY);
  EndPaint(window, &paint);
}

// Blocks until a message comes or the next late answer is due.
void WaitForMessageOrAnswer(const Session& s) {
  const int64_t dueIn = NextAnswerIn(s.late, SteadyMicroseconds());
  if (dueIn < 0) {
    WaitMessage();
    return;
  }
  const auto ms = static_cast<DWORD>((dueIn + 999) / 1000);
  MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
}

// Client pixels to the model's screen pixels: the model's picture stays
// under the pointer even where the system placed the window.
int32_t PointerX(const Session& s, LPARAM lParam) {
  return s.area.x + static_cast<int16_t>(LOWORD(lParam));
}
int32_t PointerY(const Session& s, LPARAM lParam) {
  return s.area.y + static_cast<int16_t>(HIWORD(lParam));
}

// The desktop around a windowed puzzle only paints itself.
LRESULT DesktopMessage(Session& s, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(s, window, 0, 0);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // a click on it never raises it
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK PracticeWindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  if (session != nullptr && window == session->desktop)
    return DesktopMessage(*session, window, message, wParam, lParam);
  if (session == nullptr || window != session->window)
    return DefWindowProcA(window, message, wParam, lParam);
  Session& s = *session;
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window);  // the release reaches us wherever it happens
      AnswerOrDelay(s.play, s.late, PointerKind::Press, PointerX(s, lParam),
                    PointerY(s, lParam));
      return 0;
    case WM_MOUSEMOVE:  // with the button up too: a hover style
      AnswerOrDelay(s.play, s.late, PointerKind::Move, PointerX(s, lParam),
                    PointerY(s, lParam));
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      AnswerOrDelay(s.play, s.late, PointerKind::Release, PointerX(s, lParam),
                    PointerY(s, lParam));
      return 0;
    case WM_PAINT:
      Paint(s, window, s.area.x, s.area.y);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted by us
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void RegisterPracticeClass() {
  WNDCLASSA record{};
  record.lpfnWndProc = PracticeWindowProc;
  record.hInstance = GetModuleHandleA(nullptr);
  record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  record.lpszClassName = kClassName;
  RegisterClassA(&record);
}

// A plain popup over the whole screen; not always-on-top, so the solver's
// window stays above it. The desktop around a windowed puzzle is never
// activated, so a click on it does not bring it up.
HWND CreateScreenWindow(const char* title, int32_t width, int32_t height,
                        DWORD extendedStyle) {
  return CreateWindowExA(extendedStyle, kClassName, title, WS_POPUP, 0, 0,
                         width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// An ordinary window (caption, border, close box; not resizable) whose
// client area lies at the rectangle. Owned by the desktop window, so it
// always stays above it.
HWND CreateFramedWindow(const ScreenRect& client, HWND owner) {
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{client.x, client.y, client.x + client.width,
             client.y + client.height};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  return CreateWindowExA(0, kClassName, "karvento-practice", kStyle, outer.left,
                         outer.top, outer.right - outer.left,
                         outer.bottom - outer.top, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void ShowAndReport(Session& s, bool everything) {
  ShowThenReport(
      s.play, everything, [&](bool all) { ShowModel(s, all); },
      [&](const std::string* latest) {
        if (latest != nullptr) SetWindowTextA(s.window, latest->c_str());
      });
}

}  // namespace

int RunPracticeWindow(const Puzzle& puzzle) {
  const PracticeSettings settings =
      StyledSettings(puzzle.style, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN));
  Session s;
  s.play.model = MakePracticeModel(puzzle, settings);
  const std::string problem = LayoutProblem(s.play.model);
  if (!problem.empty()) {
    std::fprintf(stderr, "karvento-practice: %s\n", problem.c_str());
    return kBadPuzzle;
  }
  RegisterPracticeClass();
  s.late = LateAnswersFor(puzzle.style.answerMs);
  const bool windowed = s.play.model.layout.windowed;
  s.area = s.play.model.layout.area;
  if (windowed) {
    // The desktop first, at the bottom; the puzzle an ordinary window.
    s.desktop =
        CreateScreenWindow("karvento-practice desktop", settings.screenWidth,
                           settings.screenHeight, WS_EX_NOACTIVATE);
    s.window = CreateFramedWindow(s.area, s.desktop);
  } else {
    s.window = CreateScreenWindow("karvento-practice", settings.screenWidth,
                                  settings.screenHeight, 0);
  }
  if (s.window == nullptr || (windowed && s.desktop == nullptr) ||
      !MakeSurface(s, settings.screenWidth, settings.screenHeight)) {
    std::fprintf(stderr, "karvento-practice: cannot make the window\n");
    win32::FreeDibSurface(s.surface);
    return 1;
  }
  session = &s;
  if (s.desktop != nullptr) {
    ShowWindow(s.desktop, SW_SHOWNOACTIVATE);
    SetWindowPos(s.desktop, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ShowWindow(s.window, SW_SHOWNOACTIVATE);
  QueueStatus(s.play);
  ShowAndReport(s, true);

  MSG message{};
  bool quit = false;
  while (!quit) {
    WaitForMessageOrAnswer(s);
    // Take everything already queued before drawing: a fast drag sends many
    // moves, and only the latest position needs a picture.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    AnswerDueEvents(s.play, s.late);
    if (!quit) ShowAndReport(s, false);
  }
  session = nullptr;
  win32::FreeDibSurface(s.surface);
  return 0;
}
