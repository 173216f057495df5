#include "vision/scroll_measurement.h"

#include <algorithm>
#include <cstring>

namespace {

// The frame's pixels as one number each, row after row.
std::vector<uint32_t> PackedPixels(const ScreenFrame& frame) {
  std::vector<uint32_t> packed(static_cast<size_t>(frame.width) *
                               static_cast<size_t>(frame.height));
  uint32_t* out = packed.data();
  for (int32_t y = 0; y < frame.height; ++y) {
    const uint8_t* p = PixelAt(frame, 0, y);
    for (int32_t x = 0; x < frame.width; ++x, p += 3)
      *out++ = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  }
  return packed;
}

// Overlapping columns of one row that disagree under shift s (after[x]
// against before[x + s]), counted no further than `limit` + 1.
int32_t Disagreements(const uint32_t* before, const uint32_t* after,
                      int32_t width, int32_t s, int32_t limit) {
  int32_t count = 0;
  const int32_t first = std::max(0, -s);
  const int32_t end = std::min(width, width - s);
  for (int32_t x = first; x < end; ++x)
    if (after[x] != before[x + s] && ++count > limit) break;
  return count;
}

bool SameRow(const uint32_t* a, const uint32_t* b, int32_t width) {
  return std::memcmp(a, b, sizeof(uint32_t) * static_cast<size_t>(width)) == 0;
}

}  // namespace

ScrollMeasurement MeasureScroll(const ScreenFrame& before,
                                const ScreenFrame& after, int32_t maxShift,
                                int32_t tolerance) {
  ScrollMeasurement result{false, 0, {}};
  const int32_t width = after.width;
  if (width <= 0 || before.width != width || before.height != after.height ||
      maxShift < 0)
    return result;
  // Keep at least one column of overlap, or every shift would agree.
  const int32_t largest = std::min(maxShift, width - 1);
  const std::vector<uint32_t> b = PackedPixels(before);
  const std::vector<uint32_t> a = PackedPixels(after);
  const size_t shifts = 2 * static_cast<size_t>(largest) + 1;
  // explains[row * shifts + largest + s]: row `row` moved by s.
  std::vector<uint8_t> explains;
  std::vector<int32_t> changedRows;
  for (int32_t y = 0; y < after.height; ++y) {
    const uint32_t* rowB = b.data() + static_cast<size_t>(y) * width;
    const uint32_t* rowA = a.data() + static_cast<size_t>(y) * width;
    if (SameRow(rowA, rowB, width)) continue;
    const size_t at = explains.size();
    explains.resize(at + shifts);
    // Rows repeat (flat pieces, a scroll bar): one like the changed row
    // above it in both pictures moved as that one did.
    if (!changedRows.empty() && changedRows.back() == y - 1 &&
        SameRow(rowA, rowA - width, width) &&
        SameRow(rowB, rowB - width, width)) {
      std::copy_n(explains.begin() + static_cast<ptrdiff_t>(at - shifts),
                  shifts, explains.begin() + static_cast<ptrdiff_t>(at));
    } else {
      for (int32_t s = -largest; s <= largest; ++s)
        explains[at + static_cast<size_t>(s + largest)] =
            Disagreements(rowB, rowA, width, s, tolerance) <= tolerance;
    }
    changedRows.push_back(y);
  }
  if (changedRows.empty()) return {true, 0, {}};
  // The shift in 0..largest that explains the most changed rows.
  std::vector<int32_t> weight(static_cast<size_t>(largest) + 1, 0);
  for (size_t row = 0; row < changedRows.size(); ++row)
    for (int32_t s = 0; s <= largest; ++s)
      weight[static_cast<size_t>(s)] +=
          explains[row * shifts + static_cast<size_t>(s + largest)];
  const int32_t most = *std::max_element(weight.begin(), weight.end());
  int32_t shift = 0;
  if (weight[0] < most) {
    shift = largest;
    while (weight[static_cast<size_t>(shift)] < most) --shift;
  }
  const int32_t movedWithTray = weight[static_cast<size_t>(shift)];
  if (movedWithTray == 0) return result;
  for (size_t row = 0; row < changedRows.size(); ++row) {
    const uint8_t* own = explains.data() + row * shifts;
    if (own[static_cast<size_t>(shift + largest)] != 0) continue;
    if (std::find(own, own + shifts, 1) == own + shifts) return result;
    result.rowsMovedOtherwise.push_back(changedRows[row]);
  }
  if (static_cast<int32_t>(result.rowsMovedOtherwise.size()) >= movedWithTray)
    return {false, 0, {}};
  result.consistent = true;
  result.shift = shift;
  return result;
}

bool UnchangedRowsFitShift(const ScreenFrame& before, const ScreenFrame& after,
                           int32_t shift, int32_t tolerance) {
  const int32_t width = after.width;
  if (before.width != width || before.height != after.height) return false;
  const std::vector<uint32_t> b = PackedPixels(before);
  const std::vector<uint32_t> a = PackedPixels(after);
  for (int32_t y = 0; y < after.height; ++y) {
    const uint32_t* rowB = b.data() + static_cast<size_t>(y) * width;
    const uint32_t* rowA = a.data() + static_cast<size_t>(y) * width;
    if (SameRow(rowA, rowB, width) &&
        Disagreements(rowB, rowA, width, shift, tolerance) > tolerance)
      return false;
  }
  return true;
}
