// Complete packing search (placeholder: proves nothing yet, reports no
// packing). The real search replaces this body.
#include "solver/complete_search.h"

PackingOutcome CompleteSearch(const Tpole& board, const Tfishki& pieces) {
  (void)board;
  (void)pieces;
  return PackingOutcome::NoPacking;
}
