// The complete search: several searches share the work.
//
// Pieces with the same cells at the same board positions form one shape
// class (solver/shape_classes.h), so no arrangement is tried twice under
// other names. A colouring (solver/colouring_bound.h) may prove at once that
// there is no packing. Two kinds of search place classes: the counting
// search (solver/counting_search.h), which keeps per cell the count of
// positions that still cover it and branches where the fewest are left, and
// the sweep search (solver/sweep_search.h), which covers the first free cell
// in sweep order at a fraction of the cost per pass.
//
// Generated puzzles show a heavy tail: an early mistake can cost millions of
// passes while another order of equal shapes solves the same puzzle in
// hundreds; and which kind of search does best depends on the puzzle (the
// sweep on small boards, the counting search with the whole board as its
// choice where there are holes, with a front on large open boards). So in
// rounds of doubling amounts of work, each round gives the same amount
// (more to the sweeps when there are few classes) to
//  - the sweep, going on where it stopped,
//  - with kManyPieces or more: the repair of the sweep's deepest packing
//    (solver/window_repair.h), a second sweep with the shapes that span the
//    most lines first, and the repair of its deepest packing; on long
//    boards a sweep soon fails only at its last few pieces,
//  - the counting search choosing on the whole board, going on where it
//    stopped,
//  - the counting search restarted again and again with shapes of equal
//    area in another order, choosing on the front and on the whole board in
//    turn, each run within a Luby-sequence budget.
// Whichever ends first decides: with a packing, or out of options, which
// proves that there is none (every run that ends within its budget has
// tried everything; a repair never proves anything). Work is measured in
// cover count updates, not passes, so that each gets about the same time;
// the rounds depend on work alone, never on time, so every run of the same
// puzzle takes the same passes to the same packing.
//
// When a second core is free (the prescribed search has spent its budget),
// the turns of a round are shared between two threads, a repair on the same
// one as its sweep, and wait for each other at the round's end
// (solver/search_rounds.h). The round
// then ends as if its turns had run one after the other: the first turn in
// turn order that ended the search decides, and the passes of turns after
// it are not counted. So the passes and the packing stay those of one core,
// only sooner. bench/packing_bench.cpp compares it with dancing links by
// class of puzzle.
#include "solver/complete_search.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "solver/colouring_bound.h"
#include "solver/counting_search.h"
#include "solver/luby.h"
#include "solver/search_rounds.h"
#include "solver/shape_classes.h"
#include "solver/sweep_search.h"
#include "solver/window_repair.h"

