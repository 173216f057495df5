#include "solver/sweep_search.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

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
        const int b = LowestBit(bits);
        result.rows[result.highBit - b] |= uint32_t{1} << (result.lastRow - j);
      }
    }
  }
  result.firstBit = HighestBit(result.rows[0]);
  result.area = shape.area;
  return result;
}

// Board anchor (row, shift) in working space, and back.
void ToWorking(const SweepSearch& sweep, const SweepShape& shape, int row,
               int shift, int& workRow, int& workShift) {
  if (!sweep.turned) {
    workRow = row;
    workShift = shift;
    return;
  }
  workRow = sweep.boardCols - 1 - shift - shape.highBit;
  workShift = sweep.boardRows - 1 - row - shape.lastRow;
}

void ToBoard(const SweepSearch& sweep, const SweepShape& shape, int workRow,
             int workShift, int& row, int& shift) {
  if (!sweep.turned) {
    row = workRow;
    shift = workShift;
    return;
  }
  shift = sweep.boardCols - 1 - shape.highBit - workRow;
  row = sweep.boardRows - 1 - shape.lastRow - workShift;
}

std::vector<uint32_t> WorkingBoard(const std::vector<uint32_t>& taken,
                                   const SweepSearch& sweep) {
  if (!sweep.turned) return taken;
  // Turned, a working row holds boardRows < 32 cells.
  std::vector<uint32_t> turned(static_cast<size_t>(sweep.rows),
                               ~ColumnsMask(sweep.boardRows));
  for (int r = 0; r < sweep.boardRows; ++r) {
    for (int c = 0; c < sweep.boardCols; ++c) {
      if ((taken[r] >> (sweep.boardCols - 1 - c)) & 1) {
        turned[c] |= uint32_t{1} << (sweep.boardRows - 1 - r);
      }
    }
  }
  return turned;
}

}  // namespace

void SetUpSweepSearch(SweepSearch& sweep,
                      const std::vector<ShapeClass>& classes,
                      const std::vector<uint32_t>& taken, int boardCols,
                      size_t pieceCount, bool tallFirst) {
  sweep.boardRows = static_cast<int>(taken.size());
  sweep.boardCols = boardCols;
  sweep.turned = boardCols > sweep.boardRows;
  sweep.rows = sweep.turned ? boardCols : sweep.boardRows;
  sweep.occupied = WorkingBoard(taken, sweep);
  const size_t classCount = classes.size();
  sweep.fit.assign(classCount * sweep.rows, 0);
  sweep.remaining.assign(classCount, 0);
  sweep.remainingArea = 0;
  for (size_t k = 0; k < classCount; ++k) {
    const ShapeClass& klass = classes[k];
    sweep.shapes.push_back(SweepShapeOf(klass.shape, sweep.turned));
    for (int r = 0; r < sweep.boardRows; ++r) {
      for (uint32_t shifts = klass.anchors[r]; shifts != 0;
           shifts &= shifts - 1) {
        int workRow = 0, workShift = 0;
        ToWorking(sweep, sweep.shapes[k], r, LowestBit(shifts), workRow,
                  workShift);
        sweep.fit[k * sweep.rows + workRow] |= uint32_t{1} << workShift;
      }
    }
    sweep.remaining[k] = static_cast<int>(klass.members.size());
    sweep.remainingArea +=
        static_cast<int64_t>(klass.shape.area) * sweep.remaining[k];
  }
  int64_t freeCells = 0;
  for (uint32_t row : taken) freeCells += BitCount(~row);
  sweep.spare = freeCells - sweep.remainingArea;
  sweep.copies = sweep.remaining;
  sweep.pieceArea = sweep.remainingArea;
  // Pockets of one or two free cells can only take shapes that small, or
  // shapes in parts, and stay empty only while spare cells remain.
  int smallest = INT_MAX;
  bool connected = true;
  for (const ShapeClass& klass : classes) {
    smallest = std::min(smallest, klass.shape.area);
    connected = connected && ShapeIsConnected(klass.shape);
  }
  sweep.pocketsDead = sweep.spare == 0 && connected && smallest >= 2;
  sweep.pairsDead = sweep.pocketsDead && smallest >= 3;
  OrderClasses(classes, 0, sweep.classOrder);
  // Taller shapes first: near the end of the sweep too few lines are left
  // for them.
  if (tallFirst) {
    std::stable_sort(sweep.classOrder.begin(), sweep.classOrder.end(),
                     [&sweep](int a, int b) {
                       return sweep.shapes[a].rows.size() >
                              sweep.shapes[b].rows.size();
                     });
  }
  // A level covers one cell or leaves one empty.
  sweep.levels.reserve(pieceCount + static_cast<size_t>(freeCells) + 1);
}

