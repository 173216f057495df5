#include "solver/counting_search.h"

#include <algorithm>

#include "solver/branch_choice.h"
#include "solver/cover_counts.h"

namespace {

void MarkCells(CountingSearch& search, int row, uint32_t cells, bool taken) {
  if (taken) {
    search.occupied[row] |= cells;
  } else {
    search.occupied[row] &= ~cells;
  }
}

void CountPieceOfArea(CountingSearch& search, int area, int delta) {
  if (area <= kMaxSmallRegion) search.piecesOfArea[area] += delta;
}

void PlaceCopy(CountingSearch& search, int k, int row, int shift) {
  const ShapeClass& klass = (*search.classes)[k];
  const int height = static_cast<int>(klass.shape.rows.size());
  uint32_t cells[kMaxShapeRows];
  for (int j = 0; j < height; ++j) {
    cells[j] = klass.shape.rows[j] << shift;
    MarkCells(search, row + j, cells[j], true);
  }
  --search.remaining[k];
  CountPieceOfArea(search, klass.shape.area, -1);
  search.emptyCells -= klass.shape.area;
  search.remainingArea -= klass.shape.area;
  RemoveOverlaps(search, row, cells, height);
  if (search.remaining[k] == 0) {
    RemoveAnchorsUpTo(search, k, search.boardRows, 0);
  }
}

void LiftCopy(CountingSearch& search, int k, int row, int shift) {
  const ShapeClass& klass = (*search.classes)[k];
  for (size_t j = 0; j < klass.shape.rows.size(); ++j) {
    MarkCells(search, row + static_cast<int>(j), klass.shape.rows[j] << shift,
              false);
  }
  ++search.remaining[k];
  CountPieceOfArea(search, klass.shape.area, +1);
  search.emptyCells += klass.shape.area;
  search.remainingArea += klass.shape.area;
}

void LeaveEmpty(CountingSearch& search, int row, int bit) {
  const uint32_t cell = uint32_t{1} << bit;
  MarkCells(search, row, cell, true);
  --search.emptyCells;
  RemoveOverlaps(search, row, &cell, 1);
}

// Takes back the level's option: first the anchors it dropped, then its
// cells.
void UndoOption(CountingSearch& search, CountingLevel& level) {
  UndoTrail(search, level.trailMark, RestoreCounts(search, level));
  if (level.placedClass >= 0) {
    LiftCopy(search, level.placedClass, level.placedRow, level.placedShift);
  } else {
    MarkCells(search, level.placedRow, uint32_t{1} << level.placedShift, false);
    ++search.emptyCells;
  }
  level.placed = false;
}

// The next position covering the level's cell, in class order; false when
// none is left.
bool NextCellOption(CountingSearch& search, CountingLevel& level, int& k,
                    int& row, int& shift) {
  const int classCount = static_cast<int>(search.classOrder.size());
  for (; level.nextClassPos < classCount;
       ++level.nextClassPos, level.nextCell = 0) {
    const int q = search.classOrder[level.nextClassPos];
    if (search.remaining[q] == 0) continue;
    const ShapeClass& klass = (*search.classes)[q];
    const int height = static_cast<int>(klass.shape.rows.size());
    const uint32_t* valid = ValidRows(search, q);
    const int cells = static_cast<int>(klass.cellRow.size());
    while (level.nextCell < cells) {
      const int c = level.nextCell++;
      const int r = level.cellRow - klass.cellRow[c];
      const int s = level.cellBit - klass.cellBit[c];
      if (r < 0 || s < 0 || r + height > search.boardRows) continue;
      if ((valid[r] >> s) & 1) {
        k = q;
        row = r;
        shift = s;
        return true;
      }
    }
  }
  return false;
}

// The first anchor of the level's class at or after nextAnchor.
bool NextClassOption(CountingSearch& search, CountingLevel& level, int& row,
                     int& shift) {
  const uint32_t* valid = ValidRows(search, level.klass);
  const int startRow = level.nextAnchor / kMaskBits;
  for (int r = startRow; r < search.boardRows; ++r) {
    uint32_t shifts = valid[r];
    if (r == startRow) shifts &= ~uint32_t{0} << (level.nextAnchor % kMaskBits);
    if (shifts != 0) {
      row = r;
      shift = LowestBit(shifts);
      level.nextAnchor = r * kMaskBits + shift + 1;
      return true;
    }
  }
  return false;
}

void MarkPlaced(CountingLevel& level, int k, int row, int shift) {
  level.placed = true;
  level.placedClass = k;
  level.placedRow = row;
  level.placedShift = shift;
}

// Takes the level's next option; false when its options are exhausted.
bool TakeNextOption(CountingSearch& search, CountingLevel& level) {
  level.trailMark = search.trail.size();
  SaveCounts(search, level);
  int k = 0, row = 0, shift = 0;
  if (level.branch == Branch::OnClass) {
    if (!NextClassOption(search, level, row, shift)) return false;
    k = level.klass;
    RemoveAnchorsUpTo(search, k, row, shift);
  } else if (!NextCellOption(search, level, k, row, shift)) {
    if (!level.emptyAllowed || level.emptyTried) return false;
    level.emptyTried = true;
    LeaveEmpty(search, level.cellRow, level.cellBit);
    MarkPlaced(level, -1, level.cellRow, level.cellBit);
    return true;
  }
  PlaceCopy(search, k, row, shift);
  MarkPlaced(level, k, row, shift);
  return true;
}

void PushLevel(CountingSearch& search, const Choice& choice) {
  CountingLevel level;
  level.branch = choice.branch;
  level.emptyAllowed = choice.emptyAllowed;
  level.cellRow = choice.cellRow;
  level.cellBit = choice.cellBit;
  level.klass = choice.klass;
  search.levels.push_back(level);
}

}  // namespace

