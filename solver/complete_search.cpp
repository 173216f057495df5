// Complete packing search: exact cover over row masks, three searches
// sharing the work.
//
// Pieces with the same cells and the same board positions are
// interchangeable: they form one shape class with a count of copies, and
// every search places classes, so no arrangement is tried twice under other
// names. Options go larger shapes first: random orders are many times
// slower on generated puzzles.
//
// The counting search keeps, per class and board row, the mask of anchor
// shifts at which the class still fits, and per free cell the count of
// class positions that still cover it. A placement changes both only around
// itself (a dilation of its rows by each class's shape); an undo trail
// restores them on the way back, so there is no copy per level and no
// allocation per node. At each node:
//  - a free cell that nothing covers must stay empty: more such cells than
//    spare cells end the branch, as does a class with fewer positions than
//    copies; when the remaining areas leave gaps (all pentominoes, say),
//    each enclosed region must hold a sum of them;
//  - a cell that one position covers, anywhere, is filled first: its piece
//    has nowhere else to go, and the sweep would otherwise use it up;
//  - a class with fewer ways to place its first remaining copy than the
//    chosen cell has options branches instead; its other copies are then
//    confined to later anchors;
//  - otherwise the cell with the fewest covering positions among the first
//    two lines of free cells, sweeping along the board's longer side. A
//    global fewest-first choice fills the board from both ends and leaves a
//    middle that the last pieces cannot fill, found out only at the end.
//
// The sweep search covers the first free cell in sweep order with the first
// cell of some shape. It keeps no counts, so its pass costs a few mask tests
// per class: many times cheaper, and on small boards it needs hardly more
// passes than the counting search.
//
// Generated puzzles show a heavy tail: an early mistake can cost millions
// of passes while another order of equal shapes solves the same puzzle in
// hundreds. So in rounds of doubling pass budgets the sweep and the counting
// search each go on where they stopped, and a third, counting search starts
// afresh every round with shapes of equal area in another order. The first
// to end decides; any of them running out of options proves that no packing
// exists. Measured against plain dancing links with the fewest-options
// column in bench/packing_bench.cpp.
#include "solver/complete_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

constexpr int kWordBits = 32;
constexpr int64_t kFirstRoundPasses = 1024;
constexpr int64_t kSweepPassRatio = 4;  // a sweep pass is that much cheaper
constexpr int kMaxSmallRegion = 63;     // regions measured against area sums

// A piece reduced to its cells: no empty border rows, lowest column at bit
// 0. Anchor (r, s) puts shape row j on board row r + j, shifted left by s.
struct NormalShape {
  std::vector<uint32_t> rows;
  int topRow = 0;  // the piece row of shape row 0
  int lowBit = 0;  // the piece bit of shape bit 0
  int area = 0;
};

// Interchangeable pieces: the same shape at the same board anchors.
struct ShapeClass {
  NormalShape shape;
  std::vector<uint32_t> anchors;  // per board row: anchor shifts that fit
  std::vector<int> members;       // piece indices, tray order
  std::vector<uint8_t> cellRow;   // the shape's cells
  std::vector<uint8_t> cellBit;
};

struct TrailEntry {
  uint32_t shifts;
  int32_t klass;
  int32_t row;
};

enum class Branch : uint8_t { OnCell, OnClass };

// One node on the way down: what it branches on, how far its options have
// gone, and what its current option placed.
struct Level {
  Branch branch = Branch::OnCell;
  bool emptyAllowed = false;
  bool emptyTried = false;
  bool placed = false;
  int cellRow = 0;
  int cellBit = 0;
  int klass = 0;
  int nextClassPos = 0;  // OnCell: position in classOrder
  int nextCell = 0;      // OnCell: shape cell within that class
  int nextAnchor = 0;    // OnClass: anchor index row * 32 + shift
  int placedClass = -1;  // -1: the cell was left empty
  int placedRow = 0;
  int placedShift = 0;
  size_t trailMark = 0;
};

struct Choice {
  Branch branch = Branch::OnCell;
  bool emptyAllowed = false;
  int cellRow = 0;
  int cellBit = 0;
  int klass = 0;
};

enum class NodeState { Solved, Dead, Open };
enum class RunEnd { Found, Exhausted, OutOfPasses };

// The whole working state of one search, sized before it starts.
struct Search {
  int boardRows = 0;
  bool sweepColumns = true;        // the sweep's lines are columns
  std::vector<uint32_t> occupied;  // set: not free, covered or left empty
  std::vector<ShapeClass> classes;
  std::vector<int> classOrder;  // the order of a cell's options
  std::vector<uint32_t> valid;  // class-major: valid[k * boardRows + r]
  std::vector<int> validCount;
  std::vector<int> remaining;
  // Remaining pieces by area, for areas up to kMaxSmallRegion.
  std::array<int, kMaxSmallRegion + 1> piecesOfArea{};
  std::vector<uint16_t> cover;   // per cell: class positions covering it
  std::vector<uint32_t> single;  // per row: cells with a cover count of 1
  std::vector<TrailEntry> trail;
  std::vector<Level> levels;
  std::vector<uint32_t> unvisited;  // region scratch: free cells not yet seen
  std::vector<uint32_t> region;     // region scratch: the region being filled
  int64_t emptyCells = 0;
  int64_t remainingArea = 0;
  int64_t uncoveredFree = 0;  // free cells with a cover count of 0
  int64_t passes = 0;
  bool started = false;
};