namespace {

bool SweepFits(const SweepSearch& sweep, const SweepOption& option, int row,
               int shift) {
  for (int j = 0; j < option.height; ++j) {
    if (((option.rows[j] << shift) & sweep.occupied[row + j]) != 0) {
      return false;
    }
  }
  return true;
}

void SweepMark(SweepSearch& sweep, const SweepShape& shape, int row, int shift,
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

void UndoSweepOption(SweepSearch& sweep, SweepLevel& level) {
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

// What a pass needs of each class, side by side in class order, so that
// trying a shape touches one small record.
void ListOptions(SweepSearch& sweep) {
  sweep.options.clear();
  for (int k : sweep.classOrder) {
    const SweepShape& shape = sweep.shapes[k];
    sweep.options.push_back(
        {shape.rows.data(),
         sweep.fit.data() + static_cast<size_t>(k) * sweep.rows, k,
         shape.firstBit, static_cast<int>(shape.rows.size())});
  }
}

uint32_t FreeRow(const SweepSearch& sweep, int row) {
  return row < 0 || row >= sweep.rows ? 0 : ~sweep.occupied[row];
}

// True when a shape just placed on rows top to top + height - 1 leaves a
// region of free cells too small for any shape: a cell with no free
// neighbour, or (when every shape has three cells or more) two free cells
// that only have each other.
bool LeavesPocket(const SweepSearch& sweep, int top, int height) {
  uint32_t onePrevious = 0;
  for (int row = top - 2; row <= top + height + 1; ++row) {
    const uint32_t free = FreeRow(sweep, row);
    const uint32_t left = free << 1, right = free >> 1;
    const uint32_t up = FreeRow(sweep, row - 1), down = FreeRow(sweep, row + 1);
    const uint32_t any = left | right | up | down;
    const uint32_t two =
        (left & right) | ((left | right) & (up | down)) | (up & down);
    const uint32_t alone = free & ~any;
    const uint32_t one = free & any & ~two;
    if (alone != 0 && row >= top - 1 && row <= top + height) return true;
    if (sweep.pairsDead && ((one & (one >> 1)) | (one & onePrevious)) != 0) {
      return true;
    }
    onePrevious = one;
  }
  return false;
}

// True when the class has fallen behind its share: at least one copy fewer
// placed than its part of the area placed so far would give it. The level's
// own state decides it, so it reads the same whenever the search is back at
// that level.
bool FallenBehind(const SweepSearch& sweep, int k, int64_t placedArea) {
  const int64_t placed = sweep.copies[k] - sweep.remaining[k];
  return placedArea * sweep.copies[k] >= (placed + 1) * sweep.pieceArea;
}

// Covers the level's cell with the next shape that fits there, or leaves it
// empty; false when its options are exhausted. The shapes that have fallen
// behind come first, then the others, each in class order. A shape that
// leaves a pocket is passed over when no shape could fill it.
bool TakeSweepOption(SweepSearch& sweep, SweepLevel& level) {
  const int classCount = static_cast<int>(sweep.options.size());
  const int64_t placedArea = sweep.pieceArea - sweep.remainingArea;
  while (level.nextClassPos < 2 * classCount) {
    ++sweep.work;
    const bool behindRound = level.nextClassPos < classCount;
    const SweepOption& option =
        sweep.options[level.nextClassPos++ % classCount];
    const int k = option.klass;
    if (sweep.remaining[k] == 0 ||
        FallenBehind(sweep, k, placedArea) != behindRound) {
      continue;
    }
    const int shift = level.cellBit - option.firstBit;
    if (shift < 0 || ((option.fit[level.cellRow] >> shift) & 1) == 0) {
      continue;
    }
    if (!SweepFits(sweep, option, level.cellRow, shift)) continue;
    const SweepShape& shape = sweep.shapes[k];
    SweepMark(sweep, shape, level.cellRow, shift, true);
    if (sweep.pocketsDead &&
        LeavesPocket(sweep, level.cellRow,
                     static_cast<int>(shape.rows.size()))) {
      SweepMark(sweep, shape, level.cellRow, shift, false);
      continue;
    }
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
bool FirstFreeCell(const SweepSearch& sweep, int row, SweepLevel& level) {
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

}  // namespace

RunEnd ContinueSweepSearch(SweepSearch& sweep, int64_t workLimit) {
  SweepLevel next;
  if (!sweep.started) {
    sweep.started = true;
    ListOptions(sweep);
    ++sweep.passes;
    if (sweep.remainingArea == 0) return RunEnd::Found;
    if (!FirstFreeCell(sweep, 0, next)) return RunEnd::Exhausted;
    sweep.levels.push_back(next);
  }
  const int64_t workEnd = sweep.work + workLimit * kSweepWorkScale;
  while (sweep.work < workEnd) {
    if (sweep.levels.empty()) return RunEnd::Exhausted;
    ++sweep.passes;
    sweep.work += kSweepWorkPerPass;
    SweepLevel& level = sweep.levels.back();
    if (level.placed && sweep.deepestUnwritten) {
      sweep.deepestPacking = SweepPacking(sweep);
      sweep.deepestUnwritten = false;
    }
    if (level.placed) UndoSweepOption(sweep, level);
    if (!TakeSweepOption(sweep, level)) {
      sweep.levels.pop_back();
      continue;
    }
    if (sweep.remainingArea == 0) return RunEnd::Found;
    if (sweep.remainingArea < sweep.leastAreaLeft) {
      sweep.leastAreaLeft = sweep.remainingArea;
      sweep.deepestUnwritten = true;
    }
    if (FirstFreeCell(sweep, level.cellRow, next)) sweep.levels.push_back(next);
  }
  return sweep.levels.empty() ? RunEnd::Exhausted : RunEnd::Paused;
}

std::vector<PlacedCopy> SweepPacking(const SweepSearch& sweep) {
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
