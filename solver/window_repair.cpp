#include "solver/window_repair.h"

#include <algorithm>

namespace {

// Work of an attempt per copy taken back, before scaling.
constexpr int64_t kWorkPerCopy = 1 << 10;
constexpr size_t kFirstTakenBack = 4;
constexpr size_t kMostTakenBack = 128;

void MarkCopy(const ShapeClass& klass, const PlacedCopy& copy,
              std::vector<uint32_t>& taken) {
  for (size_t j = 0; j < klass.shape.rows.size(); ++j) {
    taken[copy.row + j] |= klass.shape.rows[j] << copy.shift;
  }
}

// The classes with only the copies left to place and the anchors that stay
// clear of `taken`; the same indices as `classes`.
std::vector<ShapeClass> ClassesLeft(const std::vector<ShapeClass>& classes,
                                    const std::vector<PlacedCopy>& kept,
                                    const std::vector<uint32_t>& taken) {
  std::vector<ShapeClass> left = classes;
  for (const PlacedCopy& copy : kept) left[copy.klass].members.pop_back();
  for (ShapeClass& klass : left) {
    for (size_t r = 0; r < klass.anchors.size(); ++r) {
      if (klass.members.empty()) {
        klass.anchors[r] = 0;
        continue;
      }
      for (uint32_t shifts = klass.anchors[r]; shifts != 0;
           shifts &= shifts - 1) {
        const int shift = LowestBit(shifts);
        if (!ShapeFitsAt(klass.shape, taken, static_cast<int>(r), shift)) {
          klass.anchors[r] &= ~(uint32_t{1} << shift);
        }
      }
    }
  }
  return left;
}

// Keeps all but the last `takenBack` copies of the packing and sets up the
// counting search on what they leave.
void StartAttempt(WindowRepair& repair,
                  const std::vector<PlacedCopy>& packing) {
  repair.passes += repair.search.passes;
  repair.work += repair.search.work;
  const size_t keep =
      packing.size() - std::min(packing.size(), repair.takenBack);
  repair.kept.assign(packing.begin(), packing.begin() + keep);
  std::vector<uint32_t> taken = repair.taken;
  for (const PlacedCopy& copy : repair.kept) {
    MarkCopy((*repair.classes)[copy.klass], copy, taken);
  }
  repair.left = ClassesLeft(*repair.classes, repair.kept, taken);
  repair.search = CountingSearch{};
  SetUpCountingSearch(repair.search, repair.left, taken, repair.sweepColumns,
                      repair.pieceCount);
  repair.search.wholeBoard = true;
  repair.attemptEnd =
      repair.search.work +
      kWorkPerCopy * repair.workScale * static_cast<int64_t>(repair.takenBack);
}

// The next attempt: twice as many copies taken back, or, past the most or
// once all were, the sweep's latest deepest packing with twice the work.
void NextAttempt(WindowRepair& repair, const SweepSearch& sweep) {
  if (repair.takenBack == 0 || repair.takenBack >= kMostTakenBack ||
      repair.takenBack >= sweep.deepestPacking.size()) {
    if (repair.takenBack != 0) repair.workScale *= 2;
    repair.takenBack = kFirstTakenBack;
  } else {
    repair.takenBack *= 2;
  }
  StartAttempt(repair, sweep.deepestPacking);
}

}  // namespace

void SetUpWindowRepair(WindowRepair& repair,
                       const std::vector<ShapeClass>& classes,
                       const std::vector<uint32_t>& taken, bool sweepColumns,
                       size_t pieceCount) {
  repair.classes = &classes;
  repair.taken = taken;
  repair.sweepColumns = sweepColumns;
  repair.pieceCount = pieceCount;
}

RunEnd ContinueWindowRepair(WindowRepair& repair, const SweepSearch& sweep,
                            int64_t workLimit) {
  const int64_t sliceEnd = repair.work + repair.search.work + workLimit;
  while (repair.work + repair.search.work < sliceEnd) {
    if (sweep.deepestPacking.empty()) return RunEnd::Paused;
    const bool attemptOver =
        repair.search.work >= repair.attemptEnd ||
        (repair.search.started && repair.search.levels.empty());
    if (repair.takenBack == 0 || attemptOver) {
      NextAttempt(repair, sweep);
    }
    const int64_t stretch =
        std::min(sliceEnd - repair.work, repair.attemptEnd) -
        repair.search.work;
    if (ContinueCountingSearch(repair.search, std::max<int64_t>(stretch, 1)) ==
        RunEnd::Found) {
      return RunEnd::Found;
    }
  }
  return RunEnd::Paused;
}

int64_t RepairPasses(const WindowRepair& repair) {
  return repair.passes + repair.search.passes;
}

std::vector<PlacedCopy> RepairedPacking(const WindowRepair& repair) {
  std::vector<PlacedCopy> packing = repair.kept;
  const std::vector<PlacedCopy> filled = CountingPacking(repair.search);
  packing.insert(packing.end(), filled.begin(), filled.end());
  return packing;
}
