#include "actuation/guarded_input.h"

#include <cstdlib>

#include "actuation/run_stop.h"
#include "platform/desktop.h"

namespace {

struct Guard {
  bool active = false;
  bool stopRequested = false;
  bool buttonHeld = false;
  bool cursorPut = false;  // nothing to compare with before the first move
  desktop::Point lastPut{0, 0};
};

Guard guard;

bool CursorMovedByUser() {
  if (!guard.cursorPut) return false;
  const desktop::Point now = desktop::GetCursor();
  return std::abs(now.x - guard.lastPut.x) > kUserMoveTolerance ||
         std::abs(now.y - guard.lastPut.y) > kUserMoveTolerance;
}

}  // namespace

GuardedRun::GuardedRun() { guard = Guard{.active = true}; }

GuardedRun::~GuardedRun() {
  if (guard.buttonHeld) desktop::ReleaseLeft();
  guard = Guard{};
}

void CheckRunGoesOn() {
  if (!guard.active) return;
  if (desktop::IsEscapePressed() || CursorMovedByUser())
    throw RunStopped{RunStop::ByUser};
  desktop::DispatchPendingMessages();
  if (guard.stopRequested) throw RunStopped{RunStop::ByUser};
}

void RequestRunStop() { guard.stopRequested = true; }

bool RunIsGuarded() { return guard.active; }

void MoveCursor(int32_t x, int32_t y) {
  CheckRunGoesOn();
  desktop::SetCursor(x, y);
  guard.cursorPut = true;
  guard.lastPut = {x, y};
}

void PressButton() {
  CheckRunGoesOn();
  desktop::PressLeft();
  guard.buttonHeld = guard.active;
}

void ReleaseButton() {
  CheckRunGoesOn();
  desktop::ReleaseLeft();
  guard.buttonHeld = false;
}
