// One round of the complete search: each search's turn with its share of
// the work, on one core or two, ended as if the turns had run one after the
// other.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "solver/shape_classes.h"

// One search's turn in a round: its share of the work, how it goes on, its
// passes so far and how to read its packing.
struct Turn {
  int64_t share = 0;
  std::function<RunEnd(int64_t)> proceed;
  std::function<int64_t()> passes;
  std::function<std::vector<PlacedCopy>()> packed;
  // Another turn's search that this one reads (a repair its sweep), so
  // both run on the same core, that one first; -1 for none.
  int readsTurn = -1;
};

// The turn (index into the round's turns) that ended the search, and how.
struct Decision {
  int turn = -1;  // -1: no turn ended the search
  RunEnd end = RunEnd::Paused;
};

// Runs the round's turns, on this thread and, with `twoCores`, one more;
// either way the round ends as if its turns had run one after the other:
// the first turn in order that ended the search decides, and the passes of
// any turn after it are not counted (they were spent on the other core
// only). `uncounted` gathers those; `secondsPerWork` learns each turn's pace
// for the next split. `stop` ends the round sooner, setting `stopped`.
//
// The second thread is joined on every path out: when a turn on this
// thread throws, the other's turns are passed over at its next chunk of
// work, and the exception leaves once it has ended.
Decision RunRound(const std::vector<Turn>& turns, bool twoCores,
                  const std::atomic<bool>* stop, int64_t& uncounted,
                  std::vector<double>& secondsPerWork, bool& stopped);
