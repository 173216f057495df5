// wayland-click X Y: a left click at desktop pixel (X, Y) through the
// Wayland back end's own virtual pointer, for the end-to-end runs that
// press the solver's Solve button or close box.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop.h"
#include "platform/linux/linux_backend.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: wayland-click X Y\n", stderr);
    return 2;
  }
  std::string reasons;
  if (linux_desktop::ChooseBackend("wayland", reasons) == nullptr) {
    std::fprintf(stderr, "wayland-click: %s", reasons.c_str());
    return 1;
  }
  const int32_t x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  // Arrive, rest, then press and release, as a hand does.
  desktop::SetCursor(x - 5, y);
  desktop::SleepMilliseconds(100);
  desktop::SetCursor(x, y);
  desktop::SleepMilliseconds(100);
  desktop::PressLeft();
  desktop::SleepMilliseconds(100);
  desktop::ReleaseLeft();
  desktop::SleepMilliseconds(200);
  return 0;
}
