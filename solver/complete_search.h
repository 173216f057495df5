// The complete search that takes over when the prescribed one runs out of
// its pass budget.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "solver/search.h"

// What the complete search found, apart from the search's globals.
struct CompleteResult {
  // Found, NoPacking, OutOfLimits; or Stopped when asked to stop first.
  enum class End { Found, NoPacking, OutOfLimits, Stopped } end = End::Stopped;
  int64_t passes = 0;
  std::vector<uint16_t> placements;  // Found: per piece, its list's index
};

// Finds a packing or proves there is none, reading only its arguments, so
// that it can run beside the prescribed search. Its passes and its packing
// depend on the puzzle alone; `stop` (when given) only ends it sooner, with
// End::Stopped, checked every few milliseconds. While `secondCore` (when
// given) is set, it also works on one more thread; that too only makes it
// sooner, never changes its passes or its packing. `passesSoFar` (when
// given) is set to its passes at the end of every round.
CompleteResult FindPacking(const Tpole& board, const Tfishki& pieces,
                           const std::atomic<bool>* stop = nullptr,
                           const std::atomic<bool>* secondCore = nullptr,
                           std::atomic<int64_t>* passesSoFar = nullptr);

// Writes a finished result (never Stopped) the way the prescribed search
// writes its own: on Found, searchStack[i].current indexes piece i's
// placements list; its passes are added to stepCount.
PackingOutcome RecordCompleteResult(const CompleteResult& result,
                                    const Tfishki& pieces);
