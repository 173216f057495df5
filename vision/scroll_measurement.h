// How far the tray content moved between two pictures of its strip, found
// from the pictures alone: a tray clamped at its end moves less than the
// drag, by any amount.
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"

// One fingerprint per column of the frame, over all its rows: equal columns
// give equal fingerprints, and columns that differ anywhere almost surely
// do not. One pass over the pixels, row by row.
std::vector<uint64_t> ColumnFingerprints(const ScreenFrame& frame);

struct ScrollMeasurement {
  bool consistent;  // some shift explains the second picture
  int32_t shift;    // columns the content moved to the left, 0..maxShift
};

// The leftward shift s in 0..maxShift under which the columns after[x] and
// before[x + s] agree on the most of their overlap; consistent when at most
// `tolerance` overlapping columns disagree there (a blinking mark, say).
// Between equally good shifts, 0 wins (the picture did not change), and
// otherwise the largest: where the overlap alone cannot tell (a flat
// background), the tray most likely followed the whole drag. A move to the
// right or further than maxShift is inconsistent.
ScrollMeasurement MeasureScroll(const std::vector<uint64_t>& before,
                                const std::vector<uint64_t>& after,
                                int32_t maxShift, int32_t tolerance);
