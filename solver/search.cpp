#include "solver/search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>

#include "solver/complete_search.h"

std::vector<Tcomb> searchStack;
int64_t stepCount = 1;
int64_t handoverStepCount = 0;
SearchPoll searchPoll = nullptr;

namespace {

int64_t prescribedPassesSoFar = 0;  // written and read on the poll's thread
std::atomic<int64_t> completePassesSoFar{0};

void Poll() {
  if (searchPoll != nullptr) searchPoll();
}

// The complete search on the second thread. However SolvePacking ends, also
// by a poll that throws, it is stopped and waited for first.
struct BesideSearch {
  std::atomic<bool> stop{false};
  std::atomic<bool> secondCore{false};  // set when this thread only waits
  CompleteResult result;
  std::future<void> done;

  BesideSearch() = default;
  BesideSearch(const BesideSearch&) = delete;
  BesideSearch& operator=(const BesideSearch&) = delete;
  ~BesideSearch() { Stop(); }

  void Start(const Tpole& board, const Tfishki& pieces) {
    done = std::async(std::launch::async, [this, &board, &pieces] {
      result =
          FindPacking(board, pieces, &stop, &secondCore, &completePassesSoFar);
    });
  }
  void Stop() {
    stop = true;
    if (done.valid()) done.wait();
  }
  // Waits for its end, polling meanwhile; the core this thread leaves is
  // the complete search's to use.
  void Finish() {
    if (!done.valid()) return;
    secondCore = true;
    while (done.wait_for(std::chrono::milliseconds(kPollWaitMs)) !=
           std::future_status::ready)
      Poll();
    done.get();
  }
};

constexpr size_t kMaxPieces = 65535;
constexpr size_t kMaxPlacements = 65535;  // keeps `last` at most 65534

// Everything one pass reads of its level, side by side, so that a pass
// touches one small record instead of a Tcomb, an elem and three arrays.
// `current` lives here during the search and is copied back to searchStack
// when it stops.
struct LevelView {
  const uint32_t* pieceMasks;
  const Tplace* placements;
  uint32_t* pole;
  uint16_t current;
  uint16_t last;
  uint8_t pieceRows;
};

// Kept between searches so that a search of the same size allocates nothing.
std::vector<LevelView> levelViews;

enum class Readiness { Ready, NoPacking, OutOfLimits };

bool PlacementOnBoard(const Tpole& board, const elem& piece, Tplace place) {
  return place.shift + piece.cols <= board.cols &&
         place.row + piece.rows <= board.rows;
}

bool PieceWithinSearchLimits(const Tpole& board, const elem& piece) {
  if (!PieceWithinLimits(piece) || piece.placements.size() > kMaxPlacements) {
    return false;
  }
  for (Tplace place : piece.placements) {
    if (!PlacementOnBoard(board, piece, place)) return false;
  }
  return true;
}

// Limits first, so that a puzzle outside them is never called unsolvable.
Readiness CheckInput(const Tpole& board, const Tfishki& pieces) {
  if (pieces.size() > kMaxPieces || !BoardWithinLimits(board)) {
    return Readiness::OutOfLimits;
  }
  for (const elem& piece : pieces) {
    if (!PieceWithinSearchLimits(board, piece)) return Readiness::OutOfLimits;
  }
  if (pieces.empty()) return Readiness::NoPacking;
  int64_t pieceCells = 0;
  for (const elem& piece : pieces) {
    if (piece.placements.empty()) return Readiness::NoPacking;
    pieceCells += CellCount(piece);
  }
  if (pieceCells > FreeCellCount(board)) return Readiness::NoPacking;
  return Readiness::Ready;
}

// The only allocations of a search happen here, and only when the stack or
// a level's pole must grow.
void SetUpLevels(const Tpole& board, const Tfishki& pieces) {
  const size_t n = pieces.size();
  searchStack.resize(n);
  levelViews.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Tcomb& level = searchStack[i];
    level.last = static_cast<uint16_t>(pieces[i].placements.size() - 1);
    level.current = 0;
    level.pole.rows = board.rows;
    level.pole.cols = board.cols;
    level.pole.masks.assign(board.rows, 0);
    levelViews[i] = {
        reinterpret_cast<const uint32_t*>(pieces[i].masks.data()),
        pieces[i].placements.data(),
        reinterpret_cast<uint32_t*>(level.pole.masks.data()),
        level.current,
        level.last,
        pieces[i].rows,
    };
  }
  std::copy(board.masks.begin(), board.masks.end(),
            searchStack[0].pole.masks.begin());
  stepCount = 1;
}

void CopyCurrentsBack() {
  for (size_t i = 0; i < levelViews.size(); ++i) {
    searchStack[i].current = levelViews[i].current;
  }
}

enum class LevelEnd { Fits, RanOut, BudgetSpent };

