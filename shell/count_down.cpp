#include "shell/count_down.h"

#include "pacing/guarded_input.h"
#include "pacing/pacing.h"
#include "pacing/run_stop.h"
#include "platform/desktop.h"
#include "shell/solve_run.h"

namespace {

constexpr int32_t kTicksPerSecond = 1000 / tickPeriodMs;

void Show(const std::string& title, const std::string& report) {
  desktop::SetWindowTitle(mainWindow, title);
  desktop::SetWindowReport(mainWindow, report);
}

}  // namespace

std::string CountDownTitle(int32_t secondsLeft) {
  return "solver: solving in " + std::to_string(secondsLeft);
}

std::string CountDownReport(int32_t secondsLeft) {
  return "Solving in " + std::to_string(secondsLeft) +
         "\u2026\nHands off the mouse";
}

bool CountDownToRun() {
  ResumeTimerPacing();
  try {
    // The same watch as a run's: the pointer where the click left it, Esc
    // up, the window open.
    const GuardedRun guard;
    CountCursorAsPut();
    for (int32_t left = kCountDownSeconds; left > 0; --left) {
      Show(CountDownTitle(left), CountDownReport(left));
      WaitTicks(kTicksPerSecond - 1);
    }
    return true;
  } catch (const RunStopped&) {
    Show(kCancelledTitle, kCancelledReport);
    return false;
  }
}
