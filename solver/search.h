// Depth-first search for one packing of all pieces, one level per piece in
// tray order, each piece's placements in enumeration order.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "solver/shapes.h"

// One level of the search: the placement being tried and the board state
// (the board's blocked cells plus every piece of the lower levels).
struct Tcomb {
  uint16_t last = 0;
  uint16_t current = 0;
  Tpole pole;
};

extern std::vector<Tcomb> searchStack;
extern int64_t stepCount;  // 1 + the passes of the last search
// stepCount as SolvePacking's prescribed search handed over to the complete
// search (1 + its budget), the complete search's passes being the rest; 0
// when the prescribed search decided alone.
extern int64_t handoverStepCount;

// When set, SolvePacking calls it on its own thread as the prescribed search
// starts, every kTurnsPerPoll turns of it, and every kPollWaitMs while it
// waits for the complete search, so that its caller gets a moment for other
// work (a window to answer) and can abandon the search by throwing from it.
// An abandoned search stops its second thread first, and leaves searchStack
// and stepCount in no particular state.
using SearchPoll = void (*)();
extern SearchPoll searchPoll;

// The passes made so far by the search under way, for a poll to show: the
// prescribed search's as of its last poll, plus the complete search's as of
// the end of its last round.
int64_t SearchPassesSoFar();
constexpr int64_t kTurnsPerPoll = int64_t{1} << 16;
constexpr int kPollWaitMs = 10;

enum class PackingOutcome {
  Found,        // searchStack[i].current indexes piece i's placement
  NoPacking,    // proved: no arrangement places every piece
  OutOfLimits,  // over 65535 pieces or placements, or a shape off the model
};

// The prescribed search's placement test: true when no piece row (`rows`
// of them, at least 1) shifted left by `shift` meets a set bit of the pole
// rows from `pole` on. One shift, one AND and one compare per piece row,
// stopping at the first row that collides.
inline bool PlacementFits(const uint32_t* piece, unsigned rows,
                          const uint32_t* pole, unsigned shift) {
  assert(rows >= 1 && shift < 32);
  unsigned a = 0;
  while (((piece[a] << shift) & pole[a]) == 0) {
    if (++a == rows) return true;
  }
  return false;
}

// Passes the prescribed search may take before the complete search takes
// over; kUnlimitedPasses (any negative budget) means no budget, no fallback.
constexpr int64_t kPrescribedPassBudget = int64_t{1} << 26;
constexpr int64_t kUnlimitedPasses = -1;

// The prescribed search within kPrescribedPassBudget passes; past it a
// complete search of our own takes over. stepCount counts both. The
// complete search starts on a second thread at once and is stopped if the
// prescribed search ends within its budget: the outcome, the packing and
// stepCount are exactly those of the two run one after the other.
PackingOutcome SolvePacking(const Tpole& board, const Tfishki& pieces);

// As SolvePacking, with the given budget of prescribed passes.
//
// Outcomes decided without searching leave searchStack empty and stepCount
// at 1 (no pass): OutOfLimits for more than 65535 pieces, more than 65535
// placements of one piece, a board or piece outside the mask model
// (BoardWithinLimits, PieceWithinLimits) or a placement that leaves the
// board; NoPacking for no pieces, a piece with no placement, or more piece
// cells than free board cells. NoPacking after searching (level 0 ran out)
// leaves one level per piece, every current 0, and counts the passes.
PackingOutcome SolvePackingWithBudget(const Tpole& board, const Tfishki& pieces,
                                      int64_t passBudget);

// How the prescribed search alone ended.
enum class PrescribedStop {
  Found,
  NoPacking,
  OutOfLimits,
  BudgetSpent,  // searchStack holds the state reached; stepCount = 1 + budget
};

// The prescribed search alone, stopped after passBudget passes (never when
// negative) without handing over.
PrescribedStop RunPrescribedSearch(const Tpole& board, const Tfishki& pieces,
                                   int64_t passBudget);
