// The report inside our windows, painted in WM_PAINT with the system's
// message font (scaled for the display's DPI by the system itself, as the
// process is DPI-aware).
#pragma once

#include "platform/win32/windows_api.h"

namespace win32 {

// Answers WM_PAINT: the window's report on its background.
void PaintReport(HWND window);
void ForgetReport(HWND window);

}  // namespace win32
