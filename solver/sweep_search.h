// The sweep search: the first free cell in sweep order is covered by the
// first cell of some shape, or left empty while spare cells remain. It keeps
// no counts, so a pass costs a few mask tests per class, many times less
// than a pass of the counting search; on small boards it needs hardly more
// passes. It works in a space where the sweep runs along rows: the board
// itself when it is at least as tall as wide, else the board turned so that
// its columns become rows (board cell (r, c) becomes working row c, bit
// boardRows - 1 - r: each column top first). Either way the front is the
// board's shorter side. A shape that would leave a pocket of one or two free
// cells that no shape can fill is passed over.
//
// The shapes are tried in two rounds: first those that have fallen behind
// their share of the area placed so far, then the others. A sweep that
// always takes the first shape that fits, larger ones first, uses some up
// early and saves others, and on a long board reaches its last rows with
// dozens of copies of one small shape, which cannot fill them (seen on
// generated 32x255 boards: twenty copies of one tromino for the last 60
// cells). Kept in step with the area, what is left at the end is a mix much
// like the whole, and its last pieces fill the last rows or nearly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/shape_classes.h"

// Timed on generated puzzles, a sweep pass takes about as long as five
// cover count updates of the counting search, and a sixth more for every
// shape it looks at for its cell; SweepSearch's work counts sixths.
constexpr int64_t kSweepWorkScale = 6;
constexpr int64_t kSweepWorkPerPass = 32;

struct SweepShape {
  std::vector<uint32_t> rows;  // in working space
  int firstBit = 0;  // the highest bit of row 0: the shape's first cell
  int highBit = 0;   // the highest bit of the shape in the board's space
  int lastRow = 0;   // its last row in the board's space
  int area = 0;
};

// One class as a pass tries it.
struct SweepOption {
  const uint32_t* rows;  // the shape's rows in working space
  const uint32_t* fit;   // its anchors, one mask per working row
  int klass;
  int firstBit;
  int height;
};

struct SweepLevel {
  int cellRow = 0;  // working space
  int cellBit = 0;
  int nextClassPos = 0;  // past the class count: the second round
  bool emptyTried = false;
  bool placed = false;
  int placedClass = -1;  // -1: the cell was left empty
  int placedShift = 0;
};

struct SweepSearch {
  bool turned = false;
  int rows = 0;  // working rows
  int boardRows = 0;
  int boardCols = 0;
  std::vector<uint32_t> occupied;  // working space; bits past the width set
  std::vector<SweepShape> shapes;  // per class
  std::vector<uint32_t> fit;       // class-major anchors, working space
  std::vector<int> remaining;
  std::vector<int> copies;  // per class, before any is placed
  int64_t pieceArea = 0;    // of all pieces
  std::vector<SweepLevel> levels;
  std::vector<int> classOrder;       // read when the sweep starts
  std::vector<SweepOption> options;  // in class order
  int64_t spare = 0;
  int64_t remainingArea = 0;
  bool pocketsDead = false;  // a free cell without free neighbours ends it
  bool pairsDead = false;    // and so do two free cells that only touch
  int64_t passes = 0;
  int64_t work = 0;  // in sixths of a cover count update
  bool started = false;
  // The deepest point reached: the area still to place then, and the copies
  // placed on the way there, in placement order (board space), written when
  // the search first steps back from it.
  int64_t leastAreaLeft = INT64_MAX;
  bool deepestUnwritten = false;
  std::vector<PlacedCopy> deepestPacking;
};

// Sizes the sweep for the board (`taken`, see TakenCells) and the classes,
// tried in the order of run 0, or with the shapes that span the most lines
// along the sweep first (`tallFirst`): near its end too few lines are left
// for them.
void SetUpSweepSearch(SweepSearch& sweep,
                      const std::vector<ShapeClass>& classes,
                      const std::vector<uint32_t>& taken, int boardCols,
                      size_t pieceCount, bool tallFirst = false);

// Sweeps, one pass per step, until `workLimit` more work is done, in the
// counting search's units (a cover count update of a row, about 20 ns); a
// later call goes on where this one stopped.
RunEnd ContinueSweepSearch(SweepSearch& sweep, int64_t workLimit);

std::vector<PlacedCopy> SweepPacking(const SweepSearch& sweep);
