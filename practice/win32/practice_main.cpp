// karvento-practice.exe: the practice puzzle on a Windows desktop.
#include "platform/win32/win32_desktop.h"
#include "practice/command_line.h"
#include "practice/win32/practice_window.h"

int main(int argc, char** argv) {
  // The solver reads physical pixels; the puzzle draws in the same ones.
  win32::DeclareDpiAware();
  return RunPracticeCommand(argc, argv, RunPracticeWindow);
}
