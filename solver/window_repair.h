// Mending the end of a sweep that went nearly all the way.
//
// On large boards a sweep soon covers all but a few cells and then cannot
// place its last pieces: the choice that went wrong lies hundreds of levels
// back, beyond the reach of backtracking one level at a time. So this takes
// the deepest packing the sweep reached, takes back its last few copies and
// has the counting search, which branches where the fewest options are,
// fill the cells they leave with the copies not yet placed. Each attempt
// gets work in proportion to the copies taken back; when it fails, twice as
// many are taken back; past 128 (on a 32-wide board about 15 rows, where a
// window is as hard as a puzzle of its own) or all of them, it starts again
// from the sweep's latest deepest packing with twice the work.
//
// It finds packings but proves nothing: a failed attempt only shows that the
// copies it kept cannot all stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/counting_search.h"
#include "solver/shape_classes.h"
#include "solver/sweep_search.h"

struct WindowRepair {
  const std::vector<ShapeClass>* classes = nullptr;
  std::vector<uint32_t> taken;  // the board (TakenCells)
  bool sweepColumns = true;
  size_t pieceCount = 0;
  std::vector<PlacedCopy> kept;  // copies of the sweep's packing kept
  std::vector<ShapeClass> left;  // per class: the copies still to place
  CountingSearch search;         // the attempt in progress
  size_t takenBack = 0;          // copies taken back; 0 before the first
  int64_t workScale = 1;
  int64_t attemptEnd = 0;  // search.work at which the attempt gives up
  int64_t passes = 0;      // of the attempts before this one
  int64_t work = 0;        // of the attempts before this one
};

// The classes and board must outlive the repair.
void SetUpWindowRepair(WindowRepair& repair,
                       const std::vector<ShapeClass>& classes,
                       const std::vector<uint32_t>& taken, bool sweepColumns,
                       size_t pieceCount);

// Attempts repairs of `sweep`'s deepest packing until `workLimit` more work
// is done (in counting-search units); a later call goes on there. Found
// leaves the packing to RepairedPacking; never Exhausted.
RunEnd ContinueWindowRepair(WindowRepair& repair, const SweepSearch& sweep,
                            int64_t workLimit);

int64_t RepairPasses(const WindowRepair& repair);

std::vector<PlacedCopy> RepairedPacking(const WindowRepair& repair);
