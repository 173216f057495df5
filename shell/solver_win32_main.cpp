// karvento-solver on a Windows desktop.
#include "platform/win32/win32_desktop.h"
#include "shell/program_shell.h"

int main() {
  win32::DeclareDpiAware();
  return RunProgram();
}
