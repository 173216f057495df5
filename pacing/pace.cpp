#include "pacing/pace.h"

#include <algorithm>

#include "pacing/pacing.h"
#include "platform/desktop.h"

Pace runPace = Pace::Prescribed;

namespace {
int64_t puzzleLag = 0;  // performance counts

// Performance counts in `ticks` periods.
int64_t CountsOf(int64_t ticks) {
  return ticks * tickPeriodMs * desktop::ReadPerformanceFrequency() / 1000;
}
}  // namespace

void ForgetPuzzleLag() { puzzleLag = 0; }

void NotePuzzleLag(int64_t counts) { puzzleLag = std::max(puzzleLag, counts); }

void WaitOutPuzzleLag(int64_t since) {
  while (desktop::ReadPerformanceCounter() - since < puzzleLag) WaitTicks(0);
}

bool PauseUntilAnsweredAfterLag(int32_t n, const Answered& answered) {
  if (runPace == Pace::Prescribed) return PauseUntilAnswered(n, answered);
  const int64_t countsPerTick = std::max<int64_t>(CountsOf(1), 1);
  const auto lagTicks = static_cast<int32_t>(
      std::min<int64_t>((puzzleLag + countsPerTick - 1) / countsPerTick, n));
  // n + 1 periods in all, as the pause it stands for.
  if (lagTicks > 0) WaitTicks(lagTicks - 1);
  return PauseUntilAnswered(n - lagTicks, answered);
}

bool PauseUntilAnswered(int32_t n, const Answered& answered,
                        int32_t quickBound) {
  if (runPace == Pace::Prescribed) {
    WaitTicks(n);
    return false;
  }
  const int32_t bound = quickBound < 0 ? n : quickBound;
  // Looking takes time of its own (a screen copy): the pause also ends once
  // the prescribed periods' worth of time has passed.
  const int64_t deadline =
      desktop::ReadPerformanceCounter() + CountsOf(int64_t{bound} + 1);
  for (int32_t period = 0; period <= bound; ++period) {
    WaitTicks(0);
    if (answered()) return true;
    if (desktop::ReadPerformanceCounter() >= deadline) return false;
  }
  return false;
}

bool WatchForLateAnswer(int32_t ticks, int32_t lookPause,
                        const Answered& seen) {
  const int64_t deadline = desktop::ReadPerformanceCounter() + CountsOf(ticks);
  for (int32_t look = 0; look < ticks / (lookPause + 1); ++look) {
    WaitTicks(lookPause);
    if (seen()) return true;
    if (desktop::ReadPerformanceCounter() >= deadline) return false;
  }
  return false;
}

void PauseWithoutAnswer(int32_t n) {
  WaitTicks(runPace == Pace::Quick ? std::min(n, kQuickRestTicks) : n);
}

GlidePace GlidePaceFor(int32_t steps) {
  if (runPace == Pace::Prescribed) return {steps, kGlideStepTicks};
  return {std::min(steps, kQuickGlideSteps), kQuickGlideStepTicks};
}