// Depth-first over the levels, one pass per step, until `workLimit` more
// work is done; a later call goes on where this one stopped.
RunEnd ContinueCountingSearch(CountingSearch& search, int64_t workLimit) {
  Choice choice;
  if (!search.started) {
    search.started = true;
    ++search.passes;
    switch (Examine(search, choice)) {
      case NodeState::Solved:
        return RunEnd::Found;
      case NodeState::Dead:
        return RunEnd::Exhausted;
      case NodeState::Open:
        PushLevel(search, choice);
        break;
    }
  }
  const int64_t workEnd = search.work + workLimit;
  // Looking at the counts costs about this much per pass.
  const int64_t examineWork =
      1 + search.boardRows * search.planeCount / kMaskBits;
  while (search.work < workEnd) {
    if (search.levels.empty()) return RunEnd::Exhausted;
    ++search.passes;
    search.work += examineWork;
    CountingLevel& level = search.levels.back();
    if (level.placed) UndoOption(search, level);
    if (!TakeNextOption(search, level)) {
      search.levels.pop_back();
      continue;
    }
    switch (Examine(search, choice)) {
      case NodeState::Solved:
        return RunEnd::Found;
      case NodeState::Dead:
        break;
      case NodeState::Open:
        PushLevel(search, choice);
        break;
    }
  }
  return search.levels.empty() ? RunEnd::Exhausted : RunEnd::Paused;
}

void ResetCountingSearch(CountingSearch& search) {
  while (!search.levels.empty()) {
    if (search.levels.back().placed) UndoOption(search, search.levels.back());
    search.levels.pop_back();
  }
  search.started = false;
}

void SetUpCountingSearch(CountingSearch& search,
                         const std::vector<ShapeClass>& classes,
                         const std::vector<uint32_t>& taken, bool sweepColumns,
                         size_t pieceCount) {
  search.boardRows = static_cast<int>(taken.size());
  search.sweepColumns = sweepColumns;
  search.occupied = taken;
  search.classes = &classes;
  search.connectedShapes = std::all_of(
      classes.begin(), classes.end(),
      [](const ShapeClass& klass) { return ShapeIsConnected(klass.shape); });
  const size_t classCount = classes.size();
  OrderClasses(classes, 0, search.classOrder);
  search.valid.assign(classCount * search.boardRows, 0);
  search.validCount.assign(classCount, 0);
  search.remaining.assign(classCount, 0);
  // Room for any count a cell can reach: at most the summed areas of the
  // classes, below 2^kMaxCountBits.
  search.planeCount = kMaxCountBits;
  search.planes.assign(static_cast<size_t>(kMaxCountBits) * search.boardRows,
                       0);
  for (uint32_t row : search.occupied) search.emptyCells += BitCount(~row);
  size_t anchorTotal = 0;
  for (size_t k = 0; k < classCount; ++k) {
    const ShapeClass& klass = (*search.classes)[k];
    search.remaining[k] = static_cast<int>(klass.members.size());
    CountPieceOfArea(search, klass.shape.area, search.remaining[k]);
    search.remainingArea +=
        static_cast<int64_t>(klass.shape.area) * search.remaining[k];
    for (int r = 0; r < search.boardRows; ++r) {
      const uint32_t shifts = klass.anchors[r];
      ValidRows(search, static_cast<int>(k))[r] = shifts;
      search.validCount[k] += BitCount(shifts);
      CountPositions(search, klass, r, shifts, +1);
    }
    anchorTotal += static_cast<size_t>(search.validCount[k]);
  }
  // Counts only fall from here: the planes above the largest stay empty.
  while (search.planeCount > 1 &&
         std::none_of(Plane(search, search.planeCount - 1),
                      Plane(search, search.planeCount - 1) + search.boardRows,
                      [](uint32_t cells) { return cells != 0; })) {
    --search.planeCount;
  }
  if (static_cast<size_t>(search.planeCount) * search.boardRows <=
      kMaxSnapshotWords) {
    search.snapshotWords =
        static_cast<size_t>(search.planeCount) * search.boardRows;
  }
  search.coverable.assign(search.boardRows, 0);
  search.front.assign(search.boardRows, 0);
  // Every trail entry drops at least one anchor, and one path drops each
  // anchor at most once; a level places one piece or leaves one cell empty.
  search.trail.reserve(anchorTotal);
  search.levels.reserve(pieceCount + static_cast<size_t>(search.emptyCells) +
                        1);
  search.unvisited.assign(search.boardRows, 0);
  search.region.assign(search.boardRows, 0);
}

std::vector<PlacedCopy> CountingPacking(const CountingSearch& search) {
  std::vector<PlacedCopy> packing;
  for (const CountingLevel& level : search.levels) {
    if (level.placed && level.placedClass >= 0) {
      packing.push_back(
          {level.placedClass, level.placedRow, level.placedShift});
    }
  }
  return packing;
}
