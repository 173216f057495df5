// The per-user state folder: the user's local application data (what
// %LOCALAPPDATA% names), which does not roam with the profile.
#include <shlobj.h>

#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

namespace desktop {

std::filesystem::path UserStateFolder() {
  PWSTR local = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(
          SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)))
    folder = std::filesystem::path(local) / L"Karvento solver";
  CoTaskMemFree(local);  // owed even when the call fails
  return folder;
}

}  // namespace desktop
