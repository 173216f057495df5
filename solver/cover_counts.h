// The counting search's cover counts and anchors (solver/counting_search.h):
// per free cell the count of class positions still covering it, bit-sliced
// into planes; per class and board row the anchor shifts still valid. Every
// anchor dropped goes on the undo trail; on small boards a level also keeps
// a snapshot of the planes, cheaper to copy back than to count back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/counting_search.h"

// Plane `plane` of the counts, one word per board row.
const uint32_t* Plane(const CountingSearch& search, int plane);
// The class's anchors still valid, one word of shifts per board row.
uint32_t* ValidRows(CountingSearch& search, int k);

// Counts the class positions at `row` with the given anchor shifts into
// (delta +1) or out of (-1) the cover counts of their cells.
void CountPositions(CountingSearch& search, const ShapeClass& klass, int row,
                    uint32_t shifts, int delta);

// Drops anchors of class k in `row`, on the undo trail.
void RemoveAnchors(CountingSearch& search, int k, int row, uint32_t shifts);
// Drops every class position that meets `cells` (one mask per board row,
// from board row `top`).
void RemoveOverlaps(CountingSearch& search, int top, const uint32_t* cells,
                    int height);
// Drops the class's anchors up to and including (row, shift); to the end of
// the board when row is past it.
void RemoveAnchorsUpTo(CountingSearch& search, int k, int row, int shift);

// Gives the anchors dropped since `mark` back; their cover counts too,
// unless the planes were copied back already.
void UndoTrail(CountingSearch& search, size_t mark, bool countsRestored);

// The level's snapshot of the planes, on boards small enough to keep one:
// RestoreCounts is false, changing nothing, where there is none.
void SaveCounts(CountingSearch& search, const CountingLevel& level);
bool RestoreCounts(CountingSearch& search, const CountingLevel& level);
