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

// What the window shows lives in a top-down 24-bit DIB section, painted
// with BitBlt; the next picture is rendered beside it, and only the part
// that changed is copied in and repainted.
struct Session {
  PracticePlay play;
  LateAnswers late;
  FrameBuffer shown;
  FrameBuffer drawing;
  win32::DibSurface surface;
  HWND window = nullptr;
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
  const RECT rect{box.x, box.y, box.x + box.width, box.y + box.height};
  InvalidateRect(s.window, &rect, FALSE);
  UpdateWindow(s.window);  // painted now, before any report goes out
}

void Paint(Session& s) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(s.window, &paint);
  const RECT& r = paint.rcPaint;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, s.surface.dc,
         r.left, r.top, SRCCOPY);
  EndPaint(s.window, &paint);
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

// The window lies at (0, 0), so its client pixels are screen pixels.
int32_t PointerX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int32_t PointerY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

LRESULT CALLBACK PracticeWindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  if (session == nullptr || window != session->window)
    return DefWindowProcA(window, message, wParam, lParam);
  Session& s = *session;
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window);  // the release reaches us wherever it happens
      AnswerOrDelay(s.play, s.late, PointerKind::Press, PointerX(lParam),
                    PointerY(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) != 0)
        AnswerOrDelay(s.play, s.late, PointerKind::Move, PointerX(lParam),
                      PointerY(lParam));
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      AnswerOrDelay(s.play, s.late, PointerKind::Release, PointerX(lParam),
                    PointerY(lParam));
      return 0;
    case WM_PAINT:
      Paint(s);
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

HWND CreatePracticeWindow(int32_t width, int32_t height) {
  WNDCLASSA record{};
  record.lpfnWndProc = PracticeWindowProc;
  record.hInstance = GetModuleHandleA(nullptr);
  record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  record.lpszClassName = kClassName;
  RegisterClassA(&record);
  // A plain popup over the whole screen; not always-on-top, so the
  // solver's window stays above it.
  return CreateWindowExA(0, kClassName, "karvento-practice", WS_POPUP, 0, 0,
                         width, height, nullptr, nullptr,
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
  s.late = LateAnswersFor(puzzle.style.answerMs);
  s.window = CreatePracticeWindow(settings.screenWidth, settings.screenHeight);
  if (s.window == nullptr ||
      !MakeSurface(s, settings.screenWidth, settings.screenHeight)) {
    std::fprintf(stderr, "karvento-practice: cannot make the window\n");
    win32::FreeDibSurface(s.surface);
    return 1;
  }
  session = &s;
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
