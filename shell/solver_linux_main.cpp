// karvento-solver on a Linux desktop: the back end is chosen when it starts
// (a Wayland compositor's when one serves the session, X11 otherwise), or
// named with --backend.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/linux_backend.h"
#include "shell/program_shell.h"

namespace {

constexpr const char* kBackendHelp =
    "\n"
    "Desktops:\n"
    "  --backend x11|wayland|gnome  use this desktop connection instead of\n"
    "               the one chosen at start (wayland where the compositor\n"
    "               offers screen copies, a virtual pointer and overlay\n"
    "               surfaces; gnome, through the desktop portal, on other\n"
    "               Wayland desktops; X11 otherwise)\n";

// Takes `--backend NAME` out of the arguments; false when NAME is missing.
bool TakeBackendOption(std::vector<const char*>& arguments,
                       std::string& backend) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (std::string_view(arguments[i]) != "--backend") continue;
    if (i + 1 == arguments.size()) return false;
    backend = arguments[i + 1];
    arguments.erase(arguments.begin() + static_cast<long>(i),
                    arguments.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> arguments(argv, argv + argc);
  std::string backendName;
  const bool wellFormed = TakeBackendOption(arguments, backendName);
  const SolverCommand command =
      ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
  if (command == SolverCommand::PrintHelp) {
    const int status = RunSolverCommand(command);
    std::fputs(kBackendHelp, stdout);
    return status;
  }
  if (!wellFormed) return RunSolverCommand(SolverCommand::BadUsage);
  if (command == SolverCommand::AskForRun && !backendName.empty()) {
    // Only the socket and the named back end's own way are asked.
    const linux_desktop::Backend* named =
        linux_desktop::FindBackend(backendName);
    if (named != nullptr) linux_desktop::UseBackend(*named);
  } else if (command == SolverCommand::OpenWindow) {
    std::string reasons;
    const linux_desktop::Backend* chosen =
        linux_desktop::ChooseBackend(backendName, reasons);
    if (chosen == nullptr) {
      std::fprintf(stderr,
                   "karvento-solver: no desktop to open the window on\n%s",
                   reasons.c_str());
      return 1;
    }
    // On a Wayland session X11 sees only XWayland's windows: say why.
    if (!linux_desktop::WaylandDisplay().empty() && !reasons.empty())
      std::fprintf(stderr, "karvento-solver: %susing %s\n", reasons.c_str(),
                   chosen->name);
  }
  return RunSolverCommand(command);
}
