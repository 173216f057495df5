// The prescribed search on random solvable puzzles: the cost of one pass on
// shuffled tray orders (which never finish), beside the placement test alone
// on the same data (the floor a pass cannot go below), and the time to the
// first packing on tray orders that follow the search's own sweep.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "bench/allocation_counter.h"
#include "solver/bits.h"
#include "solver/search.h"
#include "solver/shapes.h"

namespace {

constexpr int kSmallestPiece = 3;
constexpr int kLargestPiece = 6;
constexpr double kBlockedFraction = 0.06;
constexpr int64_t kThroughputPasses = int64_t{1} << 20;

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{10, 6}, {20, 12}, {32, 20}};
constexpr int kSeeds[] = {1, 2, 3};

// A piece as cut, with where it lies in the packing the cut made.
struct CutPiece {
  elem shape;
  int top = 0;
  int left = 0;
  int right = 0;  // the board column of its right-most cell
};

struct CutPuzzle {
  Tpole board;
  std::vector<CutPiece> pieces;
};

// Cuts a width x height board with a few blocked cells into pieces of 3 to
// 6 cells grown at random from random seeds; a remnant of fewer than 3 cells
// becomes blocked, so every cut puzzle has an exact packing.
CutPuzzle CutBoard(Size size, uint64_t seed) {
  std::mt19937_64 random(seed);
  const int cellCount = size.width * size.height;
  constexpr int kBlocked = -2;
  constexpr int kOpen = -1;
  std::vector<int> owner(static_cast<size_t>(cellCount), kOpen);
  std::bernoulli_distribution blocked(kBlockedFraction);
  for (int& cell : owner) cell = blocked(random) ? kBlocked : kOpen;

  std::vector<int> order(static_cast<size_t>(cellCount));
  for (int i = 0; i < cellCount; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);

  std::vector<std::vector<int>> groups;
  std::uniform_int_distribution<int> pieceSize(kSmallestPiece, kLargestPiece);
  for (int start : order) {
    if (owner[static_cast<size_t>(start)] != kOpen) continue;
    const int id = static_cast<int>(groups.size());
    const int wanted = pieceSize(random);
    std::vector<int> group{start};
    owner[static_cast<size_t>(start)] = id;
    std::vector<int> frontier;
    auto addNeighbours = [&](int cell) {
      const int row = cell / size.width;
      const int col = cell % size.width;
      if (row > 0) frontier.push_back(cell - size.width);
      if (row + 1 < size.height) frontier.push_back(cell + size.width);
      if (col > 0) frontier.push_back(cell - 1);
      if (col + 1 < size.width) frontier.push_back(cell + 1);
    };
    addNeighbours(start);
    while (static_cast<int>(group.size()) < wanted && !frontier.empty()) {
      std::uniform_int_distribution<size_t> pick(0, frontier.size() - 1);
      const size_t at = pick(random);
      const int cell = frontier[at];
      frontier[at] = frontier.back();
      frontier.pop_back();
      if (owner[static_cast<size_t>(cell)] != kOpen) continue;
      owner[static_cast<size_t>(cell)] = id;
      group.push_back(cell);
      addNeighbours(cell);
    }
    if (static_cast<int>(group.size()) < kSmallestPiece) {
      for (int cell : group) owner[static_cast<size_t>(cell)] = kBlocked;
      continue;
    }
    groups.push_back(group);
  }

  CutPuzzle puzzle;
  puzzle.board.rows = static_cast<uint8_t>(size.height);
  puzzle.board.cols = static_cast<uint8_t>(size.width);
  for (int row = 0; row < size.height; ++row) {
    uint32_t mask = 0;
    for (int col = 0; col < size.width; ++col) {
      mask = (mask << 1) |
             (owner[static_cast<size_t>(row * size.width + col)] == kBlocked);
    }
    puzzle.board.masks.push_back(static_cast<int32_t>(mask));
  }
  for (const std::vector<int>& group : groups) {
    int top = size.height, bottom = -1, left = size.width, right = -1;
    for (int cell : group) {
      top = std::min(top, cell / size.width);
      bottom = std::max(bottom, cell / size.width);
      left = std::min(left, cell % size.width);
      right = std::max(right, cell % size.width);
    }
    CutPiece piece{{}, top, left, right};
    piece.shape.rows = static_cast<uint8_t>(bottom - top + 1);
    piece.shape.cols = static_cast<uint8_t>(right - left + 1);
    piece.shape.masks.assign(piece.shape.rows, 0);
    for (int cell : group) {
      const int row = cell / size.width - top;
      const int col = cell % size.width - left;
      piece.shape.masks[static_cast<size_t>(row)] |=
          static_cast<int32_t>(ColumnBit(piece.shape.cols, col));
    }
    puzzle.pieces.push_back(piece);
  }
  return puzzle;
}

