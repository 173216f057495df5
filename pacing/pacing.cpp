#include "pacing/pacing.h"

#include "pacing/desktop_area.h"
#include "pacing/guarded_input.h"

desktop::Handle timerEvent = 0;
desktop::Handle timerId = 0;

namespace {

// Periods between two looks at the modifier keys.
constexpr int32_t kModifierPollPeriods = 10;

bool timerStuck = false;

enum class Tick { Came, NotStarted, TimedOut };

Tick WaitForTick() {
  timerId = desktop::StartOneShotTimer(tickPeriodMs, TimerTick);
  if (timerId == 0) return Tick::NotStarted;
  const bool ticked = desktop::WaitForEvent(timerEvent, tickWaitBoundMs);
  desktop::StopTimer(timerId);
  timerId = 0;
  if (ticked) return Tick::Came;
  timerStuck = true;
  desktop::WaitForEvent(timerEvent, 0);  // a tick that came just too late
  return Tick::TimedOut;
}

void WaitOnePeriod() {
  CheckRunGoesOn();
  // No tick would come: sleep the period instead of waiting for one. A
  // timed-out wait has already lasted longer than a period.
  if (timerStuck || WaitForTick() == Tick::NotStarted)
    desktop::SleepMilliseconds(tickPeriodMs);
}

}  // namespace

void TimerTick() { desktop::SignalEvent(timerEvent); }

void ResumeTimerPacing() { timerStuck = false; }

void WaitTicks(int32_t n) {
  if (n < 0) return;
  for (int64_t period = 0; period <= n; ++period) WaitOnePeriod();
}

void GlideCursor(int32_t x, int32_t y, int32_t steps, int32_t stepTicks) {
  if (steps < 1) {
    MoveCursor(x, y);
    return;
  }
  const desktop::Point start = CursorInFrame();
  long double cx = start.x;
  long double cy = start.y;
  const long double dx = (x - cx) / steps;
  const long double dy = (y - cy) / steps;
  for (int32_t step = 0; step < steps; ++step) {
    WaitTicks(stepTicks);
    cx += dx;
    cy += dy;
    MoveCursor(RoundHalfUp(cx), RoundHalfUp(cy));
  }
}

bool WaitForModifiersReleased(int32_t maxTicks) {
  for (int64_t waited = 0;; waited += kModifierPollPeriods) {
    if (!desktop::IsCtrlOrAltHeld()) return true;
    if (waited >= maxTicks) return false;
    WaitTicks(kModifierPollPeriods - 1);
  }
}
