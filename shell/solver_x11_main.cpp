// karvento-solver on an X11 desktop.
#include <cstdio>

#include "platform/x11/x11_desktop.h"
#include "shell/program_shell.h"

int main(int argc, char** argv) {
  const SolverCommand command = ReadCommandLine(argc, argv);
  if (NeedsDesktop(command) && !x11::OpenDisplay()) {
    std::fprintf(stderr, "karvento-solver: cannot open the X display\n");
    return 1;
  }
  return RunSolverCommand(command);
}