Tfishki TrayOf(const CutPuzzle& puzzle,
               const std::vector<CutPiece>& pieceOrder) {
  Tfishki tray;
  for (const CutPiece& piece : pieceOrder) tray.push_back(piece.shape);
  EnumeratePlacements(puzzle.board, tray);
  return tray;
}

Tfishki ShuffledTray(const CutPuzzle& puzzle, uint64_t seed) {
  std::vector<CutPiece> order = puzzle.pieces;
  std::mt19937_64 random(seed * 7919 + 17);
  std::shuffle(order.begin(), order.end(), random);
  return TrayOf(puzzle, order);
}

// The search fills the board from its right edge, column by column, top
// first: a tray in that order meets its pieces where they belong.
Tfishki SweepOrderedTray(const CutPuzzle& puzzle) {
  std::vector<CutPiece> order = puzzle.pieces;
  std::stable_sort(order.begin(), order.end(),
                   [](const CutPiece& a, const CutPiece& b) {
                     if (a.right != b.right) return a.right > b.right;
                     return a.top < b.top;
                   });
  return TrayOf(puzzle, order);
}

// Pieces by their left-most column: against the sweep, for comparison.
Tfishki LeftFirstTray(const CutPuzzle& puzzle) {
  std::vector<CutPiece> order = puzzle.pieces;
  std::stable_sort(order.begin(), order.end(),
                   [](const CutPiece& a, const CutPiece& b) {
                     if (a.left != b.left) return a.left < b.left;
                     return a.top < b.top;
                   });
  return TrayOf(puzzle, order);
}

void Describe(benchmark::State& state, const CutPuzzle& puzzle) {
  state.counters["pieces"] = static_cast<double>(puzzle.pieces.size());
  state.counters["free"] = static_cast<double>(FreeCellCount(puzzle.board));
}

Size SizeOf(const benchmark::State& state) {
  return kSizes[static_cast<size_t>(state.range(0))];
}

