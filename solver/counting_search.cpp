#include "solver/counting_search.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

struct Choice {
  Branch branch = Branch::OnCell;
  bool emptyAllowed = false;
  int cellRow = 0;
  int cellBit = 0;
  int klass = 0;
};

enum class NodeState { Solved, Dead, Open };

const uint32_t* Plane(const CountingSearch& search, int plane) {
  return search.planes.data() + static_cast<size_t>(plane) * search.boardRows;
}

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

// The anchor shifts at which shape row `shapeRow` would meet `taken`.
uint32_t Dilate(uint32_t taken, uint32_t shapeRow) {
  uint32_t hit = 0;
  for (; shapeRow != 0; shapeRow &= shapeRow - 1) {
    hit |= taken >> LowestBit(shapeRow);
  }
  return hit;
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

// Bits of the occupied row that are free, as a 32-bit mask.
uint32_t FreeCells(const CountingSearch& search, int row) {
  return ~search.occupied[row];
}

// Extends `seed` along runs of `free` in both directions (a shift-and-mask
// fill in five doubling steps each way).
uint32_t FillRun(uint32_t seed, uint32_t free) {
  uint32_t up = seed, down = seed;
  uint32_t upPath = free, downPath = free;
  for (int step = 1; step < kMaskBits; step <<= 1) {
    up |= upPath & (up << step);
    upPath &= upPath << step;
    down |= downPath & (down >> step);
    downPath &= downPath >> step;
  }
  return up | down;
}

// Fills search.region with the free region around the seed cell and
// returns its row span.
void FloodRegion(CountingSearch& search, int seedRow, uint32_t seed, int& top,
                 int& bottom) {
  const uint32_t* free = search.unvisited.data();
  uint32_t* region = search.region.data();
  const int rows = search.boardRows;
  top = bottom = seedRow;
  region[seedRow] = FillRun(seed, free[seedRow]);
  for (bool grew = true; grew;) {
    grew = false;
    for (int r = top + 1; r <= bottom + 1 && r < rows; ++r) {
      const uint32_t reached = region[r - 1] & free[r] & ~region[r];
      if (reached == 0) continue;
      region[r] = FillRun(region[r] | reached, free[r]);
      grew = true;
      bottom = std::max(bottom, r);
    }
    for (int r = bottom - 1; r >= top - 1 && r >= 0; --r) {
      const uint32_t reached = region[r + 1] & free[r] & ~region[r];
      if (reached == 0) continue;
      region[r] = FillRun(region[r] | reached, free[r]);
      grew = true;
      top = std::min(top, r);
    }
  }
}

// Bit s set when some remaining pieces have areas summing to s (s < 64).
uint64_t ReachableAreas(const CountingSearch& search) {
  uint64_t reach = 1;
  for (int area = 1; area <= kMaxSmallRegion; ++area) {
    const int copies =
        std::min(search.piecesOfArea[area], kMaxSmallRegion / area);
    for (int c = 0; c < copies; ++c) reach |= reach << area;
  }
  return reach;
}

// Free cells that must stay empty: uncovered cells, and in every small
// region the cells beyond the largest sum of remaining areas that fits.
int64_t RegionWaste(CountingSearch& search, uint64_t reach) {
  const int rows = search.boardRows;
  for (int r = 0; r < rows; ++r) search.unvisited[r] = FreeCells(search, r);
  int64_t waste = 0;
  for (int seedRow = 0; seedRow < rows; ++seedRow) {
    while (search.unvisited[seedRow] != 0) {
      const uint32_t seed = search.unvisited[seedRow];
      int top = 0, bottom = 0;
      FloodRegion(search, seedRow, seed & (~seed + 1), top, bottom);
      int size = 0, coverable = 0;
      for (int r = top; r <= bottom; ++r) {
        size += BitCount(search.region[r]);
        coverable += BitCount(search.region[r] & search.coverable[r]);
        search.unvisited[r] &= ~search.region[r];
        search.region[r] = 0;
      }
      if (coverable > kMaxSmallRegion) {
        waste += size - coverable;
      } else {
        const uint64_t fits = reach & ((uint64_t{2} << coverable) - 1);
        waste += size - (63 - std::countl_zero(fits));
      }
    }
  }
  return waste;
}

// True when some area sum below 64 that a region could need is missing.
bool AreaSumsHaveGaps(const CountingSearch& search, uint64_t reach) {
  int smallest = 1;
  while (smallest <= kMaxSmallRegion && search.piecesOfArea[smallest] == 0) {
    ++smallest;
  }
  if (smallest > kMaxSmallRegion) return false;
  const uint64_t wanted = ~uint64_t{0} << smallest;
  return (~reach & wanted) != 0;
}

// What one look at the cover counts tells about the node.
struct CoverSummary {
  int64_t uncovered = 0;  // free cells that no position covers
  bool forced = false;    // a free cell that one position covers, anywhere
  int forcedRow = 0;
  int forcedBit = 0;
  int firstLine = INT_MAX;  // the sweep's first line with a coverable cell
};

// Fills search.coverable and sums up the counts, one row at a time.
CoverSummary SummariseCover(CountingSearch& search) {
  CoverSummary summary;
  uint32_t columns = 0;
  for (int row = 0; row < search.boardRows; ++row) {
    uint32_t counted = 0, aboveOne = 0;
    for (int p = 0; p < search.planeCount; ++p) {
      counted |= Plane(search, p)[row];
      if (p > 0) aboveOne |= Plane(search, p)[row];
    }
    const uint32_t free = FreeCells(search, row);
    const uint32_t coverable = free & counted;
    search.coverable[row] = coverable;
    summary.uncovered += BitCount(free & ~counted);
    const uint32_t single = coverable & ~aboveOne;
    if (single != 0 && !summary.forced) {
      summary.forced = true;
      summary.forcedRow = row;
      summary.forcedBit = LowestBit(single);
    }
    columns |= coverable;
    if (coverable != 0 && !search.sweepColumns) {
      summary.firstLine = std::min(summary.firstLine, row);
    }
  }
  if (search.sweepColumns && columns != 0) {
    summary.firstLine = kMaskBits - 1 - HighestBit(columns);
  }
  return summary;
}

// The coverable cells of `row` on the sweep's first two lines (or anywhere).
uint32_t FrontCells(const CountingSearch& search, int row, int firstLine) {
  if (search.wholeBoard) return search.coverable[row];
  if (search.sweepColumns) {
    const int bit = kMaskBits - 1 - firstLine;
    const uint32_t lines = bit == 0 ? 1u : 3u << (bit - 1);
    return search.coverable[row] & lines;
  }
  return row == firstLine || row == firstLine + 1 ? search.coverable[row] : 0;
}

// The front cell with the fewest covering positions (the first one, row by
// row, lowest bit first); its count. Read from the planes, highest first:
// where some candidate has a 0, those with a 1 drop out.
int FewestOnFront(CountingSearch& search, int firstLine, Choice& choice) {
  const bool allRows = search.sweepColumns || search.wholeBoard;
  const int fromRow = allRows ? 0 : firstLine;
  const int toRow =
      allRows ? search.boardRows : std::min(search.boardRows, firstLine + 2);
  uint32_t* front = search.front.data();
  for (int row = fromRow; row < toRow; ++row) {
    front[row] = FrontCells(search, row, firstLine);
  }
  int count = 0;
  for (int p = search.planeCount - 1; p >= 0; --p) {
    const uint32_t* plane = Plane(search, p);
    uint32_t zeros = 0;
    for (int row = fromRow; row < toRow; ++row)
      zeros |= front[row] & ~plane[row];
    if (zeros == 0) {
      count |= 1 << p;
      continue;
    }
    for (int row = fromRow; row < toRow; ++row) front[row] &= ~plane[row];
  }
  for (int row = fromRow; row < toRow; ++row) {
    if (front[row] != 0) {
      choice.cellRow = row;
      choice.cellBit = LowestBit(front[row]);
      break;
    }
  }
  return count;
}

// Judges the node the search stands on and picks what to branch on.
NodeState Examine(CountingSearch& search, Choice& choice) {
  if (search.remainingArea == 0) return NodeState::Solved;
  const int64_t spare = search.emptyCells - search.remainingArea;
  const CoverSummary cover = SummariseCover(search);
  if (cover.uncovered > spare) return NodeState::Dead;
  const uint64_t reach = ReachableAreas(search);
  if (search.connectedShapes && AreaSumsHaveGaps(search, reach) &&
      RegionWaste(search, reach) > spare) {
    return NodeState::Dead;
  }
  choice.emptyAllowed = cover.uncovered < spare;
  // A cell that one position covers is filled first, wherever it is: its
  // piece has nowhere else to go, and the sweep would otherwise use it up.
  int best = INT_MAX;
  if (cover.forced) {
    best = 1;
    choice.cellRow = cover.forcedRow;
    choice.cellBit = cover.forcedBit;
  } else if (cover.firstLine != INT_MAX) {
    best = FewestOnFront(search, cover.firstLine, choice);
  }
  if (choice.emptyAllowed && best != INT_MAX) ++best;
  choice.branch = Branch::OnCell;
  const int classCount = static_cast<int>(search.classes->size());
  for (int k = 0; k < classCount; ++k) {
    const int copies = search.remaining[k];
    if (copies == 0) continue;
    if (search.validCount[k] < copies) return NodeState::Dead;
    const int options = search.validCount[k] - copies + 1;
    if (options < best) {
      best = options;
      choice.branch = Branch::OnClass;
      choice.klass = k;
    }
  }
  return NodeState::Open;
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
