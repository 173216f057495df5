// karvento-solver on a Windows desktop.
#include "platform/win32/win32_desktop.h"
#include "shell/program_shell.h"

int main(int argc, char** argv) {
  const SolverCommand command = ReadCommandLine(argc, argv);
  // A window program has no console of its own: what it prints reaches the
  // caller's console, or wherever the caller sent it.
  if (command != SolverCommand::OpenWindow) win32::UseParentConsole();
  win32::DeclareDpiAware();
  return RunSolverCommand(command);
}
