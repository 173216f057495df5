#include "vision/scroll_measurement.h"

#include <algorithm>

std::vector<uint64_t> ColumnFingerprints(const ScreenFrame& frame) {
  const size_t width = static_cast<size_t>(std::max(frame.width, 0));
  // One 16-bit polynomial sum per byte of a row (an odd multiplier, so a
  // change in any one row always shows), built row by row: the inner loop
  // runs over contiguous bytes, which the compiler turns into vector code.
  std::vector<uint16_t> sums(3 * width, 0);
  for (int32_t y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.rowTable[static_cast<size_t>(y)];
    for (size_t b = 0; b < sums.size(); ++b)
      sums[b] = static_cast<uint16_t>(sums[b] * 0x9E37u + row[b]);
  }
  // A column's three channel sums, mixed into one fingerprint.
  std::vector<uint64_t> fingerprints(width);
  for (size_t x = 0; x < width; ++x) {
    uint64_t f = uint64_t{sums[3 * x]} << 32 | uint64_t{sums[3 * x + 1]} << 16 |
                 sums[3 * x + 2];
    f ^= f >> 29;
    f *= 0xBF58476D1CE4E5B9u;
    f ^= f >> 32;
    fingerprints[x] = f;
  }
  return fingerprints;
}

namespace {

// Overlapping columns that disagree under shift s, counted no further than
// `limit` + 1.
int32_t Disagreements(const std::vector<uint64_t>& before,
                      const std::vector<uint64_t>& after, size_t s,
                      int32_t limit) {
  int32_t count = 0;
  const size_t overlap = std::min(after.size(), before.size() - s);
  for (size_t x = 0; x < overlap; ++x) {
    if (after[x] != before[x + s] && ++count > limit) break;
  }
  return count;
}

}  // namespace

ScrollMeasurement MeasureScroll(const std::vector<uint64_t>& before,
                                const std::vector<uint64_t>& after,
                                int32_t maxShift, int32_t tolerance) {
  if (before.empty() || after.empty() || maxShift < 0)
    return {false, 0};
  // Keep at least one column of overlap, or every shift would agree.
  const size_t largest =
      std::min<size_t>(static_cast<size_t>(maxShift), before.size() - 1);
  // An unchanged picture needs no search: nothing beats it.
  int32_t best = Disagreements(before, after, 0, tolerance);
  if (best == 0) return {true, 0};
  size_t bestShift = 0;
  for (size_t s = 1; s <= largest; ++s) {
    // Equal counts go to the larger shift, except that 0 keeps a tie.
    const int32_t limit = best - (bestShift == 0 ? 1 : 0);
    const int32_t count = Disagreements(before, after, s, limit);
    if (count < best || (count == best && bestShift != 0)) {
      best = count;
      bestShift = s;
    }
  }
  if (best > tolerance) return {false, 0};
  return {true, static_cast<int32_t>(bestShift)};
}
