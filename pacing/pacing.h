// Paced pauses of 2 ms timer periods, and the paced straight-line glide of
// the pointer on which every synthesised drag rests.
#pragma once

#include <cstdint>

#include "pacing/rounding.h"
#include "platform/desktop.h"

// Auto-reset event that each timer tick signals; created at start-up.
extern desktop::Handle timerEvent;
// The one-shot timer of the wait period in progress; 0 between periods.
extern desktop::Handle timerId;

constexpr uint32_t tickPeriodMs = 2;
// About two seconds of periods: how long a run waits for the user to let go
// of Ctrl and Alt before its first press.
constexpr int32_t modifierReleaseBoundTicks = 1000;

// Returns after n + 1 periods of 2 ms; at once for negative n.
void WaitTicks(int32_t n);
// The timer callback: signals timerEvent, nothing else.
void TimerTick();
// Moves the pointer to (x, y) in `steps` equal steps, each after
// WaitTicks(2); buttons are left as they are. Fewer than 1 step jumps.
void GlideCursor(int32_t x, int32_t y, int32_t steps);
// Waits, polling, until neither Ctrl nor Alt is held, for at most about
// maxTicks periods. True when they were released in time.
bool WaitForModifiersReleased(int32_t maxTicks);
