// Screen copies out of the simulated screen.
#include <cstring>

#include "platform/desktop.h"
#include "platform/screen_copy_plan.h"
#include "platform/sim/sim_state.h"

namespace {

// The application draws only when it said its picture changed, and only
// when someone looks, as a real screen copy would see the latest picture.
void RenderIfChanged(sim::detail::State& state) {
  if (!state.screenChanged) return;
  state.screenChanged = false;
  if (!state.application.render) return;
  const auto render = state.application.render;  // it may replace itself
  render(sim::Screen());
}

}  // namespace

namespace desktop {

bool CopyScreenRect(const PixelTarget& target, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  sim::detail::State& state = sim::detail::Current();
  if (state.screenCopiesRefused) return false;
  RenderIfChanged(state);
  const ScreenCopyPlan plan = PlanScreenCopy(
      target, dstX, dstY, width, height, srcX, srcY,
      {state.origin.x, state.origin.y, state.width, state.height});
  if (!plan.LandsInTarget()) return true;
  BlackenOffScreenPart(target, plan);
  for (int32_t row = 0; row < plan.height; ++row)
    std::memcpy(
        target.rows[plan.atY + row] + 3 * plan.atX,
        state.rows[static_cast<size_t>(plan.screenY - state.origin.y + row)] +
            3 * static_cast<size_t>(plan.screenX - state.origin.x),
        3 * static_cast<size_t>(plan.width));
  return true;
}

}  // namespace desktop