namespace {

constexpr int64_t kFirstRoundWork = 1 << 14;  // cover count updates
constexpr int64_t kRestartUnit = 1 << 18;
constexpr int64_t kSweepShareShapes = 50;  // shapes at which shares are equal
constexpr int64_t kMaxSweepShare = 16;
// Pieces from which the sweeps' last pieces go wrong often enough for the
// taller-first sweep and the repairs to earn their turns; below, the time
// is better spent on the counting search.
constexpr size_t kManyPieces = 100;
// The work per share from which a round is worth a second thread: a few
// milliseconds per turn against some tens of microseconds to start one.
constexpr int64_t kTwoCoreRoundWork = 1 << 17;

// The restarted counting search: its run (0 before the first) and the work
// at which that run ends.
struct Restarts {
  CountingSearch search;
  int64_t run = 0;
  int64_t runEnd = 0;
};

// Runs one restart after the other, each within kRestartUnit times the
// next Luby term; pauses when `workLimit` more work is done, and resumes
// there.
RunEnd ContinueRestarts(Restarts& restarts, int64_t workLimit) {
  CountingSearch& search = restarts.search;
  const int64_t sliceEnd = search.work + workLimit;
  while (search.work < sliceEnd) {
    if (search.work >= restarts.runEnd) {
      ResetCountingSearch(search);
      ++restarts.run;
      OrderClasses(*search.classes, restarts.run, search.classOrder);
      search.wholeBoard = restarts.run % 2 == 0;
      restarts.runEnd = search.work + kRestartUnit * Luby(restarts.run);
    }
    const RunEnd end = ContinueCountingSearch(
        search, std::min(sliceEnd, restarts.runEnd) - search.work);
    if (end != RunEnd::Paused) return end;
  }
  return RunEnd::Paused;
}

// A sweep and the repair of its deepest packing, which reads it.
struct RepairedSweep {
  SweepSearch sweep;
  WindowRepair repair;
};

// Every search taking part, each with the state it goes on from.
struct Searches {
  RepairedSweep byShare;    // shapes behind their share of the area first
  RepairedSweep tallFirst;  // shapes spanning the most lines first
  CountingSearch counting;
  Restarts restarts;
  bool manyPieces = false;  // the taller-first sweep and the repairs take part
  // Passes spent on the second core by turns after the one that ended the
  // search: one after the other, they would not have run.
  int64_t uncounted = 0;
  int64_t Passes() const {
    return -uncounted + byShare.sweep.passes + tallFirst.sweep.passes +
           counting.passes + restarts.search.passes +
           RepairPasses(byShare.repair) + RepairPasses(tallFirst.repair);
  }
};

enum class RoundsEnd { Found, NoPacking, Stopped };

Turn SweepTurn(SweepSearch& sweep, int64_t share) {
  return {share,
          [&sweep](int64_t work) { return ContinueSweepSearch(sweep, work); },
          [&sweep] { return sweep.passes; },
          [&sweep] { return SweepPacking(sweep); }};
}

// Follows its sweep's turn, on the same core: it reads the sweep.
Turn RepairTurn(RepairedSweep& pair, int64_t share, int sweepTurn) {
  return {share,
          [&pair](int64_t work) {
            return ContinueWindowRepair(pair.repair, pair.sweep, work);
          },
          [&pair] { return RepairPasses(pair.repair); },
          [&pair] { return RepairedPacking(pair.repair); }, sweepTurn};
}

Turn CountingTurn(CountingSearch& counting, int64_t share) {
  return {share,
          [&counting](int64_t work) {
            return ContinueCountingSearch(counting, work);
          },
          [&counting] { return counting.passes; },
          [&counting] { return CountingPacking(counting); }};
}

Turn RestartsTurn(Restarts& restarts, int64_t share) {
  return {
      share,
      [&restarts](int64_t work) { return ContinueRestarts(restarts, work); },
      [&restarts] { return restarts.search.passes; },
      [&restarts] { return CountingPacking(restarts.search); }};
}

// Appends the sweep's turn, then its repair's.
void AddRepairedSweep(std::vector<Turn>& turns, RepairedSweep& pair,
                      int64_t sweepShare, int64_t repairShare) {
  turns.push_back(SweepTurn(pair.sweep, sweepShare));
  const int sweepTurn = static_cast<int>(turns.size()) - 1;
  turns.push_back(RepairTurn(pair, repairShare, sweepTurn));
}

// One round's turns, in the order that decides between them. The sweeps
// get `sweepShare` times the round's work; without many pieces the
// taller-first sweep and the repairs get none.
std::vector<Turn> RoundTurns(Searches& searches, int64_t workLimit,
                             int64_t sweepShare) {
  const int64_t tailShare = searches.manyPieces ? 1 : 0;
  std::vector<Turn> turns;
  AddRepairedSweep(turns, searches.byShare, workLimit * sweepShare,
                   workLimit * tailShare);
  AddRepairedSweep(turns, searches.tallFirst,
                   workLimit * sweepShare * tailShare, workLimit * tailShare);
  turns.push_back(CountingTurn(searches.counting, workLimit));
  turns.push_back(RestartsTurn(searches.restarts, workLimit));
  return turns;
}

// The searches in rounds, until one finds a packing or proves there is none.
// From kTwoCoreRoundWork on, while `secondCore` says so, the round's turns
// are shared between this thread and one more.
RoundsEnd SearchInRounds(Searches& searches, const std::atomic<bool>* stop,
                         const std::atomic<bool>* secondCore,
                         std::atomic<int64_t>* passesSoFar,
                         std::vector<PlacedCopy>& packing) {
  // With few shapes the sweep mostly wins, and a counting pass costs the
  // most for what it learns: the sweep gets a larger share there.
  const int64_t sweepShare = std::clamp<int64_t>(
      kSweepShareShapes /
          std::max<int64_t>(1, searches.byShare.sweep.shapes.size()),
      1, kMaxSweepShare);
  std::vector<double> secondsPerWork;  // per turn, from the last round
  bool stopped = false;
  for (int64_t workLimit = kFirstRoundWork; !stopped; workLimit *= 2) {
    const std::vector<Turn> turns = RoundTurns(searches, workLimit, sweepShare);
    const bool twoCores = workLimit >= kTwoCoreRoundWork &&
                          secondCore != nullptr && secondCore->load();
    const Decision decision = RunRound(
        turns, twoCores, stop, searches.uncounted, secondsPerWork, stopped);
    if (passesSoFar != nullptr) *passesSoFar = searches.Passes();
    // On two cores a turn may end the search while the other core stops:
    // the search was stopped all the same.
    if (stopped) break;
    if (decision.turn < 0) continue;
    if (decision.end == RunEnd::Found) {
      packing = turns[decision.turn].packed();
      return RoundsEnd::Found;
    }
    return RoundsEnd::NoPacking;
  }
  return RoundsEnd::Stopped;
}

// Hands each class's placed copies to its pieces in tray order; pieces
// without cells keep their first placement.
std::vector<uint16_t> PlacementsOf(const std::vector<ShapeClass>& classes,
                                   const std::vector<PlacedCopy>& packing,
                                   const Tfishki& pieces) {
  std::vector<uint16_t> placements(pieces.size(), 0);
  std::vector<size_t> handedOut(classes.size(), 0);
  for (const PlacedCopy& copy : packing) {
    const ShapeClass& klass = classes[copy.klass];
    const int piece = klass.members[handedOut[copy.klass]++];
    placements[piece] = static_cast<uint16_t>(
        PlacementIndex(pieces[piece], klass.shape, copy.row, copy.shift));
  }
  return placements;
}

bool EveryPieceListed(const Tfishki& pieces) {
  return std::none_of(pieces.begin(), pieces.end(), [](const elem& piece) {
    return piece.placements.empty();
  });
}

}  // namespace

