// The cursor, the left button and the user's modifier keys.
#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

namespace {

bool KeyIsDown(int virtualKey) {
  return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

namespace desktop {

Point GetCursor() {
  POINT point{};
  if (!GetCursorPos(&point)) return {0, 0};
  return {point.x, point.y};
}

void SetCursor(int32_t x, int32_t y) { SetCursorPos(x, y); }

void PressLeft() { mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0); }

void ReleaseLeft() { mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0); }

bool IsCtrlOrAltHeld() { return KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU); }

bool IsEscapePressed() { return KeyIsDown(VK_ESCAPE); }

}  // namespace desktop
