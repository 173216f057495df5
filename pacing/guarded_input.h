// The one door through which a solve run sends pointer input, so that the
// user can always take the mouse back. While a run is guarded, before each
// move, press and release (and at every wait period and search poll) the
// window's pending messages are handled and the run is checked: the cursor
// must still lie within kUserMoveTolerance of where the run last put it (or
// of one of the few points before, for desktops that show moves late), Esc
// must be up, and no stop may have been asked for (the window closed).
// Otherwise RunStopped{RunStop::ByUser} is thrown and nothing more is sent;
// the guard's end releases the button if the run held it.
#pragma once

#include <cstdint>

// Pixels the cursor may lie from where the run put it before it counts as
// moved by the user (either axis).
constexpr int32_t kUserMoveTolerance = 4;

// Guards the input of one run for the scope's life; its end (however the
// run ends, thrown out or not) releases the left button if the run holds it.
class GuardedRun {
 public:
  GuardedRun();
  ~GuardedRun();
  GuardedRun(const GuardedRun&) = delete;
  GuardedRun& operator=(const GuardedRun&) = delete;
};

// Input of the run, at frame pixels (pacing/desktop_area.h). Outside a
// guarded run they only send.
void MoveCursor(int32_t x, int32_t y);
void PressButton();
void ReleaseButton();

// The cursor's place now counts as one the run put it at, so that the user
// moving it away stops the guarded run: the count-down before a run that
// has not moved the pointer yet.
void CountCursorAsPut();

// Answers the window and checks the run as above; does nothing outside a
// guarded run. Throws RunStopped.
void CheckRunGoesOn();

// Asks the guarded run to stop at its next check, as if by the user (the
// window procedure calls it when the window is closed during a run).
void RequestRunStop();
