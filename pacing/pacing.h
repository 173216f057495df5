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
// How long a period waits for its tick before the timer counts as stuck.
constexpr uint32_t tickWaitBoundMs = 5 * tickPeriodMs;
// About two seconds of periods: how long a run waits for the user to let go
// of Ctrl and Alt before its first press.
constexpr int32_t modifierReleaseBoundTicks = 1000;

// Returns after n + 1 periods of 2 ms; at once for negative n. Each period
// starts with CheckRunGoesOn (it may throw RunStopped). A timer that cannot
// start gives a sleep of one period instead; one whose tick does not come
// within tickWaitBoundMs makes every later period a sleep until
// ResumeTimerPacing.
void WaitTicks(int32_t n);
// Trusts the timer again: called at the start of each run.
void ResumeTimerPacing();
// The timer callback: signals timerEvent, nothing else.
void TimerTick();
// The pause before each step of a glide.
constexpr int32_t kGlideStepTicks = 2;
// Moves the pointer to (x, y) in `steps` equal steps, each after
// WaitTicks(stepTicks), through MoveCursor; buttons are left as they are.
// Fewer than 1 step jumps.
void GlideCursor(int32_t x, int32_t y, int32_t steps,
                 int32_t stepTicks = kGlideStepTicks);
// Waits, polling, until neither Ctrl nor Alt is held, for at most about
// maxTicks periods. True when they were released in time.
bool WaitForModifiersReleased(int32_t maxTicks);
