// The simulated pointer: every move, press and release is logged with the
// virtual time and handed to the application.
#include "platform/desktop.h"
#include "platform/sim/sim_state.h"

namespace {

void Record(sim::InputRecord::Kind kind) {
  sim::detail::State& state = sim::detail::Current();
  const sim::InputRecord record{kind, state.cursor.x, state.cursor.y,
                                state.nowUs};
  state.inputLog.push_back(record);
  if (state.application.onPointer) {
    const auto onPointer = state.application.onPointer;  // may replace itself
    onPointer(record);
  }
  if (state.userScript) {
    const auto script = state.userScript;  // may replace itself
    script(record);
  }
}

}  // namespace

namespace sim {

void MoveCursorAsUser(int32_t x, int32_t y) {
  sim::detail::Current().cursor = {x, y};
}

}  // namespace sim

namespace desktop {

Point GetCursor() { return sim::detail::Current().cursor; }

// Not clamped to the screen: tests see exactly the position asked for.
void SetCursor(int32_t x, int32_t y) {
  sim::detail::Current().cursor = {x, y};
  Record(sim::InputRecord::Kind::Move);
}

void PressLeft() {
  sim::detail::Current().leftDown = true;
  Record(sim::InputRecord::Kind::Press);
}

void ReleaseLeft() {
  sim::detail::Current().leftDown = false;
  Record(sim::InputRecord::Kind::Release);
}

}  // namespace desktop