// Bits set in a mask; std::popcount becomes a library call on the baseline
// instruction set, and this runs in the innermost loops.
int CountBits(uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0fu;
  return static_cast<int>((bits * 0x01010101u) >> 24);
}

int HighestBit(uint32_t bits) { return kWordBits - 1 - std::countl_zero(bits); }

uint32_t ColumnsMask(int cols) {
  return cols >= kWordBits ? ~uint32_t{0} : (uint32_t{1} << cols) - 1;
}

NormalShape Normalise(const elem& piece) {
  NormalShape shape;
  int first = -1, last = -1;
  int low = kWordBits;
  for (size_t a = 0; a < piece.masks.size(); ++a) {
    const uint32_t mask = static_cast<uint32_t>(piece.masks[a]);
    if (mask == 0) continue;
    if (first < 0) first = static_cast<int>(a);
    last = static_cast<int>(a);
    low = std::min(low, std::countr_zero(mask));
    shape.area += CountBits(mask);
  }
  if (first < 0) return shape;
  shape.topRow = first;
  shape.lowBit = low;
  for (int a = first; a <= last; ++a) {
    shape.rows.push_back(static_cast<uint32_t>(piece.masks[a]) >> low);
  }
  return shape;
}

bool ShapeFitsAt(const NormalShape& shape, const std::vector<uint32_t>& taken,
                 int row, int shift) {
  if (shift >= kWordBits || row + shape.rows.size() > taken.size()) {
    return false;
  }
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    const uint32_t moved = shape.rows[j] << shift;
    if ((moved >> shift) != shape.rows[j]) return false;  // off the word
    if ((moved & taken[row + j]) != 0) return false;
  }
  return true;
}

// The piece's listed placements as anchors of its normal shape; positions
// that leave the board or cover a cell that is not free are dropped.
std::vector<uint32_t> AnchorsOf(const elem& piece, const NormalShape& shape,
                                const std::vector<uint32_t>& taken) {
  std::vector<uint32_t> anchors(taken.size(), 0);
  for (Tplace place : piece.placements) {
    const int row = place.row + shape.topRow;
    const int shift = place.shift + shape.lowBit;
    if (ShapeFitsAt(shape, taken, row, shift)) {
      anchors[row] |= uint32_t{1} << shift;
    }
  }
  return anchors;
}

void ListShapeCells(ShapeClass& klass) {
  for (size_t j = 0; j < klass.shape.rows.size(); ++j) {
    for (uint32_t bits = klass.shape.rows[j]; bits != 0; bits &= bits - 1) {
      klass.cellRow.push_back(static_cast<uint8_t>(j));
      klass.cellBit.push_back(static_cast<uint8_t>(std::countr_zero(bits)));
    }
  }
}

// Groups the pieces with cells into classes of interchangeable pieces.
std::vector<ShapeClass> GroupPieces(const Tfishki& pieces,
                                    const std::vector<uint32_t>& taken) {
  std::vector<ShapeClass> classes;
  for (size_t i = 0; i < pieces.size(); ++i) {
    NormalShape shape = Normalise(pieces[i]);
    if (shape.area == 0) continue;
    std::vector<uint32_t> anchors = AnchorsOf(pieces[i], shape, taken);
    auto same = std::find_if(
        classes.begin(), classes.end(), [&](const ShapeClass& klass) {
          return klass.shape.rows == shape.rows && klass.anchors == anchors;
        });
    if (same == classes.end()) {
      classes.push_back({std::move(shape), std::move(anchors), {}, {}, {}});
      ListShapeCells(classes.back());
      same = classes.end() - 1;
    }
    same->members.push_back(static_cast<int>(i));
  }
  return classes;
}

uint16_t& CoverAt(Search& search, int row, int bit) {
  return search.cover[static_cast<size_t>(row) * kWordBits + bit];
}

int CoverCount(const Search& search, int row, int bit) {
  return search.cover[static_cast<size_t>(row) * kWordBits + bit];
}

uint32_t* ValidRows(Search& search, int k) {
  return search.valid.data() + static_cast<size_t>(k) * search.boardRows;
}

