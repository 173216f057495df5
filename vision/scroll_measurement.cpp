#include "vision/scroll_measurement.h"

#include <algorithm>
#include <cstring>

namespace {

// One row's pixels as one number each. Only rows that are compared under a
// shift are packed: while the tray has not moved yet, none are.
void PackRow(const ScreenFrame& frame, int32_t y, std::vector<uint32_t>& row) {
  row.resize(static_cast<size_t>(frame.width));
  const uint8_t* p = PixelAt(frame, 0, y);
  for (uint32_t& pixel : row) {
    pixel = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    p += 3;
  }
}

bool SameRow(const ScreenFrame& a, int32_t rowA, const ScreenFrame& b,
             int32_t rowB) {
  return std::memcmp(PixelAt(a, 0, rowA), PixelAt(b, 0, rowB),
                     3 * static_cast<size_t>(a.width)) == 0;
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
  const size_t shifts = 2 * static_cast<size_t>(largest) + 1;
  // explains[row * shifts + largest + s]: row `row` moved by s.
  std::vector<uint8_t> explains;
  std::vector<int32_t> changedRows;
  std::vector<uint32_t> rowB;
  std::vector<uint32_t> rowA;
  for (int32_t y = 0; y < after.height; ++y) {
    if (SameRow(after, y, before, y)) continue;
    const size_t at = explains.size();
    explains.resize(at + shifts);
    // Rows repeat (flat pieces, a scroll bar): one like the changed row
    // above it in both pictures moved as that one did.
    if (!changedRows.empty() && changedRows.back() == y - 1 &&
        SameRow(after, y, after, y - 1) && SameRow(before, y, before, y - 1)) {
      std::copy_n(explains.begin() + static_cast<ptrdiff_t>(at - shifts),
                  shifts, explains.begin() + static_cast<ptrdiff_t>(at));
    } else {
      PackRow(before, y, rowB);
      PackRow(after, y, rowA);
      for (int32_t s = -largest; s <= largest; ++s)
        explains[at + static_cast<size_t>(s + largest)] =
            Disagreements(rowB.data(), rowA.data(), width, s, tolerance) <=
            tolerance;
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
  std::vector<uint32_t> row;
  for (int32_t y = 0; y < after.height; ++y) {
    if (!SameRow(after, y, before, y)) continue;
    PackRow(after, y, row);
    if (Disagreements(row.data(), row.data(), width, shift, tolerance) >
        tolerance)
      return false;
  }
  return true;
}
