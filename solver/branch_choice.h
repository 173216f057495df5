// The counting search's choice at each node (solver/counting_search.h): is
// the node solved or dead, and else what to branch on, a cell or a class.
#pragma once

#include "solver/counting_search.h"

struct Choice {
  Branch branch = Branch::OnCell;
  bool emptyAllowed = false;
  int cellRow = 0;
  int cellBit = 0;
  int klass = 0;
};

enum class NodeState { Solved, Dead, Open };

// Judges the node the search stands on and, when it is open, picks what to
// branch on into `choice`.
NodeState Examine(CountingSearch& search, Choice& choice);
