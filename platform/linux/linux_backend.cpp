#include "platform/linux/linux_backend.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace linux_desktop {
namespace {

// Filled by the static registrations, before main; read-only after.
std::vector<const Backend*>& Registered() {
  static std::vector<const Backend*> backends;
  return backends;
}

const Backend* chosen = nullptr;

}  // namespace

Registration::Registration(const Backend& backend) {
  Registered().push_back(&backend);
}

const Backend* FindBackend(std::string_view name) {
  for (const Backend* backend : Registered())
    if (name == backend->name) return backend;
  return nullptr;
}

const Backend* ChooseBackend(std::string_view name, std::string& reasons) {
  std::vector<const Backend*> candidates;
  if (!name.empty()) {
    if (const Backend* named = FindBackend(name))
      candidates.push_back(named);
    else
      reasons += std::string(name) + ": not built into this program\n";
  } else {
    candidates = Registered();
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Backend* a, const Backend* b) {
                       return a->preference < b->preference;
                     });
  }
  for (const Backend* backend : candidates) {
    std::string reason;
    if (backend->open(reason)) {
      UseBackend(*backend);
      return backend;
    }
    reasons += std::string(backend->name) + ": " + reason + "\n";
  }
  return nullptr;
}

void UseBackend(const Backend& backend) { chosen = &backend; }

const Backend* ActiveBackend() {
  return chosen != nullptr ? chosen : FindBackend("x11");
}

std::string_view WaylandDisplay() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name == nullptr ? std::string_view() : std::string_view(name);
}

}  // namespace linux_desktop
