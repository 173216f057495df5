// What the counting search branches on at a node, and whether the node is
// dead already: cells nothing covers, regions no sum of the remaining
// pieces' areas fills, the cell or class with the fewest options.
#include "solver/branch_choice.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "solver/cover_counts.h"

namespace {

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

}  // namespace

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
