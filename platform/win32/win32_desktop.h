// What the Win32 back end offers beyond the desktop seam.
#pragma once

namespace win32 {

// Screen sizes, copies and cursor positions in physical pixels even on a
// scaled display; call before anything else touches the desktop. True when
// the process is DPI-aware afterwards.
bool DeclareDpiAware();

}  // namespace win32