// Passes of the search itself, stopped by the budget.
void BM_PrescribedPasses(benchmark::State& state) {
  const uint64_t seed = static_cast<uint64_t>(state.range(1));
  const CutPuzzle puzzle = CutBoard(SizeOf(state), seed);
  const Tfishki tray = ShuffledTray(puzzle, seed);
  RunPrescribedSearch(puzzle.board, tray, 1);  // sizes the stack once
  int64_t passes = 0;
  const int64_t allocationsBefore = allocationCount.load();
  for (auto _ : state) {
    RunPrescribedSearch(puzzle.board, tray, kThroughputPasses);
    passes += stepCount - 1;
  }
  state.counters["allocs_per_search"] = benchmark::Counter(
      static_cast<double>(allocationCount.load() - allocationsBefore),
      benchmark::Counter::kAvgIterations);
  state.counters["time_per_pass"] = benchmark::Counter(
      static_cast<double>(passes),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Describe(state, puzzle);
}

// A stretch of consecutive tests at one level, against one board state.
struct TestRun {
  const uint32_t* piece;
  const Tplace* placements;
  size_t pole;  // offset in TestTrace::poles
  unsigned rows;
  unsigned first;
  unsigned end;
};

struct TestTrace {
  std::vector<TestRun> runs;
  std::vector<uint32_t> poles;  // every board state the tests saw
  int64_t passes = 0;
  std::vector<uint16_t> currents;
};

// Follows the search's rules with none of its care for speed, writing down
// which placements it tests against which board state.
TestTrace TraceSearch(const Tpole& board, const Tfishki& tray,
                      int64_t passBudget) {
  TestTrace trace;
  const size_t rows = board.rows;
  const size_t n = tray.size();
  std::vector<size_t> poleOf(n, 0);
  std::vector<unsigned> current(n, 0);
  for (int32_t mask : board.masks) {
    trace.poles.push_back(static_cast<uint32_t>(mask));
  }
  size_t level = 0;
  while (trace.passes < passBudget) {
    const elem& piece = tray[level];
    const unsigned listEnd = static_cast<unsigned>(piece.placements.size());
    TestRun run{reinterpret_cast<const uint32_t*>(piece.masks.data()),
                piece.placements.data(),
                poleOf[level],
                piece.rows,
                current[level],
                current[level]};
    bool fits = false;
    while (!fits && run.end < listEnd && trace.passes < passBudget) {
      ++trace.passes;
      const Tplace place = piece.placements[run.end++];
      fits =
          PlacementFits(run.piece, run.rows,
                        trace.poles.data() + run.pole + place.row, place.shift);
    }
    if (run.end > run.first) trace.runs.push_back(run);
    if (fits) {
      current[level] = run.end - 1;
      if (level + 1 == n) break;
      const Tplace place = piece.placements[current[level]];
      const size_t next = trace.poles.size();
      for (size_t r = 0; r < rows; ++r) {
        trace.poles.push_back(trace.poles[run.pole + r]);
      }
      for (unsigned a = 0; a < run.rows; ++a) {
        trace.poles[next + place.row + a] |= run.piece[a] << place.shift;
      }
      poleOf[++level] = next;
      continue;
    }
    current[level] = run.end;
    if (run.end < listEnd || trace.passes == passBudget) break;
    ++trace.passes;  // the pass that finds the list run out
    current[level] = 0;
    if (level == 0) break;
    ++current[--level];
  }
  for (unsigned index : current) {
    trace.currents.push_back(static_cast<uint16_t>(index));
  }
  return trace;
}

// The floor: the tests the search makes, in its order, on the same data,
// without the levels' bookkeeping. Reported per pass of the search, so the
// two figures compare directly.
void BM_PlacementTestsAlone(benchmark::State& state) {
  const uint64_t seed = static_cast<uint64_t>(state.range(1));
  const CutPuzzle puzzle = CutBoard(SizeOf(state), seed);
  const Tfishki tray = ShuffledTray(puzzle, seed);
  const TestTrace trace = TraceSearch(puzzle.board, tray, kThroughputPasses);
  RunPrescribedSearch(puzzle.board, tray, kThroughputPasses);
  std::vector<uint16_t> currents;
  for (const Tcomb& level : searchStack) currents.push_back(level.current);
  if (trace.passes != stepCount - 1 || trace.currents != currents) {
    state.SkipWithError("the trace does not follow the search");
    for (auto _ : state) {
    }
    return;
  }

  int64_t fits = 0;
  for (auto _ : state) {
    for (const TestRun& run : trace.runs) {
      const uint32_t* pole = trace.poles.data() + run.pole;
      for (unsigned index = run.first; index < run.end; ++index) {
        const Tplace place = run.placements[index];
        fits +=
            PlacementFits(run.piece, run.rows, pole + place.row, place.shift);
      }
    }
    benchmark::DoNotOptimize(fits);
  }
  state.counters["time_per_pass"] = benchmark::Counter(
      static_cast<double>(state.iterations() * trace.passes),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["runs"] = static_cast<double>(trace.runs.size());
  Describe(state, puzzle);
}

// Time to the first packing, for tray orders the prescribed search finishes
// within its budget; others are skipped and say so.
template <Tfishki (*Order)(const CutPuzzle&)>
void BM_FirstPacking(benchmark::State& state) {
  const uint64_t seed = static_cast<uint64_t>(state.range(1));
  const CutPuzzle puzzle = CutBoard(SizeOf(state), seed);
  const Tfishki tray = Order(puzzle);
  if (RunPrescribedSearch(puzzle.board, tray, kPrescribedPassBudget) !=
      PrescribedStop::Found) {
    state.SkipWithError("not finished within the pass budget");
    for (auto _ : state) {
    }
    return;
  }
  const int64_t passes = stepCount - 1;
  for (auto _ : state) {
    RunPrescribedSearch(puzzle.board, tray, kPrescribedPassBudget);
  }
  state.counters["passes"] = static_cast<double>(passes);
  state.counters["time_per_pass"] = benchmark::Counter(
      static_cast<double>(passes * state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Describe(state, puzzle);
}

void SizesAndSeeds(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"size", "seed"});
  for (int size = 0; size < static_cast<int>(std::size(kSizes)); ++size) {
    for (int seed : kSeeds) benchmark->Args({size, seed});
  }
}

BENCHMARK(BM_PrescribedPasses)
    ->Apply(SizesAndSeeds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementTestsAlone)
    ->Apply(SizesAndSeeds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPacking<SweepOrderedTray>)
    ->Name("BM_FirstPacking/sweep_order")
    ->Apply(SizesAndSeeds)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPacking<LeftFirstTray>)
    ->Name("BM_FirstPacking/left_first_order")
    ->Apply(SizesAndSeeds)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
