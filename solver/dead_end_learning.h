// Learning from the counting search's dead ends, where the pieces fill
// every free cell (no spare cells), so that every free cell must be covered.
//
// At a dead end it works out a reason: the levels whose pieces leave it
// dead wherever the other pieces go. A free cell that no position covers
// any more: for each position that covered it on the empty board, the
// earliest piece it meets, or the levels that used up its class. A region
// of free cells whose size is no sum of the areas of the pieces that do not
// border it: the pieces that do. A class with no position left: why each
// of its positions went. A level that has run out of options passes on why
// its options failed, with why it had no others. The search then steps back
// to the latest level of the reason, passing over the levels between, which
// play no part (conflict-directed backjumping).
//
// Short reasons (at most kMaxNogoodSize placements, of classes of one piece
// each) are kept as nogoods in a bounded store, which a reset for a restart
// leaves in place: once all of a nogood's placements but one are on the
// board, the last one's anchor is dropped, on the undo trail like any other.
// Each step of the analysis is counted as work, so that the search's share
// of a round's time stays what it was.
//
// Measured on generated puzzles (bench/packing_bench.cpp): the reasons are
// mostly the last few levels, so the search seldom jumps far; the nogoods
// save passes on boards with holes and pieces of 5 to 9 cells (up to half
// of them), and change little elsewhere. In the restarted search and the
// repairs, whose runs are short, learning cost more time than it saved:
// the complete search has it on its whole-board counting search only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct CountingSearch;
struct CountingLevel;

// A placement of a class, as a nogood holds it.
struct LearnedPlacement {
  int32_t klass = 0;
  int16_t row = 0;
  int16_t shift = 0;
};

constexpr int kMaxNogoodSize = 6;
constexpr size_t kMaxNogoods = size_t{1} << 14;

// Placements that no packing holds all together.
struct Nogood {
  int size = 0;
  std::array<LearnedPlacement, kMaxNogoodSize> placements;
};

struct DeadEndLearning {
  bool on = false;
  std::vector<int32_t> owner;       // per cell (row * 32 + bit): its level
  std::vector<int32_t> latestCopy;  // per class: the last level placing one
  size_t conflictWords = 0;         // words of a set of levels
  std::vector<uint64_t> conflicts;  // per level: why its options failed
  std::vector<uint64_t> reason;     // the set being worked out
  // The nogoods, the oldest replaced first once kMaxNogoods are kept.
  std::vector<Nogood> nogoods;
  size_t nextNogood = 0;
  std::unordered_map<uint32_t, std::vector<int32_t>> nogoodsWith;  // by key
  size_t indexEntries = 0;
  // By key: the nogood that last dropped the class anchor.
  std::unordered_map<uint32_t, int32_t> droppedBy;
  int violated = -1;  // a nogood whose placements are all on the board
};

// Turns learning on when the pieces fill every free cell; after the
// search's own set-up.
void SetUpLearning(CountingSearch& search, size_t pieceCount);

// After the level's piece is placed (its cells' owner, and the nogoods it
// completes) and before it is lifted.
void NotePlaced(CountingSearch& search, CountingLevel& level);
void NoteLifted(CountingSearch& search, const CountingLevel& level);

// Why the node after the option of level depth - 1 is dead, into
// learning.reason; every level below `depth` when it cannot tell.
void FindDeadEndReason(CountingSearch& search, int depth);

// Why the level, back at the state it was entered in, has run out.
void FindExhaustedReason(CountingSearch& search, const CountingLevel& level);

// The latest level of the reason; -1 when it is empty (no packing).
int LatestLevelOfReason(const CountingSearch& search);

// Keeps the reason as a nogood when it qualifies, and adds the rest of it
// to the target level's own.
void HandReasonTo(CountingSearch& search, int target);

// A new level starts with no reasons.
void ClearConflicts(CountingSearch& search, int level);