CompleteResult FindPacking(const Tpole& board, const Tfishki& pieces,
                           const std::atomic<bool>* stop,
                           const std::atomic<bool>* secondCore,
                           std::atomic<int64_t>* passesSoFar) {
  using End = CompleteResult::End;
  CompleteResult result;
  result.end = End::NoPacking;
  if (!BoardWithinLimits(board) || pieces.size() > 65535) {
    result.end = End::OutOfLimits;
    return result;
  }
  if (pieces.empty() || !EveryPieceListed(pieces)) return result;
  int64_t pieceCells = 0;
  for (const elem& piece : pieces) pieceCells += CellCount(piece);
  // Also what keeps every cover count below 2^kMaxCountBits.
  if (pieceCells > FreeCellCount(board)) return result;

  const std::vector<uint32_t> taken = TakenCells(board);
  const std::vector<ShapeClass> classes = GroupPieces(pieces, taken);
  if (ColouringRulesOut(classes, taken)) return result;
  const bool sweepColumns = board.rows <= board.cols;
  Searches searches;
  searches.manyPieces = pieces.size() >= kManyPieces;
  SetUpSweepSearch(searches.byShare.sweep, classes, taken, board.cols,
                   pieces.size());
  SetUpSweepSearch(searches.tallFirst.sweep, classes, taken, board.cols,
                   pieces.size(), true);
  SetUpWindowRepair(searches.byShare.repair, classes, taken, sweepColumns,
                    pieces.size());
  SetUpWindowRepair(searches.tallFirst.repair, classes, taken, sweepColumns,
                    pieces.size());
  SetUpCountingSearch(searches.counting, classes, taken, sweepColumns,
                      pieces.size());
  searches.counting.wholeBoard = true;
  SetUpCountingSearch(searches.restarts.search, classes, taken, sweepColumns,
                      pieces.size());

  std::vector<PlacedCopy> packing;
  switch (SearchInRounds(searches, stop, secondCore, passesSoFar, packing)) {
    case RoundsEnd::Found:
      result.end = End::Found;
      result.placements = PlacementsOf(classes, packing, pieces);
      break;
    case RoundsEnd::NoPacking:
      break;
    case RoundsEnd::Stopped:
      result.end = End::Stopped;
      break;
  }
  result.passes = searches.Passes();
  return result;
}

PackingOutcome RecordCompleteResult(const CompleteResult& result,
                                    const Tfishki& pieces) {
  stepCount += result.passes;
  switch (result.end) {
    case CompleteResult::End::Found:
      searchStack.resize(pieces.size());
      for (size_t i = 0; i < pieces.size(); ++i) {
        searchStack[i].last =
            static_cast<uint16_t>(pieces[i].placements.size() - 1);
        searchStack[i].current = result.placements[i];
      }
      return PackingOutcome::Found;
    case CompleteResult::End::OutOfLimits:
      return PackingOutcome::OutOfLimits;
    case CompleteResult::End::NoPacking:
    case CompleteResult::End::Stopped:
      break;
  }
  return PackingOutcome::NoPacking;
}
