// karvento-solver on an X11 desktop.
#include <cstdio>

#include "platform/x11/x11_desktop.h"
#include "shell/program_shell.h"

int main(int argc, char** argv) {
  if (!ApplyCommandLine(argc, argv)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!x11::OpenDisplay()) {
    std::fprintf(stderr, "karvento-solver: cannot open the X display\n");
    return 1;
  }
  return RunProgram();
}
