// The Solve button on Windows: a real BUTTON control, child of the window,
// in the system's message font, kept in the bottom right corner of the
// window's inside. The system draws it, moves the keyboard focus to it and
// presses it on Space; the message loop adds Enter (IsDialogMessage).
#pragma once

#include "platform/win32/windows_api.h"

namespace win32 {

// Its control identifier: IDOK, which is also what Enter sends a window
// that is not a dialog.
constexpr int kSolveButtonId = IDOK;

// The window's Solve button, or nullptr.
HWND SolveButtonOf(HWND window);
void AddButton(HWND window, const char* label);
// Answers WM_SIZE: the button back in its corner.
void PlaceButton(HWND window);
// Where the window's report must end, in client pixels: above the button,
// or the client area's bottom without one.
int ReportBottom(HWND window);

}  // namespace win32