// Counts the class positions at `row` with the given anchor shifts out of
// (delta -1) or back into (+1) the cover counts of their cells, keeping the
// number of free cells that nothing covers.
void CountPositions(Search& search, const ShapeClass& klass, int row,
                    uint32_t shifts, int delta) {
  const size_t cells = klass.cellRow.size();
  for (; shifts != 0; shifts &= shifts - 1) {
    const int shift = std::countr_zero(shifts);
    for (size_t c = 0; c < cells; ++c) {
      const int r = row + klass.cellRow[c];
      const int bit = shift + klass.cellBit[c];
      uint16_t& count = CoverAt(search, r, bit);
      const bool free = ((search.occupied[r] >> bit) & 1) == 0;
      const uint32_t cell = uint32_t{1} << bit;
      if (delta < 0) {
        if (--count == 0 && free) ++search.uncoveredFree;
      } else {
        if (count++ == 0 && free) --search.uncoveredFree;
      }
      if (count == 1) {
        search.single[r] |= cell;
      } else {
        search.single[r] &= ~cell;
      }
    }
  }
}

void RemoveAnchors(Search& search, int k, int row, uint32_t shifts) {
  ValidRows(search, k)[row] &= ~shifts;
  search.validCount[k] -= CountBits(shifts);
  CountPositions(search, search.classes[k], row, shifts, -1);
  search.trail.push_back({shifts, k, row});
}

void UndoTrail(Search& search, size_t mark) {
  while (search.trail.size() > mark) {
    const TrailEntry entry = search.trail.back();
    search.trail.pop_back();
    ValidRows(search, entry.klass)[entry.row] |= entry.shifts;
    search.validCount[entry.klass] += CountBits(entry.shifts);
    CountPositions(search, search.classes[entry.klass], entry.row, entry.shifts,
                   +1);
  }
}

// The anchor shifts at which shape row `shapeRow` would meet `taken`.
uint32_t Dilate(uint32_t taken, uint32_t shapeRow) {
  uint32_t hit = 0;
  for (; shapeRow != 0; shapeRow &= shapeRow - 1) {
    hit |= taken >> std::countr_zero(shapeRow);
  }
  return hit;
}

