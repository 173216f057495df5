#include "solver/sweep_search.h"

#include <algorithm>
#include <bit>

namespace {

// A sweep pass costs about two cover count updates of the counting search,
// and a sixteenth more for every shape it tries at its cell.
constexpr int64_t kWorkScale = 16;
constexpr int64_t kWorkPerPass = 32;

// The shape in working space, turned when the sweep runs along columns.
SweepShape SweepShapeOf(const NormalShape& shape, bool turned) {
  SweepShape result;
  uint32_t used = 0;
  for (uint32_t row : shape.rows) used |= row;
  result.highBit = MaskHighestBit(used);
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
  result.firstBit = MaskHighestBit(result.rows[0]);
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
                               ~((uint32_t{1} << sweep.boardRows) - 1));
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
                      size_t pieceCount) {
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
        ToWorking(sweep, sweep.shapes[k], r, std::countr_zero(shifts), workRow,
                  workShift);
        sweep.fit[k * sweep.rows + workRow] |= uint32_t{1} << workShift;
      }
    }
    sweep.remaining[k] = static_cast<int>(klass.members.size());
    sweep.remainingArea +=
        static_cast<int64_t>(klass.shape.area) * sweep.remaining[k];
  }
  int64_t freeCells = 0;
  for (uint32_t row : taken) freeCells += MaskBitCount(~row);
  sweep.spare = freeCells - sweep.remainingArea;
  // A cell with no free neighbour can only take a single-cell shape, or
  // one in parts.
  sweep.lonelyCellsDead =
      sweep.spare == 0 &&
      std::all_of(classes.begin(), classes.end(), [](const ShapeClass& klass) {
        return klass.shape.area > 1 && ShapeIsConnected(klass.shape);
      });
  OrderClasses(classes, 0, sweep.classOrder);
  // A level covers one cell or leaves one empty.
  sweep.levels.reserve(pieceCount + static_cast<size_t>(freeCells) + 1);
}

namespace {

bool SweepFits(const SweepSearch& sweep, const SweepShape& shape, int row,
               int shift) {
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    if (((shape.rows[j] << shift) & sweep.occupied[row + j]) != 0) {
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

// True when a free cell in rows top - 1 to top + height has no free cell
// beside it, above or below.
bool LeavesCellAlone(const SweepSearch& sweep, int top, int height) {
  const int last = std::min(sweep.rows - 1, top + height);
  for (int row = std::max(0, top - 1); row <= last; ++row) {
    const uint32_t free = ~sweep.occupied[row];
    const uint32_t above = row > 0 ? ~sweep.occupied[row - 1] : 0;
    const uint32_t below = row + 1 < sweep.rows ? ~sweep.occupied[row + 1] : 0;
    if ((free & ~(free << 1) & ~(free >> 1) & ~above & ~below) != 0) {
      return true;
    }
  }
  return false;
}

// Covers the level's cell with the next shape in class order that fits
// there, or leaves it empty; false when its options are exhausted. A shape
// that leaves a free cell alone is passed over when such a cell can never
// be filled.
bool TakeSweepOption(SweepSearch& sweep, SweepLevel& level) {
  const std::vector<int>& classOrder = sweep.classOrder;
  const int classCount = static_cast<int>(classOrder.size());
  while (level.nextClassPos < classCount) {
    ++sweep.work;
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
    if (sweep.lonelyCellsDead &&
        LeavesCellAlone(sweep, level.cellRow,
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
      level.cellBit = MaskHighestBit(free);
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
    ++sweep.passes;
    if (sweep.remainingArea == 0) return RunEnd::Found;
    if (!FirstFreeCell(sweep, 0, next)) return RunEnd::Exhausted;
    sweep.levels.push_back(next);
  }
  const int64_t workEnd = sweep.work + workLimit * kWorkScale;
  while (sweep.work < workEnd) {
    if (sweep.levels.empty()) return RunEnd::Exhausted;
    ++sweep.passes;
    sweep.work += kWorkPerPass;
    SweepLevel& level = sweep.levels.back();
    if (level.placed) UndoSweepOption(sweep, level);
    if (!TakeSweepOption(sweep, level)) {
      sweep.levels.pop_back();
      continue;
    }
    if (sweep.remainingArea == 0) return RunEnd::Found;
    if (FirstFreeCell(sweep, level.cellRow, next)) sweep.levels.push_back(next);
  }
  return sweep.levels.empty() ? RunEnd::Exhausted : RunEnd::OutOfWork;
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
