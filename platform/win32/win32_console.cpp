// Standard output and error of a window program.
#include <cstdio>

#include "platform/win32/win32_desktop.h"
#include "platform/win32/windows_api.h"

namespace win32 {

void UseParentConsole() {
  // Handles the caller gave (a pipe, a file) are kept as they are.
  const bool outputGiven = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
  const bool errorGiven = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
  if ((outputGiven && errorGiven) || !AttachConsole(ATTACH_PARENT_PROCESS))
    return;
  if (!outputGiven) std::freopen("CONOUT$", "w", stdout);
  if (!errorGiven) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace win32
