#include "pacing/pacing.h"

desktop::Handle timerEvent = 0;
desktop::Handle timerId = 0;

namespace {

// Periods between two looks at the modifier keys.
constexpr int32_t kModifierPollPeriods = 10;

void WaitOnePeriod() {
  timerId = desktop::StartOneShotTimer(tickPeriodMs, TimerTick);
  if (timerId == 0) {
    // No tick would ever come: sleep the period instead of waiting forever.
    desktop::SleepMilliseconds(tickPeriodMs);
    return;
  }
  desktop::WaitForEvent(timerEvent);
  desktop::StopTimer(timerId);
  timerId = 0;
}

}  // namespace

void TimerTick() { desktop::SignalEvent(timerEvent); }

void WaitTicks(int32_t n) {
  if (n < 0) return;
  for (int64_t period = 0; period <= n; ++period) WaitOnePeriod();
}

void GlideCursor(int32_t x, int32_t y, int32_t steps) {
  if (steps < 1) {
    desktop::SetCursor(x, y);
    return;
  }
  const desktop::Point start = desktop::GetCursor();
  long double cx = start.x;
  long double cy = start.y;
  const long double dx = (x - cx) / steps;
  const long double dy = (y - cy) / steps;
  for (int32_t step = 0; step < steps; ++step) {
    WaitTicks(2);
    cx += dx;
    cy += dy;
    desktop::SetCursor(RoundHalfUp(cx), RoundHalfUp(cy));
  }
}

bool WaitForModifiersReleased(int32_t maxTicks) {
  for (int64_t waited = 0;; waited += kModifierPollPeriods) {
    if (!desktop::IsCtrlOrAltHeld()) return true;
    if (waited >= maxTicks) return false;
    WaitTicks(kModifierPollPeriods - 1);
  }
}
