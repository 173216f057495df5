// The complete search that takes over when the prescribed one runs out of
// its pass budget.
#pragma once

#include "solver/search.h"

// Finds a packing or proves there is none. On Found, searchStack[i].current
// indexes piece i's own placements list. Adds its own passes to stepCount.
// Expects searchStack set up by the prescribed search (one level per piece).
PackingOutcome CompleteSearch(const Tpole& board, const Tfishki& pieces);
