// Where a screen copy lands, shared by the back ends: the part of the
// target that the rectangle covers (blackened first, as the screen ends
// read black), and the part of the screen that really has to be fetched.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/desktop.h"

namespace desktop {

struct ScreenCopyPlan {
  // Target pixels [x0, x1) x [y0, y1); empty when nothing lands.
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The desktop rectangle to fetch (in desktop coordinates), and where its
  // top-left pixel lands in the target; width 0 when the rectangle lies
  // wholly off the desktop.
  int32_t screenX = 0, screenY = 0, width = 0, height = 0;
  int32_t atX = 0, atY = 0;

  bool LandsInTarget() const { return x0 < x1 && y0 < y1; }
  bool FetchesScreen() const { return width > 0 && height > 0; }
};

// 64-bit throughout, so that no sum of coordinates can overflow.
inline ScreenCopyPlan PlanScreenCopy(const PixelTarget& target, int32_t dstX,
                                     int32_t dstY, int32_t width,
                                     int32_t height, int32_t srcX, int32_t srcY,
                                     ScreenRect screen) {
  ScreenCopyPlan plan;
  const int64_t x0 = std::max<int64_t>(dstX, 0);
  const int64_t y0 = std::max<int64_t>(dstY, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{dstX} + width, target.width);
  const int64_t y1 = std::min<int64_t>(int64_t{dstY} + height, target.height);
  if (x0 >= x1 || y0 >= y1 || target.rows == nullptr) return plan;
  plan.x0 = static_cast<int32_t>(x0);
  plan.y0 = static_cast<int32_t>(y0);
  plan.x1 = static_cast<int32_t>(x1);
  plan.y1 = static_cast<int32_t>(y1);
  // Target pixel (x, y) shows screen pixel (x + shiftX, y + shiftY).
  const int64_t shiftX = int64_t{srcX} - dstX;
  const int64_t shiftY = int64_t{srcY} - dstY;
  const int64_t sx0 = std::max<int64_t>(x0 + shiftX, screen.x);
  const int64_t sy0 = std::max<int64_t>(y0 + shiftY, screen.y);
  const int64_t sx1 =
      std::min<int64_t>(x1 + shiftX, int64_t{screen.x} + screen.width);
  const int64_t sy1 =
      std::min<int64_t>(y1 + shiftY, int64_t{screen.y} + screen.height);
  if (sx0 >= sx1 || sy0 >= sy1) return plan;
  plan.screenX = static_cast<int32_t>(sx0);
  plan.screenY = static_cast<int32_t>(sy0);
  plan.width = static_cast<int32_t>(sx1 - sx0);
  plan.height = static_cast<int32_t>(sy1 - sy0);
  plan.atX = static_cast<int32_t>(sx0 - shiftX);
  plan.atY = static_cast<int32_t>(sy0 - shiftY);
  return plan;
}

inline void BlackenLandingPart(const PixelTarget& target,
                               const ScreenCopyPlan& plan) {
  for (int32_t y = plan.y0; y < plan.y1; ++y)
    std::memset(target.rows[y] + 3 * plan.x0, 0,
                3 * static_cast<size_t>(plan.x1 - plan.x0));
}

// The landing part that the fetch leaves unwritten, blackened: for back ends
// that write the fetched pixels straight into the target, so that no pixel
// is written twice.
inline void BlackenOffScreenPart(const PixelTarget& target,
                                 const ScreenCopyPlan& plan) {
  if (!plan.FetchesScreen()) {
    BlackenLandingPart(target, plan);
    return;
  }
  for (int32_t y = plan.y0; y < plan.y1; ++y) {
    const bool fetchedRow = y >= plan.atY && y < plan.atY + plan.height;
    const int32_t fetchedX0 = fetchedRow ? plan.atX : plan.x1;
    const int32_t fetchedX1 = fetchedRow ? plan.atX + plan.width : plan.x1;
    std::memset(target.rows[y] + 3 * plan.x0, 0,
                3 * static_cast<size_t>(fetchedX0 - plan.x0));
    std::memset(target.rows[y] + 3 * fetchedX1, 0,
                3 * static_cast<size_t>(plan.x1 - fetchedX1));
  }
}

}  // namespace desktop