// Drops every class position that meets `cells` (one mask per board row,
// from board row `top`).
void RemoveOverlaps(Search& search, int top, const uint32_t* cells,
                    int height) {
  const int classCount = static_cast<int>(search.classes.size());
  for (int k = 0; k < classCount; ++k) {
    if (search.validCount[k] == 0) continue;
    const std::vector<uint32_t>& shape = search.classes[k].shape.rows;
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
void RemoveAnchorsUpTo(Search& search, int k, int row, int shift) {
  const uint32_t* valid = ValidRows(search, k);
  const int lastFullRow = std::min(row, search.boardRows);
  for (int r = 0; r < lastFullRow && search.validCount[k] > 0; ++r) {
    if (valid[r] != 0) RemoveAnchors(search, k, r, valid[r]);
  }
  if (row >= search.boardRows) return;
  const uint32_t upTo =
      shift >= kWordBits - 1 ? ~uint32_t{0} : (uint32_t{2} << shift) - 1;
  if ((valid[row] & upTo) != 0) {
    RemoveAnchors(search, k, row, valid[row] & upTo);
  }
}

// Takes the cells of one board row (taken true) or gives them back, keeping
// the count of free cells that nothing covers.
void MarkCells(Search& search, int row, uint32_t cells, bool taken) {
  for (uint32_t rest = cells; rest != 0; rest &= rest - 1) {
    if (CoverCount(search, row, std::countr_zero(rest)) == 0) {
      search.uncoveredFree += taken ? -1 : 1;
    }
  }
  if (taken) {
    search.occupied[row] |= cells;
  } else {
    search.occupied[row] &= ~cells;
  }
}

void CountPieceOfArea(Search& search, int area, int delta) {
  if (area <= kMaxSmallRegion) search.piecesOfArea[area] += delta;
}

void PlaceCopy(Search& search, int k, int row, int shift) {
  const ShapeClass& klass = search.classes[k];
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

void LiftCopy(Search& search, int k, int row, int shift) {
  const ShapeClass& klass = search.classes[k];
  for (size_t j = 0; j < klass.shape.rows.size(); ++j) {
    MarkCells(search, row + static_cast<int>(j), klass.shape.rows[j] << shift,
              false);
  }
  ++search.remaining[k];
  CountPieceOfArea(search, klass.shape.area, +1);
  search.emptyCells += klass.shape.area;
  search.remainingArea += klass.shape.area;
}

void LeaveEmpty(Search& search, int row, int bit) {
  const uint32_t cell = uint32_t{1} << bit;
  MarkCells(search, row, cell, true);
  --search.emptyCells;
  RemoveOverlaps(search, row, &cell, 1);
}

// Takes back the level's option: first the anchors it dropped, then its
// cells.
void UndoOption(Search& search, Level& level) {
  UndoTrail(search, level.trailMark);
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
bool NextCellOption(Search& search, Level& level, int& k, int& row,
                    int& shift) {
  const int classCount = static_cast<int>(search.classOrder.size());
  for (; level.nextClassPos < classCount;
       ++level.nextClassPos, level.nextCell = 0) {
    const int q = search.classOrder[level.nextClassPos];
    if (search.remaining[q] == 0) continue;
    const ShapeClass& klass = search.classes[q];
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
bool NextClassOption(Search& search, Level& level, int& row, int& shift) {
  const uint32_t* valid = ValidRows(search, level.klass);
  const int startRow = level.nextAnchor / kWordBits;
  for (int r = startRow; r < search.boardRows; ++r) {
    uint32_t shifts = valid[r];
    if (r == startRow) shifts &= ~uint32_t{0} << (level.nextAnchor % kWordBits);
    if (shifts != 0) {
      row = r;
      shift = std::countr_zero(shifts);
      level.nextAnchor = r * kWordBits + shift + 1;
      return true;
    }
  }
  return false;
}

void MarkPlaced(Level& level, int k, int row, int shift) {
  level.placed = true;
  level.placedClass = k;
  level.placedRow = row;
  level.placedShift = shift;
}

// Takes the level's next option; false when its options are exhausted.
bool TakeNextOption(Search& search, Level& level) {
  level.trailMark = search.trail.size();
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
uint32_t FreeCells(const Search& search, int row) {
  return ~search.occupied[row];
}

// Extends `seed` along runs of `free` in both directions (a shift-and-mask
// fill in five doubling steps each way).
uint32_t FillRun(uint32_t seed, uint32_t free) {
  uint32_t up = seed, down = seed;
  uint32_t upPath = free, downPath = free;
  for (int step = 1; step < kWordBits; step <<= 1) {
    up |= upPath & (up << step);
    upPath &= upPath << step;
    down |= downPath & (down >> step);
    downPath &= downPath >> step;
  }
  return up | down;
}

// Fills search.region with the free region around the seed cell and
// returns its row span.
void FloodRegion(Search& search, int seedRow, uint32_t seed, int& top,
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
uint64_t ReachableAreas(const Search& search) {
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
int64_t RegionWaste(Search& search, uint64_t reach) {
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
        for (uint32_t cells = search.region[r]; cells != 0;
             cells &= cells - 1) {
          ++size;
          if (CoverAt(search, r, std::countr_zero(cells)) != 0) ++coverable;
        }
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
bool AreaSumsHaveGaps(const Search& search, uint64_t reach) {
  int smallest = 1;
  while (smallest <= kMaxSmallRegion && search.piecesOfArea[smallest] == 0) {
    ++smallest;
  }
  if (smallest > kMaxSmallRegion) return false;
  const uint64_t wanted = ~uint64_t{0} << smallest;
  return (~reach & wanted) != 0;
}

// The first line of the sweep that holds a free cell some position still
// covers: a column counted from the left, or a row.
int FirstLine(const Search& search) {
  if (search.uncoveredFree == 0) {
    if (!search.sweepColumns) {
      for (int row = 0; row < search.boardRows; ++row) {
        if (FreeCells(search, row) != 0) return row;
      }
      return INT_MAX;
    }
    uint32_t free = 0;
    for (int row = 0; row < search.boardRows; ++row) {
      free |= FreeCells(search, row);
    }
    return free == 0 ? INT_MAX : std::countl_zero(free);
  }
  int first = INT_MAX;
  for (int row = 0; row < search.boardRows; ++row) {
    for (uint32_t free = FreeCells(search, row); free != 0; free &= free - 1) {
      const int bit = std::countr_zero(free);
      if (CoverCount(search, row, bit) == 0) continue;
      first = std::min(first, search.sweepColumns ? kWordBits - 1 - bit : row);
    }
  }
  return first;
}

// The free cells of `row` on the sweep's first two lines.
uint32_t FrontCells(const Search& search, int row, int firstLine) {
  const uint32_t free = FreeCells(search, row);
  if (search.sweepColumns) {
    const int bit = kWordBits - 1 - firstLine;
    const uint32_t lines = bit == 0 ? 1u : 3u << (bit - 1);
    return free & lines;
  }
  return row == firstLine || row == firstLine + 1 ? free : 0;
}

// The covered cell of the front with the fewest covering positions; its
// count, or INT_MAX when the front holds none.
int FewestOnFront(const Search& search, int firstLine, Choice& choice) {
  int best = INT_MAX;
  const int fromRow = search.sweepColumns ? 0 : firstLine;
  const int toRow = search.sweepColumns
                        ? search.boardRows
                        : std::min(search.boardRows, firstLine + 2);
  for (int row = fromRow; row < toRow; ++row) {
    for (uint32_t cells = FrontCells(search, row, firstLine); cells != 0;
         cells &= cells - 1) {
      const int bit = std::countr_zero(cells);
      const int count = CoverCount(search, row, bit);
      if (count == 0 || count >= best) continue;
      best = count;
      choice.cellRow = row;
      choice.cellBit = bit;
    }
  }
  return best;
}

// A free cell that only one position still covers, anywhere on the board:
// its piece has nowhere else to go, so it is placed before the sweep can
// use it up elsewhere.
bool ForcedCell(const Search& search, Choice& choice) {
  for (int row = 0; row < search.boardRows; ++row) {
    const uint32_t forced = search.single[row] & FreeCells(search, row);
    if (forced != 0) {
      choice.cellRow = row;
      choice.cellBit = std::countr_zero(forced);
      return true;
    }
  }
  return false;
}

// Judges the node the search stands on and picks what to branch on.
NodeState Examine(Search& search, Choice& choice) {
  if (search.remainingArea == 0) return NodeState::Solved;
  const int64_t spare = search.emptyCells - search.remainingArea;
  if (search.uncoveredFree > spare) return NodeState::Dead;
  const uint64_t reach = ReachableAreas(search);
  if (AreaSumsHaveGaps(search, reach) && RegionWaste(search, reach) > spare) {
    return NodeState::Dead;
  }
  choice.emptyAllowed = search.uncoveredFree < spare;
  int best = INT_MAX;
  if (ForcedCell(search, choice)) {
    best = 1;
  } else {
    const int firstLine = FirstLine(search);
    if (firstLine != INT_MAX) best = FewestOnFront(search, firstLine, choice);
  }
  if (choice.emptyAllowed && best != INT_MAX) ++best;
  choice.branch = Branch::OnCell;
  const int classCount = static_cast<int>(search.classes.size());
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

void PushLevel(Search& search, const Choice& choice) {
  Level level;
  level.branch = choice.branch;
  level.emptyAllowed = choice.emptyAllowed;
  level.cellRow = choice.cellRow;
  level.cellBit = choice.cellBit;
  level.klass = choice.klass;
  search.levels.push_back(level);
}

// Depth-first over the levels, one pass per step, for at most `passLimit`
// passes; a later call goes on where this one stopped.
RunEnd ContinueSearch(Search& search, int64_t passLimit) {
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
  for (int64_t pass = 0; pass < passLimit; ++pass) {
    if (search.levels.empty()) return RunEnd::Exhausted;
    ++search.passes;
    Level& level = search.levels.back();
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
  return search.levels.empty() ? RunEnd::Exhausted : RunEnd::OutOfPasses;
}

void ResetToRoot(Search& search) {
  while (!search.levels.empty()) {
    if (search.levels.back().placed) UndoOption(search, search.levels.back());
    search.levels.pop_back();
  }
  search.started = false;
}

// A fixed generator, so that every build counts the same passes.
uint64_t NextRandom(uint64_t& state) {
  state += 0x9e3779b97f4a7c15;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

// Larger shapes first; the first run keeps tray order among equal areas,
// later runs shuffle them.
void OrderClasses(Search& search, int run) {
  std::vector<int>& order = search.classOrder;
  std::iota(order.begin(), order.end(), 0);
  uint64_t state = static_cast<uint64_t>(run);
  for (size_t i = order.size(); run > 0 && i > 1; --i) {
    std::swap(order[i - 1], order[NextRandom(state) % i]);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return search.classes[a].shape.area > search.classes[b].shape.area;
  });
}

// Bits at or above the board's columns count as taken.
std::vector<uint32_t> TakenCells(const Tpole& board) {
  std::vector<uint32_t> taken(board.masks.size());
  const uint32_t outside = ~ColumnsMask(board.cols);
  for (size_t r = 0; r < taken.size(); ++r) {
    taken[r] = static_cast<uint32_t>(board.masks[r]) | outside;
  }
  return taken;
}

void SetUp(Search& search, const Tpole& board, const Tfishki& pieces) {
  search.boardRows = static_cast<int>(board.masks.size());
  search.sweepColumns = board.rows <= board.cols;
  search.occupied = TakenCells(board);
  search.classes = GroupPieces(pieces, search.occupied);
  const size_t classCount = search.classes.size();
  search.classOrder.resize(classCount);
  search.valid.assign(classCount * search.boardRows, 0);
  search.validCount.assign(classCount, 0);
  search.remaining.assign(classCount, 0);
  search.cover.assign(static_cast<size_t>(search.boardRows) * kWordBits, 0);
  search.single.assign(search.boardRows, 0);
  for (uint32_t row : search.occupied) search.emptyCells += CountBits(~row);
  search.uncoveredFree = search.emptyCells;  // until counted below
  size_t anchorTotal = 0;
  for (size_t k = 0; k < classCount; ++k) {
    const ShapeClass& klass = search.classes[k];
    search.remaining[k] = static_cast<int>(klass.members.size());
    CountPieceOfArea(search, klass.shape.area, search.remaining[k]);
    search.remainingArea +=
        static_cast<int64_t>(klass.shape.area) * search.remaining[k];
    for (int r = 0; r < search.boardRows; ++r) {
      const uint32_t shifts = klass.anchors[r];
      ValidRows(search, static_cast<int>(k))[r] = shifts;
      search.validCount[k] += CountBits(shifts);
      CountPositions(search, klass, r, shifts, +1);
    }
    anchorTotal += static_cast<size_t>(search.validCount[k]);
  }
  // Every trail entry drops at least one anchor, and one path drops each
  // anchor at most once; a level places one piece or leaves one cell empty.
  search.trail.reserve(anchorTotal);
  search.levels.reserve(pieces.size() + static_cast<size_t>(search.emptyCells) +
                        1);
  search.unvisited.assign(search.boardRows, 0);
  search.region.assign(search.boardRows, 0);
}

// The sweep search: always the first free cell in sweep order, covered by
// the first cell of some shape, or left empty while spare cells remain. No
// counts to keep, so a pass costs a few mask tests per class. It works in a
// space where the sweep runs along rows: the board itself, or the board
// turned so that its columns become rows (board cell (r, c) becomes working
// row c, bit boardRows - 1 - r: top of each column first).

struct SweepShape {
  std::vector<uint32_t> rows;
  int firstBit = 0;  // the highest bit of row 0: the shape's first cell
  int highBit = 0;   // the highest bit of the shape in the board's space
  int lastRow = 0;   // its last row in the board's space
  int area = 0;
};

struct SweepLevel {
  int cellRow = 0;
  int cellBit = 0;
  int nextClassPos = 0;
  bool emptyTried = false;
  bool placed = false;
  int placedClass = -1;  // -1: the cell was left empty
  int placedShift = 0;
};

struct Sweep {
  bool turned = false;
  int rows = 0;  // working rows
  int boardRows = 0;
  int boardCols = 0;
  std::vector<uint32_t> occupied;  // working space; bits past the width set
  std::vector<SweepShape> shapes;  // per class
  std::vector<uint32_t> fit;       // class-major anchors, working space
  std::vector<int> remaining;
  std::vector<SweepLevel> levels;
  std::vector<int> classOrder;
  int64_t spare = 0;
  int64_t remainingArea = 0;
  int64_t passes = 0;
  bool started = false;
};

// The shape in working space, turned when the sweep runs along columns.
SweepShape SweepShapeOf(const NormalShape& shape, bool turned) {
  SweepShape result;
  uint32_t used = 0;
  for (uint32_t row : shape.rows) used |= row;
  result.highBit = HighestBit(used);
  result.lastRow = static_cast<int>(shape.rows.size()) - 1;
  if (!turned) {
    result.rows = shape.rows;
  } else {
    result.rows.assign(static_cast<size_t>(result.highBit) + 1, 0);
    for (size_t j = 0; j < shape.rows.size(); ++j) {
      for (uint32_t bits = shape.rows[j]; bits != 0; bits &= bits - 1) {
        const int b = std::countr_zero(bits);
        result.rows[result.highBit - b] |= uint32_t{1} << (result.lastRow - j);
      }
    }
  }
  result.firstBit = HighestBit(result.rows[0]);
  result.area = shape.area;
  return result;
}

// Board anchor (row, shift) in working space, and back.
void ToWorking(const Sweep& sweep, const SweepShape& shape, int row, int shift,
               int& workRow, int& workShift) {
  if (!sweep.turned) {
    workRow = row;
    workShift = shift;
    return;
  }
  workRow = sweep.boardCols - 1 - shift - shape.highBit;
  workShift = sweep.boardRows - 1 - row - shape.lastRow;
}

void ToBoard(const Sweep& sweep, const SweepShape& shape, int workRow,
             int workShift, int& row, int& shift) {
  if (!sweep.turned) {
    row = workRow;
    shift = workShift;
    return;
  }
  shift = sweep.boardCols - 1 - shape.highBit - workRow;
  row = sweep.boardRows - 1 - shape.lastRow - workShift;
}

std::vector<uint32_t> WorkingBoard(const Search& search, const Sweep& sweep) {
  if (!sweep.turned) return search.occupied;
  std::vector<uint32_t> turned(static_cast<size_t>(sweep.rows),
                               ~ColumnsMask(sweep.boardRows));
  for (int r = 0; r < sweep.boardRows; ++r) {
    for (int c = 0; c < sweep.boardCols; ++c) {
      if ((search.occupied[r] >> (sweep.boardCols - 1 - c)) & 1) {
        turned[c] |= uint32_t{1} << (sweep.boardRows - 1 - r);
      }
    }
  }
  return turned;
}

// Sweeps along the longer side, so that the front is the shorter one.
void SetUpSweep(Sweep& sweep, const Search& search, int boardCols) {
  sweep.boardRows = search.boardRows;
  sweep.boardCols = boardCols;
  sweep.turned = boardCols > search.boardRows;
  sweep.rows = sweep.turned ? boardCols : search.boardRows;
  sweep.occupied = WorkingBoard(search, sweep);
  const size_t classCount = search.classes.size();
  sweep.fit.assign(classCount * sweep.rows, 0);
  for (size_t k = 0; k < classCount; ++k) {
    const ShapeClass& klass = search.classes[k];
    sweep.shapes.push_back(SweepShapeOf(klass.shape, sweep.turned));
    for (int r = 0; r < search.boardRows; ++r) {
      for (uint32_t shifts = klass.anchors[r]; shifts != 0;
           shifts &= shifts - 1) {
        int workRow = 0, workShift = 0;
        ToWorking(sweep, sweep.shapes[k], r, std::countr_zero(shifts), workRow,
                  workShift);
        sweep.fit[k * sweep.rows + workRow] |= uint32_t{1} << workShift;
      }
    }
  }
  sweep.remaining = search.remaining;
  sweep.classOrder = search.classOrder;
  sweep.remainingArea = search.remainingArea;
  sweep.spare = search.emptyCells - search.remainingArea;
  sweep.levels.reserve(search.levels.capacity());
}

bool SweepFits(const Sweep& sweep, const SweepShape& shape, int row,
               int shift) {
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    if (((shape.rows[j] << shift) & sweep.occupied[row + j]) != 0) {
      return false;
    }
  }
  return true;
}

void SweepMark(Sweep& sweep, const SweepShape& shape, int row, int shift,
               bool on) {
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    const uint32_t cells = shape.rows[j] << shift;
    if (on) {
      sweep.occupied[row + j] |= cells;
    } else {
      sweep.occupied[row + j] &= ~cells;
    }
  }
}

void UndoSweepOption(Sweep& sweep, SweepLevel& level) {
  if (level.placedClass >= 0) {
    const SweepShape& shape = sweep.shapes[level.placedClass];
    SweepMark(sweep, shape, level.cellRow, level.placedShift, false);
    ++sweep.remaining[level.placedClass];
    sweep.remainingArea += shape.area;
  } else {
    sweep.occupied[level.cellRow] &= ~(uint32_t{1} << level.cellBit);
    ++sweep.spare;
  }
  level.placed = false;
}

// Covers the level's cell with the next shape in class order that fits
// there, or leaves it empty; false when its options are exhausted.
bool TakeSweepOption(Sweep& sweep, SweepLevel& level) {
  const std::vector<int>& classOrder = sweep.classOrder;
  const int classCount = static_cast<int>(classOrder.size());
  while (level.nextClassPos < classCount) {
    const int k = classOrder[level.nextClassPos++];
    if (sweep.remaining[k] == 0) continue;
    const SweepShape& shape = sweep.shapes[k];
    const int shift = level.cellBit - shape.firstBit;
    if (shift < 0 ||
        ((sweep.fit[k * sweep.rows + level.cellRow] >> shift) & 1) == 0) {
      continue;
    }
    if (!SweepFits(sweep, shape, level.cellRow, shift)) continue;
    SweepMark(sweep, shape, level.cellRow, shift, true);
    --sweep.remaining[k];
    sweep.remainingArea -= shape.area;
    level.placed = true;
    level.placedClass = k;
    level.placedShift = shift;
    return true;
  }
  if (sweep.spare == 0 || level.emptyTried) return false;
  level.emptyTried = true;
  sweep.occupied[level.cellRow] |= uint32_t{1} << level.cellBit;
  --sweep.spare;
  level.placed = true;
  level.placedClass = -1;
  return true;
}

// The first free cell at or after working row `row`; false when none.
bool FirstFreeCell(const Sweep& sweep, int row, SweepLevel& level) {
  for (; row < sweep.rows; ++row) {
    const uint32_t free = ~sweep.occupied[row];
    if (free != 0) {
      level = SweepLevel{};
      level.cellRow = row;
      level.cellBit = HighestBit(free);
      return true;
    }
  }
  return false;
}

// The sweep, one pass per step, as ContinueSearch.
RunEnd ContinueSweep(Sweep& sweep, int64_t passLimit) {
  SweepLevel next;
  if (!sweep.started) {
    sweep.started = true;
    ++sweep.passes;
    if (sweep.remainingArea == 0) return RunEnd::Found;
    if (!FirstFreeCell(sweep, 0, next)) return RunEnd::Exhausted;
    sweep.levels.push_back(next);
  }
  for (int64_t pass = 0; pass < passLimit; ++pass) {
    if (sweep.levels.empty()) return RunEnd::Exhausted;
    ++sweep.passes;
    SweepLevel& level = sweep.levels.back();
    if (level.placed) UndoSweepOption(sweep, level);
    if (!TakeSweepOption(sweep, level)) {
      sweep.levels.pop_back();
      continue;
    }
    if (sweep.remainingArea == 0) return RunEnd::Found;
    if (FirstFreeCell(sweep, level.cellRow, next)) sweep.levels.push_back(next);
  }
  return sweep.levels.empty() ? RunEnd::Exhausted : RunEnd::OutOfPasses;
}

// A placed copy: its class and its board anchor.
struct PlacedCopy {
  int klass = 0;
  int row = 0;
  int shift = 0;
};

std::vector<PlacedCopy> CountSearchPacking(const Search& search) {
  std::vector<PlacedCopy> packing;
  for (const Level& level : search.levels) {
    if (level.placed && level.placedClass >= 0) {
      packing.push_back(
          {level.placedClass, level.placedRow, level.placedShift});
    }
  }
  return packing;
}

std::vector<PlacedCopy> SweepPacking(const Sweep& sweep) {
  std::vector<PlacedCopy> packing;
  for (const SweepLevel& level : sweep.levels) {
    if (!level.placed || level.placedClass < 0) continue;
    PlacedCopy copy;
    copy.klass = level.placedClass;
    ToBoard(sweep, sweep.shapes[level.placedClass], level.cellRow,
            level.placedShift, copy.row, copy.shift);
    packing.push_back(copy);
  }
  return packing;
}

// Three complete searches share the work in rounds of doubling pass
// budgets: the sweep and the counting search, each going on where it
// stopped, and a counting search that starts afresh every round with
// shapes of equal area in another order. Whichever ends first decides: with
// a packing, or exhausted, which proves that there is none.
bool SearchInRounds(Search& search, Search& restarted, Sweep& sweep,
                    std::vector<PlacedCopy>& packing) {
  int64_t passLimit = kFirstRoundPasses;
  for (int round = 1;; ++round) {
    RunEnd end = ContinueSweep(sweep, passLimit * kSweepPassRatio);
    if (end == RunEnd::Found) packing = SweepPacking(sweep);
    if (end != RunEnd::OutOfPasses) return end == RunEnd::Found;
    end = ContinueSearch(search, passLimit);
    if (end == RunEnd::Found) packing = CountSearchPacking(search);
    if (end != RunEnd::OutOfPasses) return end == RunEnd::Found;
    ResetToRoot(restarted);
    OrderClasses(restarted, round);
    end = ContinueSearch(restarted, passLimit);
    if (end == RunEnd::Found) packing = CountSearchPacking(restarted);
    if (end != RunEnd::OutOfPasses) return end == RunEnd::Found;
    passLimit *= 2;
  }
}

// The index in the piece's own list of the placement with this anchor.
int PlacementIndex(const elem& piece, const NormalShape& shape, int row,
                   int shift) {
  for (size_t i = 0; i < piece.placements.size(); ++i) {
    const Tplace place = piece.placements[i];
    if (place.row + shape.topRow == row &&
        place.shift + shape.lowBit == shift) {
      return static_cast<int>(i);
    }
  }
  return 0;  // not reached: every anchor came from the piece's list
}

// Hands each class's placed copies to its pieces in tray order; pieces
// without cells keep their first placement.
void RecordPacking(const Search& search, const std::vector<PlacedCopy>& packing,
                   const Tfishki& pieces) {
  searchStack.resize(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    searchStack[i].last =
        static_cast<uint16_t>(pieces[i].placements.size() - 1);
    searchStack[i].current = 0;
  }
  std::vector<size_t> handedOut(search.classes.size(), 0);
  for (const PlacedCopy& copy : packing) {
    const ShapeClass& klass = search.classes[copy.klass];
    const int piece = klass.members[handedOut[copy.klass]++];
    searchStack[piece].current = static_cast<uint16_t>(
        PlacementIndex(pieces[piece], klass.shape, copy.row, copy.shift));
  }
}

bool EveryPieceListed(const Tfishki& pieces) {
  return std::none_of(pieces.begin(), pieces.end(), [](const elem& piece) {
    return piece.placements.empty();
  });
}

}  // namespace

PackingOutcome CompleteSearch(const Tpole& board, const Tfishki& pieces) {
  if (!BoardWithinLimits(board) || pieces.size() > 65535) {
    return PackingOutcome::OutOfLimits;
  }
  if (pieces.empty() || !EveryPieceListed(pieces)) {
    return PackingOutcome::NoPacking;
  }
  Search search;
  SetUp(search, board, pieces);
  OrderClasses(search, 0);
  Search restarted = search;  // copies hold no spare capacity
  restarted.trail.reserve(search.trail.capacity());
  restarted.levels.reserve(search.levels.capacity());
  Sweep sweep;
  SetUpSweep(sweep, search, board.cols);
  std::vector<PlacedCopy> packing;
  const bool found = search.remainingArea <= search.emptyCells &&
                     SearchInRounds(search, restarted, sweep, packing);
  stepCount += search.passes + restarted.passes + sweep.passes;
  if (!found) return PackingOutcome::NoPacking;
  RecordPacking(search, packing, pieces);
  return PackingOutcome::Found;
}
