// The counting search: exact cover over row masks, choosing at every node
// what has the fewest options left.
//
// It keeps, per class and board row, the mask of anchor shifts at which the
// class still fits, and per free cell the count of class positions that
// still cover it, bit-sliced so that a row of cells counts at once. A
// placement changes both only around itself (a dilation of its rows by each
// class's shape); an undo trail restores them on the way back (on boards up
// to kMaxSnapshotWords, each level copies the count planes back from its
// snapshot instead), and nothing is allocated per node. At each node:
//  - a free cell that nothing covers must stay empty: more such cells than
//    spare cells end the branch, as does a class with fewer positions than
//    copies; when the remaining areas leave gaps (all pentominoes, say),
//    each enclosed region must hold a sum of them (when no shape is in
//    parts, which the masks allow);
//  - a cell that one position covers, anywhere, is filled first: its piece
//    has nowhere else to go, and would otherwise be used up elsewhere;
//  - a class with fewer ways to place its first remaining copy than the
//    chosen cell has options branches instead; its other copies are then
//    confined to later anchors, so copies never swap places;
//  - otherwise the cell with the fewest covering positions, either on the
//    whole board or among the first two lines of free cells, sweeping along
//    the board's longer side (`wholeBoard`). The whole board is the stronger
//    choice with holes; on open boards it fills from both ends and leaves a
//    middle that the last pieces cannot fill, found out only at the end, and
//    a single front fails sooner.
// Options at a cell come in the order of `classOrder`, then leaving the
// cell empty while spare cells remain.
//
// The counts and anchors are kept in solver/cover_counts.h, the choice at
// each node is made in solver/branch_choice.h; this file walks the levels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/shape_classes.h"

constexpr int kMaxCountBits = 14;    // cover counts stay below 32 * 255
constexpr int kMaxSmallRegion = 63;  // regions measured against area sums
// The most plane words a level copies (4 KB): past it, on long boards, the
// copies would outweigh the counting back.
constexpr size_t kMaxSnapshotWords = 1024;

// One entry of the undo trail: anchors a class lost in one row.
struct TrailEntry {
  uint32_t shifts;
  int32_t klass;
  int32_t row;
};

enum class Branch : uint8_t { OnCell, OnClass };

// One node on the way down: what it branches on, how far its options have
// gone, and what its current option placed.
struct CountingLevel {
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

// The whole working state of one counting search, sized when it is set up.
struct CountingSearch {
  int boardRows = 0;
  bool sweepColumns = true;  // the front's lines are columns, else rows
  bool wholeBoard = false;   // the fewest options anywhere, not on the front
  // Every shape one piece of side-by-side cells: only then does each lie
  // within one region of free cells, and regions can be judged by area.
  bool connectedShapes = true;
  std::vector<uint32_t> occupied;  // set: not free, covered or left empty
  const std::vector<ShapeClass>* classes = nullptr;
  std::vector<int> classOrder;
  std::vector<uint32_t> valid;  // class-major: valid[k * boardRows + r]
  std::vector<int> validCount;
  std::vector<int> remaining;
  // Remaining pieces by area, for areas up to kMaxSmallRegion.
  std::array<int, kMaxSmallRegion + 1> piecesOfArea{};
  // Per cell, the count of class positions that cover it, bit-sliced: bit
  // p of a cell's count is the cell's bit in plane p of its row.
  // Plane-major: planes[p * boardRows + r].
  std::vector<uint32_t> planes;
  int planeCount = 0;               // the planes the largest count needs
  std::vector<uint32_t> coverable;  // per node: free cells some position covers
  std::vector<uint32_t> front;      // per node: front cells still in the race
  std::vector<TrailEntry> trail;
  // Per level, the planes as they were before its option, on boards small
  // enough (snapshotWords > 0): copying them back is cheaper than counting
  // every dropped anchor back in.
  size_t snapshotWords = 0;
  std::vector<uint32_t> snapshots;
  std::vector<CountingLevel> levels;
  std::vector<uint32_t> unvisited;  // region scratch: free cells not yet seen
  std::vector<uint32_t> region;     // region scratch: the region being filled
  int64_t emptyCells = 0;
  int64_t remainingArea = 0;
  int64_t passes = 0;
  int64_t work = 0;  // in cover count updates (a row's cells at once)
  bool started = false;
};

// Sizes the search for the board (`taken`, see TakenCells) and the classes,
// which must outlive it; classOrder is that of run 0.
void SetUpCountingSearch(CountingSearch& search,
                         const std::vector<ShapeClass>& classes,
                         const std::vector<uint32_t>& taken, bool sweepColumns,
                         size_t pieceCount);

// Searches, one pass per step, until `workLimit` more work is done; a later
// call goes on where this one stopped. Found leaves the packing in the
// levels (CountingPacking); Exhausted proves that there is none.
RunEnd ContinueCountingSearch(CountingSearch& search, int64_t workLimit);

// Back to the empty board, ready to search from the start again.
void ResetCountingSearch(CountingSearch& search);

std::vector<PlacedCopy> CountingPacking(const CountingSearch& search);
