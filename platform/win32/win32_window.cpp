// The window class, the main window, the hot key and the message loop.
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/win32/win32_button.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_report.h"
#include "platform/win32/windows_api.h"

static_assert(win32::kHotKeyModifiers ==
              (MOD_ALT | MOD_CONTROL | MOD_NOREPEAT));

namespace {

struct ClassProcedure {
  std::string className;
  desktop::WindowProcedure procedure;
};

// The seam's procedure of each registered class; the one window procedure
// below finds it by the class name of the window a message is for.
std::vector<ClassProcedure> classProcedures;

desktop::WindowProcedure ProcedureOf(HWND window) {
  char name[256] = "";
  if (GetClassNameA(window, name, sizeof name) == 0) return nullptr;
  for (const ClassProcedure& entry : classProcedures)
    if (entry.className == name) return entry.procedure;
  return nullptr;
}

// `karvento-solver --solve` posts it; registered by name, so that every
// process agrees on its number.
UINT SolveRequestMessage() {
  static const UINT message = RegisterWindowMessageA("KarventoSolveRequest");
  return message;
}

// Space, Enter and Tab work on the controls of a window that has some, as
// in a dialog; true when the message was handled so.
bool HandledAsDialogKey(MSG& message) {
  const HWND top = GetAncestor(message.hwnd, GA_ROOT);
  return top != nullptr && win32::SolveButtonOf(top) != nullptr &&
         IsDialogMessageA(top, &message);
}

LRESULT CALLBACK ClassWindowProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  const desktop::WindowProcedure procedure = ProcedureOf(window);
  const auto handle = reinterpret_cast<desktop::Handle>(window);
  if (message == SolveRequestMessage() && message != 0) {
    if (procedure != nullptr)
      procedure(handle, desktop::WindowMessage::SolveRequested, 0);
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == win32::kSolveButtonId &&
          HIWORD(wParam) == BN_CLICKED && procedure != nullptr)
        procedure(handle, desktop::WindowMessage::SolveClicked, 0);
      return 0;
    case WM_SIZE:
      win32::PlaceButton(window);
      break;
    case WM_SETFOCUS:
      // The window's one control takes the keys, as a dialog's would.
      if (const HWND button = win32::SolveButtonOf(window)) {
        SetFocus(button);
        return 0;
      }
      break;
    case WM_HOTKEY:
      // Never passed on to default processing, whatever its identifier.
      if (procedure != nullptr)
        procedure(handle, desktop::WindowMessage::HotKey,
                  static_cast<int32_t>(wParam));
      return 0;
    case WM_PAINT:
      win32::PaintReport(window);
      return 0;
    case WM_DESTROY:
      win32::ForgetReport(window);
      if (procedure == nullptr) break;
      procedure(handle, desktop::WindowMessage::Destroyed, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

HWND WindowOf(desktop::Handle window) { return reinterpret_cast<HWND>(window); }

}  // namespace

namespace desktop {

void RegisterWindowClass(const WindowClass& windowClass) {
  WNDCLASSA record{};
  record.style = 0;
  record.lpfnWndProc = ClassWindowProc;
  record.cbClsExtra = 0;
  record.cbWndExtra = 0;
  record.hInstance = nullptr;
  record.hIcon = LoadIconA(ModuleInstance(), "MAINICON");
  record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour index plus one: COLOR_MENU.
  record.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  record.lpszMenuName = nullptr;
  record.lpszClassName = windowClass.name;
  classProcedures.push_back({windowClass.name, windowClass.procedure});
  RegisterClassA(&record);
}

void UnregisterWindowClass(const char* className) {
  UnregisterClassA(className, ModuleInstance());
  std::erase_if(classProcedures, [&](const ClassProcedure& entry) {
    return entry.className == className;
  });
}

Handle CreateMainWindow(const char* className, const char* title) {
  // WS_SYSMENU | WS_MINIMIZEBOX: a title bar, a close box and a minimize
  // box, but no maximize box and no sizing border. The report is painted
  // round a button, never over it.
  constexpr DWORD kStyle = 0xA0000 | WS_CLIPCHILDREN;
  return reinterpret_cast<Handle>(CreateWindowExA(0, className, title, kStyle,
                                                  0, 0, 0, 0, nullptr, nullptr,
                                                  ModuleInstance(), nullptr));
}

void PlaceWindowOnTop(Handle window, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
  SetWindowPos(WindowOf(window), HWND_TOPMOST, x, y, width, height,
               SWP_SHOWWINDOW);
}

void AddSolveButton(Handle window, const std::string& label) {
  win32::AddButton(WindowOf(window), label.c_str());
}

bool PostSolveRequest(const char* className) {
  const HWND window = FindWindowA(className, nullptr);
  return window != nullptr && SolveRequestMessage() != 0 &&
         PostMessageA(window, SolveRequestMessage(), 0, 0) != FALSE;
}

void SetWindowTitle(Handle window, const std::string& title) {
  SetWindowTextA(WindowOf(window), title.c_str());
}

bool RegisterNumpad0HotKey(Handle window, int32_t id) {
  // Window 0 would take the key for the thread, whose presses no one reads.
  return window != 0 &&
         RegisterHotKey(WindowOf(window), id, win32::kHotKeyModifiers,
                        VK_NUMPAD0) != FALSE;
}

void UnregisterHotKey(Handle window, int32_t id) {
  ::UnregisterHotKey(WindowOf(window), id);
}

bool PumpOneMessage() {
  MSG message{};
  // -1 is an error, not a message: it would come back at once for ever.
  if (GetMessageA(&message, nullptr, 0, 0) <= 0) return false;
  if (HandledAsDialogKey(message)) return true;
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return true;
}

void DispatchPendingMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Taken out by the peek: put back for the message loop to end on.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (HandledAsDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void PostQuit(int32_t exitCode) { PostQuitMessage(exitCode); }

}  // namespace desktop
