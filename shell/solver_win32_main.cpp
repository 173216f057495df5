// karvento-solver on a Windows desktop.
#include <cstdio>

#include "platform/win32/win32_desktop.h"
#include "shell/program_shell.h"

int main(int argc, char** argv) {
  // A window program has no console of its own: the usage reaches a console
  // only when the caller gave it one.
  if (!ApplyCommandLine(argc, argv)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  win32::DeclareDpiAware();
  return RunProgram();
}
