// karvento-practice: the practice puzzle on the X11 desktop.
#include <cstdio>
#include <cstdlib>

#include "practice/command_line.h"
#include "practice/x11/practice_window.h"
#include "practice/x11/xlib.h"

namespace {

constexpr int kNoDisplay = 1;

int ShowOnDisplay(const Puzzle& puzzle) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    const bool named = name != nullptr && *name != '\0';
    std::fprintf(stderr,
                 "karvento-practice: cannot open the X display %s%s%s\n",
                 named ? "\"" : "", named ? name : "(DISPLAY is not set)",
                 named ? "\"" : "");
    return kNoDisplay;
  }
  const int code = RunPracticeWindow(display, puzzle);
  XCloseDisplay(display);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  return RunPracticeCommand(argc, argv, ShowOnDisplay);
}
