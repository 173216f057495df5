#include "pacing/guarded_input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "pacing/desktop_area.h"
#include "pacing/run_stop.h"
#include "platform/desktop.h"

namespace {

// Some desktops report a move a little late (wine shows the points of a
// glide some steps behind), so the cursor also counts as the run's own on
// any of the last few points the run put it.
constexpr size_t kRecentPoints = 16;

struct Guard {
  bool active = false;
  bool stopRequested = false;
  bool buttonHeld = false;
  std::array<desktop::Point, kRecentPoints> recent{};
  size_t putCount = 0;  // nothing to compare with before the first move
};

Guard guard;

bool Near(desktop::Point a, desktop::Point b) {
  return std::abs(a.x - b.x) <= kUserMoveTolerance &&
         std::abs(a.y - b.y) <= kUserMoveTolerance;
}

bool CursorMovedByUser() {
  if (guard.putCount == 0) return false;
  const desktop::Point now = desktop::GetCursor();
  const size_t known = std::min(guard.putCount, kRecentPoints);
  for (size_t i = 0; i < known; ++i)
    if (Near(now, guard.recent[i])) return false;
  return true;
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

void CountCursorAsPut() {
  guard.recent[guard.putCount++ % kRecentPoints] = desktop::GetCursor();
}

void MoveCursor(int32_t x, int32_t y) {
  CheckRunGoesOn();
  const desktop::Point put = ToDesktop(x, y);
  desktop::SetCursor(put.x, put.y);
  guard.recent[guard.putCount++ % kRecentPoints] = put;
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
