// How far the tray content moved between two pictures of its strip, found
// from the pictures alone: a tray clamped at its end moves less than the
// drag, by any amount; rows that do not move with it (a scroll bar whose
// thumb goes the other way, say) are told apart.
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"

struct ScrollMeasurement {
  bool consistent;  // the tray moved by `shift`, as most of what changed did
  int32_t shift;    // columns the content moved to the left, 0..maxShift
  // Rows that changed and moved by some other shift of their own, in
  // -maxShift..maxShift: decorations, not tray content.
  std::vector<int32_t> rowsMovedOtherwise;
};

// Row by row, the shifts s that explain a row that changed: after[x] and
// before[x + s] disagree in at most `tolerance` overlapping columns (a
// blinking mark, say). The tray's shift is the one in 0..maxShift that
// explains the most changed rows. Between equally good shifts, 0 wins (the
// picture did not change beyond the tolerance), and otherwise the largest:
// where the overlap alone cannot tell (a flat background), the tray most
// likely followed the whole drag. Consistent when some changed row moved by
// it and more rows did than moved otherwise, and every changed row moved
// somehow; a tray that moved to the right or further than maxShift, or a
// picture changing where it stands, is not. The frames are the same size.
ScrollMeasurement MeasureScroll(const ScreenFrame& before,
                                const ScreenFrame& after, int32_t maxShift,
                                int32_t tolerance);

// Whether every row that `after` still shows as in `before` fits `shift`
// too (tolerance as above): a picture drawn part way shows some rows moved
// and the rest as they were, which MeasureScroll alone takes for a move.
bool UnchangedRowsFitShift(const ScreenFrame& before, const ScreenFrame& after,
                           int32_t shift, int32_t tolerance);
