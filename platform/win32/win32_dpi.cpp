// DPI awareness: without it a scaled display hands the program a smaller,
// virtual screen, and its copies and cursor positions miss the real pixels.
#include "platform/win32/win32_desktop.h"
#include "platform/win32/windows_api.h"

namespace win32 {

bool DeclareDpiAware() {
  SetProcessDPIAware();
  return IsProcessDPIAware() != FALSE;
}

}  // namespace win32
