// Screen copies out of the simulated screen.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/desktop.h"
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

// One target row: the part that falls on the screen is copied, the rest of
// [tx0, tx1) turns black.
void CopyRow(const sim::detail::State& state, uint8_t* row, int64_t tx0,
             int64_t tx1, int64_t sxOffset, int64_t sy) {
  int64_t from = tx1;  // [from, to) comes from the screen, the rest is black
  int64_t to = tx1;
  if (sy >= 0 && sy < state.height) {
    from = std::clamp(-sxOffset, tx0, tx1);
    to = std::clamp(int64_t{state.width} - sxOffset, from, tx1);
  }
  std::memset(row + 3 * tx0, 0, static_cast<size_t>(3 * (from - tx0)));
  if (to > from)
    std::memcpy(row + 3 * from,
                state.rows[static_cast<size_t>(sy)] + 3 * (from + sxOffset),
                static_cast<size_t>(3 * (to - from)));
  std::memset(row + 3 * to, 0, static_cast<size_t>(3 * (tx1 - to)));
}

}  // namespace

namespace desktop {

bool CopyScreenRect(const PixelTarget& target, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  sim::detail::State& state = sim::detail::Current();
  if (state.screenCopiesRefused) return false;
  RenderIfChanged(state);
  // 64-bit bounds: no corner arithmetic can overflow.
  const int64_t tx0 = std::max<int64_t>(dstX, 0);
  const int64_t ty0 = std::max<int64_t>(dstY, 0);
  const int64_t tx1 = std::min<int64_t>(int64_t{dstX} + width, target.width);
  const int64_t ty1 = std::min<int64_t>(int64_t{dstY} + height, target.height);
  if (tx1 <= tx0 || ty1 <= ty0) return true;
  const int64_t sxOffset = int64_t{srcX} - dstX;
  const int64_t syOffset = int64_t{srcY} - dstY;
  for (int64_t ty = ty0; ty < ty1; ++ty)
    CopyRow(state, target.rows[ty], tx0, tx1, sxOffset, ty + syOffset);
  return true;
}

}  // namespace desktop