// Tries the level's placements from `current` on, one per pass, until one
// fits, the list runs out (that pass counts too) or the budget is spent.
// The index stays in a register meanwhile: written back to memory on every
// pass, it would chain each pass to the one before.
inline LevelEnd TryPlacements(const LevelView& level, uint16_t& current,
                              int64_t& passes, int64_t maxPasses) {
  const Tplace* const placements = level.placements;
  const uint32_t* const piece = level.pieceMasks;
  const uint32_t* const pole = level.pole;
  const unsigned rows = level.pieceRows;
  const unsigned listEnd = unsigned{level.last} + 1;
  const unsigned first = current;
  // The tests this level may run: to the end of its list, within budget.
  const int64_t remaining = maxPasses - passes;
  const unsigned end = static_cast<int64_t>(listEnd - first) < remaining
                           ? listEnd
                           : first + static_cast<unsigned>(remaining);
  for (unsigned index = first; index < end; ++index) {
    const Tplace place = placements[index];
    if (PlacementFits(piece, rows, pole + place.row, place.shift)) {
      current = static_cast<uint16_t>(index);
      passes += index - first + 1;
      return LevelEnd::Fits;
    }
  }
  current = static_cast<uint16_t>(end);
  passes += end - first;
  if (end != listEnd || passes == maxPasses) return LevelEnd::BudgetSpent;
  ++passes;
  return LevelEnd::RanOut;
}

// Writes the placed piece into the next level's copy of this level's pole.
void PlaceOnNextLevel(const LevelView& level, LevelView& next,
                      size_t poleBytes) {
  const Tplace place = level.placements[level.current];
  std::memcpy(next.pole, level.pole, poleBytes);
  uint32_t* rows = next.pole + place.row;
  for (unsigned a = 0; a < level.pieceRows; ++a) {
    rows[a] |= level.pieceMasks[a] << place.shift;
  }
}

// Steps up on every fit and down on every list that runs out (advancing the
// level below), until the last level fits, level 0 runs out or the budget
// is spent. stepCount ends as 1 + the passes.
PrescribedStop RunLevels(unsigned boardRows, int64_t passBudget) {
  LevelView* const first = levelViews.data();
  LevelView* const top = first + levelViews.size() - 1;
  const size_t poleBytes = size_t{boardRows} * sizeof(uint32_t);
  const int64_t maxPasses =
      passBudget < 0 ? std::numeric_limits<int64_t>::max() : passBudget;
  LevelView* level = first;
  int64_t passes = 0;
  PrescribedStop stop;
  // One turn may take a whole placement list of passes: polled by turns.
  for (int64_t turn = 0;; ++turn) {
    if (turn % kTurnsPerPoll == 0) {
      prescribedPassesSoFar = passes;
      Poll();
    }
    uint16_t current = level->current;
    const LevelEnd end = TryPlacements(*level, current, passes, maxPasses);
    if (end == LevelEnd::BudgetSpent) {
      level->current = current;
      stop = PrescribedStop::BudgetSpent;
      break;
    }
    if (end == LevelEnd::RanOut) {
      level->current = 0;
      if (level == first) {
        stop = PrescribedStop::NoPacking;
        break;
      }
      --level;
      ++level->current;
      continue;
    }
    level->current = current;
    if (level == top) {
      stop = PrescribedStop::Found;
      break;
    }
    PlaceOnNextLevel(*level, *(level + 1), poleBytes);
    ++level;
  }
  stepCount = 1 + passes;
  CopyCurrentsBack();
  return stop;
}

// The prescribed search on input already checked.
PrescribedStop RunCheckedSearch(Readiness readiness, const Tpole& board,
                                const Tfishki& pieces, int64_t passBudget) {
  switch (readiness) {
    case Readiness::OutOfLimits:
      searchStack.clear();
      stepCount = 1;
      return PrescribedStop::OutOfLimits;
    case Readiness::NoPacking:
      searchStack.clear();
      stepCount = 1;
      return PrescribedStop::NoPacking;
    case Readiness::Ready:
      break;
  }
  SetUpLevels(board, pieces);
  return RunLevels(board.rows, passBudget);
}

}  // namespace

PrescribedStop RunPrescribedSearch(const Tpole& board, const Tfishki& pieces,
                                   int64_t passBudget) {
  return RunCheckedSearch(CheckInput(board, pieces), board, pieces, passBudget);
}

PackingOutcome SolvePackingWithBudget(const Tpole& board, const Tfishki& pieces,
                                      int64_t passBudget) {
  // The complete search runs on the other core meanwhile, on input the
  // prescribed search accepts; its result is used only when the prescribed
  // search spends its whole budget, and as its passes and packing depend on
  // the puzzle alone, the outcome and the step count are those of running
  // one after the other.
  const Readiness readiness = CheckInput(board, pieces);
  prescribedPassesSoFar = 0;
  completePassesSoFar = 0;
  BesideSearch beside;
  if (passBudget >= 0 && readiness == Readiness::Ready)
    beside.Start(board, pieces);
  const PrescribedStop prescribed =
      RunCheckedSearch(readiness, board, pieces, passBudget);
  prescribedPassesSoFar = stepCount - 1;
  if (prescribed != PrescribedStop::BudgetSpent) beside.Stop();
  beside.Finish();
  handoverStepCount = prescribed == PrescribedStop::BudgetSpent ? stepCount : 0;
  switch (prescribed) {
    case PrescribedStop::Found:
      return PackingOutcome::Found;
    case PrescribedStop::NoPacking:
      return PackingOutcome::NoPacking;
    case PrescribedStop::OutOfLimits:
      return PackingOutcome::OutOfLimits;
    case PrescribedStop::BudgetSpent:
      break;
  }
  return RecordCompleteResult(beside.result, pieces);
}

int64_t SearchPassesSoFar() {
  return prescribedPassesSoFar + completePassesSoFar.load();
}

PackingOutcome SolvePacking(const Tpole& board, const Tfishki& pieces) {
  return SolvePackingWithBudget(board, pieces, kPrescribedPassBudget);
}
