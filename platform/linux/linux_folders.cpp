// The per-user state folder of the XDG base directories: $XDG_STATE_HOME,
// or ~/.local/state when it is unset or not an absolute path.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/desktop.h"

namespace {

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

}  // namespace

namespace desktop {

std::filesystem::path UserStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::filesystem::path base;
  if (state != nullptr && std::filesystem::path(state).is_absolute()) {
    base = state;
  } else {
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    base = home / ".local" / "state";
  }
  return base / "karvento-solver";
}

}  // namespace desktop
