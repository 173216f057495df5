// The counting search's cover counts and anchors: the bit-sliced count of
// positions covering each cell, the class anchors still valid, and the undo
// trail and snapshots that give them back.
#include "solver/cover_counts.h"

#include <algorithm>

namespace {

// Adds 1 to (or takes 1 from) the count of every cell of `cells` in `row`,
// by ripple carry (borrow) through the planes.
void CountUp(CountingSearch& search, int row, uint32_t cells) {
  for (uint32_t* plane = search.planes.data() + row; cells != 0;
       plane += search.boardRows) {
    const uint32_t carry = *plane & cells;
    *plane ^= cells;
    cells = carry;
  }
}

void CountDown(CountingSearch& search, int row, uint32_t cells) {
  for (uint32_t* plane = search.planes.data() + row; cells != 0;
       plane += search.boardRows) {
    const uint32_t borrow = ~*plane & cells;
    *plane ^= cells;
    cells = borrow;
  }
}

// Where the level's copy of the planes lives, grown on first use.
uint32_t* Snapshot(CountingSearch& search, const CountingLevel& level) {
  const size_t at =
      static_cast<size_t>(&level - search.levels.data()) * search.snapshotWords;
  if (search.snapshots.size() < at + search.snapshotWords) {
    search.snapshots.resize(
        std::max(2 * search.snapshots.size(), at + search.snapshotWords));
  }
  return search.snapshots.data() + at;
}

// The anchor shifts at which shape row `shapeRow` would meet `taken`.
uint32_t Dilate(uint32_t taken, uint32_t shapeRow) {
  uint32_t hit = 0;
  for (; shapeRow != 0; shapeRow &= shapeRow - 1) {
    hit |= taken >> LowestBit(shapeRow);
  }
  return hit;
}

}  // namespace

const uint32_t* Plane(const CountingSearch& search, int plane) {
  return search.planes.data() + static_cast<size_t>(plane) * search.boardRows;
}

uint32_t* ValidRows(CountingSearch& search, int k) {
  return search.valid.data() + static_cast<size_t>(k) * search.boardRows;
}

// Counts the class positions at `row` with the given anchor shifts into
// (delta +1) or out of (-1) the cover counts of their cells.
void CountPositions(CountingSearch& search, const ShapeClass& klass, int row,
                    uint32_t shifts, int delta) {
  const size_t cells = klass.cellRow.size();
  search.work += static_cast<int64_t>(cells);
  for (size_t c = 0; c < cells; ++c) {
    const uint32_t covered = shifts << klass.cellBit[c];
    if (delta > 0) {
      CountUp(search, row + klass.cellRow[c], covered);
    } else {
      CountDown(search, row + klass.cellRow[c], covered);
    }
  }
}

void RemoveAnchors(CountingSearch& search, int k, int row, uint32_t shifts) {
  ValidRows(search, k)[row] &= ~shifts;
  search.validCount[k] -= BitCount(shifts);
  CountPositions(search, (*search.classes)[k], row, shifts, -1);
  search.trail.push_back({shifts, k, row});
}

// Gives the anchors back; their cover counts too, unless the planes were
// copied back already (the work is counted the same either way).
void UndoTrail(CountingSearch& search, size_t mark, bool countsRestored) {
  while (search.trail.size() > mark) {
    const TrailEntry entry = search.trail.back();
    search.trail.pop_back();
    ValidRows(search, entry.klass)[entry.row] |= entry.shifts;
    search.validCount[entry.klass] += BitCount(entry.shifts);
    const ShapeClass& klass = (*search.classes)[entry.klass];
    if (countsRestored) {
      search.work += static_cast<int64_t>(klass.cellRow.size());
    } else {
      CountPositions(search, klass, entry.row, entry.shifts, +1);
    }
  }
}

void SaveCounts(CountingSearch& search, const CountingLevel& level) {
  if (search.snapshotWords == 0) return;
  std::copy_n(search.planes.data(), search.snapshotWords,
              Snapshot(search, level));
}

bool RestoreCounts(CountingSearch& search, const CountingLevel& level) {
  if (search.snapshotWords == 0) return false;
  std::copy_n(Snapshot(search, level), search.snapshotWords,
              search.planes.data());
  return true;
}

// Drops every class position that meets `cells` (one mask per board row,
// from board row `top`).
void RemoveOverlaps(CountingSearch& search, int top, const uint32_t* cells,
                    int height) {
  const int classCount = static_cast<int>(search.classes->size());
  for (int k = 0; k < classCount; ++k) {
    if (search.validCount[k] == 0) continue;
    const std::vector<uint32_t>& shape = (*search.classes)[k].shape.rows;
    const int shapeHeight = static_cast<int>(shape.size());
    const int from = std::max(0, top - shapeHeight + 1);
    const int to = std::min(search.boardRows - shapeHeight, top + height - 1);
    const uint32_t* valid = ValidRows(search, k);
    for (int anchorRow = from; anchorRow <= to; ++anchorRow) {
      if (valid[anchorRow] == 0) continue;
      const int jFrom = std::max(0, top - anchorRow);
      const int jTo = std::min(shapeHeight, top + height - anchorRow);
      uint32_t hit = 0;
      for (int j = jFrom; j < jTo; ++j) {
        hit |= Dilate(cells[anchorRow + j - top], shape[j]);
      }
      const uint32_t gone = valid[anchorRow] & hit;
      if (gone != 0) RemoveAnchors(search, k, anchorRow, gone);
    }
  }
}

// Drops the class's anchors up to and including (row, shift); to the end of
// the board when row is past it.
void RemoveAnchorsUpTo(CountingSearch& search, int k, int row, int shift) {
  const uint32_t* valid = ValidRows(search, k);
  const int lastFullRow = std::min(row, search.boardRows);
  for (int r = 0; r < lastFullRow && search.validCount[k] > 0; ++r) {
    if (valid[r] != 0) RemoveAnchors(search, k, r, valid[r]);
  }
  if (row >= search.boardRows) return;
  const uint32_t upTo =
      shift >= kMaskBits - 1 ? ~uint32_t{0} : (uint32_t{2} << shift) - 1;
  if ((valid[row] & upTo) != 0) {
    RemoveAnchors(search, k, row, valid[row] & upTo);
  }
}
