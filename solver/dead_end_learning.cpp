// Learning from dead ends: see solver/dead_end_learning.h.
#include "solver/dead_end_learning.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#include "solver/counting_search.h"

namespace {

int LevelIndex(const CountingSearch& search, const CountingLevel& level) {
  return static_cast<int>(&level - search.levels.data());
}

// Writes (or, with -1, clears) the level as the owner of its piece's cells.
void MarkOwner(CountingSearch& search, const CountingLevel& level, int owner) {
  const ShapeClass& klass = (*search.classes)[level.placedClass];
  for (size_t c = 0; c < klass.cellRow.size(); ++c) {
    const int row = level.placedRow + klass.cellRow[c];
    const int bit = level.placedShift + klass.cellBit[c];
    search.learning.owner[static_cast<size_t>(row) * kMaskBits + bit] = owner;
  }
}

uint32_t PlacementKey(int k, int row, int shift) {
  return (static_cast<uint32_t>(k) * 256 + static_cast<uint32_t>(row)) *
             kMaskBits +
         static_cast<uint32_t>(shift);
}

// The level whose piece stands at the placement now, or -1 (nogoods hold
// classes of one piece only).
int LevelPlacing(const CountingSearch& search, const LearnedPlacement& p) {
  const int level = search.learning.latestCopy[p.klass];
  if (level < 0) return -1;
  const CountingLevel& placed = search.levels[level];
  return placed.placedRow == p.row && placed.placedShift == p.shift ? level
                                                                    : -1;
}

bool Holds(const Nogood& nogood, int k, int row, int shift) {
  for (int i = 0; i < nogood.size; ++i) {
    const LearnedPlacement& p = nogood.placements[i];
    if (p.klass == k && p.row == row && p.shift == shift) return true;
  }
  return false;
}

// After the level's piece is placed: a nogood with every placement on the
// board marks the node dead; one with all but one drops that one's anchor.
void ApplyNogoods(CountingSearch& search, const CountingLevel& level) {
  const auto found = search.learning.nogoodsWith.find(
      PlacementKey(level.placedClass, level.placedRow, level.placedShift));
  if (found == search.learning.nogoodsWith.end()) return;
  for (int32_t id : found->second) {
    const Nogood& nogood = search.learning.nogoods[id];
    ++search.work;
    if (!Holds(nogood, level.placedClass, level.placedRow, level.placedShift))
      continue;  // its slot was taken by a newer one
    int open = -1, openCount = 0;
    for (int i = 0; i < nogood.size && openCount < 2; ++i) {
      if (LevelPlacing(search, nogood.placements[i]) < 0) {
        open = i;
        ++openCount;
      }
    }
    if (openCount == 0) {
      search.learning.violated = id;
      return;
    }
    if (openCount > 1) continue;
    const LearnedPlacement& last = nogood.placements[open];
    if ((ValidRows(search, last.klass)[last.row] >> last.shift & 1) == 0)
      continue;
    RemoveAnchors(search, last.klass, last.row, uint32_t{1} << last.shift);
    search.learning.droppedBy[PlacementKey(last.klass, last.row, last.shift)] =
        id;
  }
}

// Why a dead end is dead: a set of levels (search.learning.reason) whose
// pieces, wherever the other pieces go, leave no packing. Each reason holds
// only because every free cell must be covered, so it is worked out only when
// there are no spare cells.

void AddToReason(CountingSearch& search, int level) {
  search.learning.reason[static_cast<size_t>(level) >> 6] |= uint64_t{1}
                                                             << (level & 63);
}

// Every level below `depth`: the reason of plain backtracking, for dead ends
// whose cause is not worked out.
void ReasonIsEveryLevelBelow(CountingSearch& search, int depth) {
  std::fill(search.learning.reason.begin(), search.learning.reason.end(), 0);
  for (int level = 0; level < depth; ++level) AddToReason(search, level);
}

// The levels of the other placements of the nogood that dropped the anchor,
// when they are all on the board still.
bool AddNogoodReason(CountingSearch& search, int k, int row, int shift) {
  const auto dropped =
      search.learning.droppedBy.find(PlacementKey(k, row, shift));
  if (dropped == search.learning.droppedBy.end()) return false;
  const Nogood& nogood = search.learning.nogoods[dropped->second];
  if (!Holds(nogood, k, row, shift)) return false;
  int levels[kMaxNogoodSize];
  for (int i = 0; i < nogood.size; ++i) {
    const LearnedPlacement& p = nogood.placements[i];
    if (p.klass == k && p.row == row && p.shift == shift) {
      levels[i] = -1;
      continue;
    }
    levels[i] = LevelPlacing(search, p);
    if (levels[i] < 0) return false;
  }
  for (int i = 0; i < nogood.size; ++i) {
    if (levels[i] >= 0) AddToReason(search, levels[i]);
  }
  return true;
}

// Adds why the class's position at anchor (row, shift), valid on the empty
// board, is not valid now: the earliest piece it meets, or else the levels
// that placed the class's copies (the copies used up, or the copies before
// it held to later anchors). False when there is neither.
bool AddAnchorReason(CountingSearch& search, int k, int row, int shift) {
  const ShapeClass& klass = (*search.classes)[k];
  // About one cover count update per shape row looked at.
  search.work += static_cast<int64_t>(klass.shape.rows.size());
  int earliest = INT_MAX;
  for (size_t j = 0; j < klass.shape.rows.size(); ++j) {
    const size_t r = static_cast<size_t>(row) + j;
    for (uint32_t hit = (klass.shape.rows[j] << shift) & search.occupied[r];
         hit != 0; hit &= hit - 1) {
      const int owner = search.learning.owner[r * kMaskBits + LowestBit(hit)];
      if (owner >= 0) earliest = std::min(earliest, owner);
    }
  }
  if (earliest != INT_MAX) {
    AddToReason(search, earliest);
    return true;
  }
  if (search.learning.latestCopy[k] < 0)
    return AddNogoodReason(search, k, row, shift);
  for (int level = search.learning.latestCopy[k]; level >= 0;
       level = search.levels[level].previousCopy) {
    AddToReason(search, level);
  }
  return true;
}

// Why no position left covers the cell, but those still valid.
bool AddCellReason(CountingSearch& search, int row, int bit) {
  const int classCount = static_cast<int>(search.classes->size());
  for (int k = 0; k < classCount; ++k) {
    const ShapeClass& klass = (*search.classes)[k];
    const int height = static_cast<int>(klass.shape.rows.size());
    const uint32_t* valid = ValidRows(search, k);
    ++search.work;
    for (size_t c = 0; c < klass.cellRow.size(); ++c) {
      const int r = row - klass.cellRow[c];
      const int shift = bit - klass.cellBit[c];
      if (r < 0 || shift < 0 || r + height > search.boardRows) continue;
      if (((klass.anchors[r] & ~valid[r]) >> shift & 1) == 0) continue;
      if (!AddAnchorReason(search, k, r, shift)) return false;
    }
  }
  return true;
}

// Why the class has lost the anchors it no longer has.
bool AddClassReason(CountingSearch& search, int k) {
  const ShapeClass& klass = (*search.classes)[k];
  const uint32_t* valid = ValidRows(search, k);
  for (int r = 0; r < search.boardRows; ++r) {
    for (uint32_t lost = klass.anchors[r] & ~valid[r]; lost != 0;
         lost &= lost - 1) {
      if (!AddAnchorReason(search, k, r, LowestBit(lost))) return false;
    }
  }
  return true;
}

// The levels whose pieces border the region in search.region (rows top to
// bottom), into search.learning.reason; the areas of their pieces taken from
// `areas`.
void AddRegionBorder(CountingSearch& search, int top, int bottom,
                     std::array<int, kMaxSmallRegion + 1>& areas) {
  const uint32_t* region = search.region.data();
  for (int r = std::max(0, top - 1);
       r <= std::min(search.boardRows - 1, bottom + 1); ++r) {
    uint32_t next = (r >= top && r <= bottom) ? region[r] : 0;
    uint32_t touching = (next << 1) | (next >> 1);
    if (r > top && r - 1 <= bottom) touching |= region[r - 1];
    if (r < bottom && r + 1 >= top) touching |= region[r + 1];
    for (uint32_t cells = touching & search.occupied[r] & ~next; cells != 0;
         cells &= cells - 1) {
      const int level =
          search.learning
              .owner[static_cast<size_t>(r) * kMaskBits + LowestBit(cells)];
      if (level < 0) continue;
      const size_t word = static_cast<size_t>(level) >> 6;
      const uint64_t bitOf = uint64_t{1} << (level & 63);
      if ((search.learning.reason[word] & bitOf) != 0) continue;
      search.learning.reason[word] |= bitOf;
      const int area =
          (*search.classes)[search.levels[level].placedClass].shape.area;
      if (area <= kMaxSmallRegion) --areas[area];
    }
  }
}

// A region of free cells that no pieces can fill but those that border it:
// its size is no sum of the areas of every other piece, placed or not. Its
// border is the reason.
bool FindRegionReason(CountingSearch& search) {
  const int rows = search.boardRows;
  for (int r = 0; r < rows; ++r) search.unvisited[r] = ~search.occupied[r];
  std::array<int, kMaxSmallRegion + 1> allAreas{};
  for (const ShapeClass& klass : *search.classes) {
    if (klass.shape.area <= kMaxSmallRegion) {
      allAreas[klass.shape.area] += static_cast<int>(klass.members.size());
    }
  }
  bool found = false;
  for (int seedRow = 0; seedRow < rows && !found; ++seedRow) {
    while (search.unvisited[seedRow] != 0 && !found) {
      const uint32_t seed = search.unvisited[seedRow];
      int top = 0, bottom = 0;
      FloodRegion(search, seedRow, seed & (~seed + 1), top, bottom);
      int size = 0;
      for (int r = top; r <= bottom; ++r) size += BitCount(search.region[r]);
      search.work += bottom - top + 1;
      if (size <= kMaxSmallRegion) {
        std::fill(search.learning.reason.begin(), search.learning.reason.end(),
                  0);
        std::array<int, kMaxSmallRegion + 1> areas = allAreas;
        AddRegionBorder(search, top, bottom, areas);
        uint64_t reach = 1;
        for (int area = 1; area <= size; ++area) {
          for (int c = std::min(areas[area], size / area); c > 0; --c) {
            reach |= reach << area;
          }
        }
        found = ((reach >> size) & 1) == 0;
      }
      for (int r = top; r <= bottom; ++r) {
        search.unvisited[r] &= ~search.region[r];
        search.region[r] = 0;
      }
    }
  }
  return found;
}

void IndexNogood(CountingSearch& search, int32_t id) {
  const Nogood& nogood = search.learning.nogoods[id];
  for (int i = 0; i < nogood.size; ++i) {
    const LearnedPlacement& p = nogood.placements[i];
    search.learning.nogoodsWith[PlacementKey(p.klass, p.row, p.shift)]
        .push_back(id);
  }
  search.learning.indexEntries += static_cast<size_t>(nogood.size);
}

// Keeps search.learning.reason, while its levels still hold their pieces, as a
// nogood when it is short and its classes hold one piece each; the oldest
// gives way once the store is full.
void LearnNogood(CountingSearch& search) {
  Nogood nogood;
  for (size_t w = 0; w < search.learning.conflictWords; ++w) {
    for (uint64_t bits = search.learning.reason[w]; bits != 0;
         bits &= bits - 1) {
      if (nogood.size == kMaxNogoodSize) return;
      const CountingLevel& level =
          search.levels[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
      if (!level.placed || level.placedClass < 0 ||
          (*search.classes)[level.placedClass].members.size() != 1)
        return;
      nogood.placements[nogood.size++] = {
          level.placedClass, static_cast<int16_t>(level.placedRow),
          static_cast<int16_t>(level.placedShift)};
    }
  }
  if (nogood.size < 2) return;
  const auto id =
      static_cast<int32_t>(search.learning.nextNogood % kMaxNogoods);
  if (search.learning.nogoods.size() < kMaxNogoods) {
    search.learning.nogoods.push_back(nogood);
  } else {
    search.learning.nogoods[id] = nogood;
  }
  ++search.learning.nextNogood;
  IndexNogood(search, id);
  // Replaced nogoods leave their ids behind in the index: rebuilt now and
  // then, it stays in proportion to the store.
  if (search.learning.indexEntries > 4 * kMaxNogoods * kMaxNogoodSize / 2) {
    search.learning.nogoodsWith.clear();
    search.learning.indexEntries = 0;
    for (size_t i = 0; i < search.learning.nogoods.size(); ++i) {
      IndexNogood(search, static_cast<int32_t>(i));
    }
  }
}

}  // namespace

void NotePlaced(CountingSearch& search, CountingLevel& level) {
  if (!search.learning.on || level.placedClass < 0) return;
  const int index = LevelIndex(search, level);
  MarkOwner(search, level, index);
  level.previousCopy = search.learning.latestCopy[level.placedClass];
  search.learning.latestCopy[level.placedClass] = index;
  ApplyNogoods(search, level);
}

void NoteLifted(CountingSearch& search, const CountingLevel& level) {
  search.learning.violated = -1;
  if (!search.learning.on || level.placedClass < 0) return;
  MarkOwner(search, level, -1);
  search.learning.latestCopy[level.placedClass] = level.previousCopy;
}

// Why the node the search stands on is dead, into search.learning.reason.
void FindDeadEndReason(CountingSearch& search, int depth) {
  std::fill(search.learning.reason.begin(), search.learning.reason.end(), 0);
  if (search.learning.violated >= 0) {
    const Nogood& nogood = search.learning.nogoods[search.learning.violated];
    search.learning.violated = -1;
    for (int i = 0; i < nogood.size; ++i) {
      const int level = LevelPlacing(search, nogood.placements[i]);
      if (level < 0) {
        ReasonIsEveryLevelBelow(search, depth);
        return;
      }
      AddToReason(search, level);
    }
    return;
  }
  for (int r = 0; r < search.boardRows; ++r) {
    const uint32_t uncovered = ~search.occupied[r] & ~search.coverable[r];
    if (uncovered == 0) continue;
    if (!AddCellReason(search, r, LowestBit(uncovered))) {
      ReasonIsEveryLevelBelow(search, depth);
    }
    return;
  }
  if (search.connectedShapes && FindRegionReason(search)) return;
  std::fill(search.learning.reason.begin(), search.learning.reason.end(), 0);
  const int classCount = static_cast<int>(search.classes->size());
  for (int k = 0; k < classCount; ++k) {
    if (search.remaining[k] == 0 || search.validCount[k] >= search.remaining[k])
      continue;
    if (!AddClassReason(search, k)) ReasonIsEveryLevelBelow(search, depth);
    return;
  }
  ReasonIsEveryLevelBelow(search, depth);
}

// Why a level that has run out of options had no others, at the state it
// was entered in, together with what its options ran into.
void FindExhaustedReason(CountingSearch& search, const CountingLevel& level) {
  const int index = LevelIndex(search, level);
  std::fill(search.learning.reason.begin(), search.learning.reason.end(), 0);
  const bool known = level.branch == Branch::OnClass
                         ? AddClassReason(search, level.klass)
                         : AddCellReason(search, level.cellRow, level.cellBit);
  if (!known) ReasonIsEveryLevelBelow(search, index);
  const uint64_t* conflicts =
      search.learning.conflicts.data() +
      static_cast<size_t>(index) * search.learning.conflictWords;
  for (size_t w = 0; w < search.learning.conflictWords; ++w)
    search.learning.reason[w] |= conflicts[w];
}

void ClearConflicts(CountingSearch& search, int level) {
  if (!search.learning.on) return;
  std::fill_n(search.learning.conflicts.data() +
                  static_cast<size_t>(level) * search.learning.conflictWords,
              search.learning.conflictWords, 0);
}

int LatestLevelOfReason(const CountingSearch& search) {
  for (size_t w = search.learning.conflictWords; w-- > 0;) {
    const uint64_t bits = search.learning.reason[w];
    if (bits != 0)
      return static_cast<int>(w * 64) + 63 - std::countl_zero(bits);
  }
  return -1;
}

void HandReasonTo(CountingSearch& search, int target) {
  LearnNogood(search);
  search.learning.reason[static_cast<size_t>(target) >> 6] &=
      ~(uint64_t{1} << (target & 63));
  uint64_t* conflicts =
      search.learning.conflicts.data() +
      static_cast<size_t>(target) * search.learning.conflictWords;
  for (size_t w = 0; w < search.learning.conflictWords; ++w) {
    conflicts[w] |= search.learning.reason[w];
  }
}

void SetUpLearning(CountingSearch& search, size_t pieceCount) {
  search.learning.on = search.emptyCells == search.remainingArea;
  if (!search.learning.on) return;
  const size_t classCount = search.classes->size();
  search.learning.owner.assign(
      static_cast<size_t>(search.boardRows) * kMaskBits, -1);
  search.learning.latestCopy.assign(classCount, -1);
  search.learning.conflictWords = pieceCount / 64 + 1;
  search.learning.conflicts.assign(
      (pieceCount + 1) * search.learning.conflictWords, 0);
  search.learning.reason.assign(search.learning.conflictWords, 0);
}
