// The complete search against plain dancing links (Algorithm X, the
// primary column with the fewest options first), both on the same puzzles,
// in size classes that span the puzzle format: generated packings (shuffled
// tray order) from 12x10 to 32x255, pieces of 3 to 10 cells, with holes and
// with spare cells, and puzzles with no packing (bent generated ones, and
// colouring arguments: straight trominoes on a board less a corner, X
// pentominoes, 2x2 squares with spare cells). Each benchmark solves every
// instance of its class once and reports the time to the first packing (or
// to the proof of none) per instance: median and worst in milliseconds.
// Both give up after kCapSeconds; `capped` counts those instances, whose
// times are then lower bounds.
//
// Run with --benchmark_filter=/CLASS to pick classes; the machine is
// shared, so compare the passes beside the times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "bench/allocation_counter.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/complete_search.h"
#include "solver/search.h"
#include "solver/shapes.h"

namespace {

// Both searches give up after this long; `capped` counts those instances.
constexpr double kCapSeconds = 5.0;
constexpr int kSeedsPerClass = 6;

// ---------------------------------------------------------------------------
// The reference: Algorithm X over an exact-cover matrix in dancing links.
// Columns: one per piece (primary) and one per free cell (primary when the
// pieces fill the board exactly, secondary when spare cells remain). Rows:
// one per listed placement of a piece.

struct DancingLinks {
  std::vector<int> left, right, up, down, column, size, rowPiece, rowPlace;
  std::vector<int> chosen;
  int64_t passes = 0;
  std::chrono::steady_clock::time_point deadline;
  bool capped = false;

  int AddNode(int col) {
    const int node = static_cast<int>(left.size());
    left.push_back(node);
    right.push_back(node);
    column.push_back(col);
    up.push_back(up[col]);
    down.push_back(col);
    down[up[col]] = node;
    up[col] = node;
    ++size[col];
    rowPiece.push_back(-1);
    rowPlace.push_back(-1);
    return node;
  }

  void Cover(int col) {
    right[left[col]] = right[col];
    left[right[col]] = left[col];
    for (int i = down[col]; i != col; i = down[i]) {
      for (int j = right[i]; j != i; j = right[j]) {
        up[down[j]] = up[j];
        down[up[j]] = down[j];
        --size[column[j]];
      }
    }
  }

  void Uncover(int col) {
    for (int i = up[col]; i != col; i = up[i]) {
      for (int j = left[i]; j != i; j = left[j]) {
        ++size[column[j]];
        up[down[j]] = j;
        down[up[j]] = j;
      }
    }
    right[left[col]] = col;
    left[right[col]] = col;
  }

  bool Search() {
    if ((++passes & 1023) == 0 && std::chrono::steady_clock::now() > deadline) {
      capped = true;
    }
    if (capped) return false;
    if (right[0] == 0) return true;
    int best = right[0];
    for (int col = right[0]; col != 0; col = right[col]) {
      if (size[col] < size[best]) best = col;
    }
    if (size[best] == 0) return false;
    Cover(best);
    for (int row = down[best]; row != best && !capped; row = down[row]) {
      chosen.push_back(row);
      for (int j = right[row]; j != row; j = right[j]) Cover(column[j]);
      if (Search()) return true;
      for (int j = left[row]; j != row; j = left[j]) Uncover(column[j]);
      chosen.pop_back();
    }
    Uncover(best);
    return false;
  }
};

enum class ReferenceOutcome { Found, NoPacking, Capped };

ReferenceOutcome SolveByDancingLinks(const Tpole& board, const Tfishki& pieces,
                                     int64_t& passes) {
  const int rows = board.rows;
  const int cols = board.cols;
  int64_t freeCells = 0, area = 0;
  for (const elem& piece : pieces) area += CellCount(piece);
  freeCells = FreeCellCount(board);
  passes = 0;
  if (area > freeCells) return ReferenceOutcome::NoPacking;
  const bool exact = area == freeCells;
  const int pieceCount = static_cast<int>(pieces.size());
  const int columns = 1 + pieceCount + rows * 32;
  DancingLinks links;
  links.deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::duration<double>(kCapSeconds));
  for (int col = 0; col < columns; ++col) {
    links.left.push_back(col);
    links.right.push_back(col);
    links.up.push_back(col);
    links.down.push_back(col);
    links.column.push_back(col);
    links.rowPiece.push_back(-1);
    links.rowPlace.push_back(-1);
  }
  links.size.assign(columns, 0);
  std::vector<int> primary;
  for (int i = 0; i < pieceCount; ++i) primary.push_back(1 + i);
  for (int r = 0; exact && r < rows; ++r) {
    for (int bit = 0; bit < cols; ++bit) {
      if (((static_cast<uint32_t>(board.masks[r]) >> bit) & 1) == 0) {
        primary.push_back(1 + pieceCount + r * 32 + bit);
      }
    }
  }
  int previous = 0;
  for (int col : primary) {
    links.right[previous] = col;
    links.left[col] = previous;
    previous = col;
  }
  links.right[previous] = 0;
  links.left[0] = previous;
  for (int i = 0; i < pieceCount; ++i) {
    const elem& piece = pieces[i];
    for (size_t p = 0; p < piece.placements.size(); ++p) {
      const Tplace place = piece.placements[p];
      const int first = links.AddNode(1 + i);
      int last = first;
      for (size_t a = 0; a < piece.masks.size(); ++a) {
        for (uint32_t cells = ShiftedRow(piece.masks[a], place.shift);
             cells != 0; cells &= cells - 1) {
          const int node = links.AddNode(
              1 + pieceCount + (place.row + static_cast<int>(a)) * 32 +
              std::countr_zero(cells));
          links.left[node] = last;
          links.right[node] = first;
          links.right[last] = node;
          links.left[first] = node;
          last = node;
        }
      }
      links.rowPiece[first] = i;
      links.rowPlace[first] = static_cast<int>(p);
    }
  }
  const bool found = links.Search();
  passes = links.passes;
  if (found) return ReferenceOutcome::Found;
  return links.capped ? ReferenceOutcome::Capped : ReferenceOutcome::NoPacking;
}

// ---------------------------------------------------------------------------
// The instances.

struct Instance {
  std::string name;
  Tpole board;
  Tfishki pieces;
};

Instance FromPuzzle(const std::string& name, const Puzzle& puzzle) {
  Instance instance{name, BoardOf(puzzle), PiecesOf(puzzle)};
  EnumeratePlacements(instance.board, instance.pieces);
  return instance;
}

// One kind of generated puzzle.
struct Kind {
  int width;
  int height;
  double holes;  // share of lattice positions without a cell
  int spare;     // free cells no piece covers
  int smallest;  // cells per piece
  int largest;
};

Puzzle Generated(const Kind& kind, uint64_t seed) {
  GeneratorSettings settings;
  settings.width = kind.width;
  settings.height = kind.height;
  settings.seed = seed;
  settings.blockedFraction = kind.holes;
  settings.spareCells = kind.spare;
  settings.smallestPiece = kind.smallest;
  settings.largestPiece = kind.largest;
  settings.colours = false;
  return GeneratePuzzle(settings);
}

std::vector<Instance> GeneratedSet(const Kind& kind) {
  std::vector<Instance> set;
  for (uint64_t seed = 1; seed <= kSeedsPerClass; ++seed) {
    set.push_back(
        FromPuzzle("seed " + std::to_string(seed), Generated(kind, seed)));
  }
  return set;
}

// A generated puzzle whose piece `index` loses its first cell to a new one
// beyond its bottom-right corner: same area, another shape.
Puzzle WithOnePieceBent(Puzzle puzzle, size_t index) {
  std::vector<std::string>& rows = puzzle.pieces[index].rows;
  rows[0][rows[0].find('X')] = '.';
  rows.back() += '.';
  for (std::string& row : rows) row.resize(rows.back().size(), '.');
  rows.back().back() = 'X';
  while (rows[0].find('X') == std::string::npos) rows.erase(rows.begin());
  return puzzle;
}

struct BentPuzzle {
  int width;
  int height;
  uint64_t seed;
  size_t piece;
};

// Bent puzzles that lost every packing (both searches prove it); most bent
// puzzles still have one, and on 15x8 none of the first two dozen lost it.
constexpr BentPuzzle kNoPacking[] = {
    {10, 6, 1, 0}, {10, 6, 1, 1}, {10, 6, 2, 1}, {10, 6, 2, 2}, {10, 6, 5, 0},
    {10, 6, 6, 3}, {12, 6, 1, 2}, {12, 6, 5, 1}, {8, 8, 1, 0},  {8, 8, 6, 1},
};

std::vector<Instance> NoPackingSet() {
  std::vector<Instance> set;
  for (const BentPuzzle& bent : kNoPacking) {
    set.push_back(FromPuzzle(
        "bent", WithOnePieceBent(
                    Generated({bent.width, bent.height, 0, 0, 3, 6}, bent.seed),
                    bent.piece)));
  }
  return set;
}

// Puzzles with no packing that a colouring shows: `count` copies of one
// piece on a full board of `rows` x `cols`, less its top-left cell when
// `lessCorner`.
Instance Coloured(const std::string& name, int rows, int cols, bool lessCorner,
                  const std::vector<std::string>& piece, int count) {
  Puzzle puzzle;
  puzzle.board.assign(static_cast<size_t>(rows),
                      std::string(static_cast<size_t>(cols), '.'));
  if (lessCorner) puzzle.board[0][0] = '#';
  PuzzlePiece shape;
  shape.rows = piece;
  puzzle.pieces.assign(static_cast<size_t>(count), shape);
  return FromPuzzle(name, puzzle);
}

std::vector<Instance> ColouringSet() {
  return {
      Coloured("trominoes 8x8 less a corner", 8, 8, true, {"XXX"}, 21),
      Coloured("trominoes 10x10 less a corner", 10, 10, true, {"XXX"}, 33),
      Coloured("X pentominoes 6x10", 6, 10, false, {".X.", "XXX", ".X."}, 12),
      Coloured("26 squares 11x11", 11, 11, false, {"XX", "XX"}, 26),
  };
}

// ---------------------------------------------------------------------------
// Timing.

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

void ReportTimes(benchmark::State& state, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["instances"] = static_cast<double>(times.size());
}

// The complete search on its own, stopped after kCapSeconds.
CompleteResult FindWithinCap(const Instance& instance) {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!finished.wait_for(lock, std::chrono::duration<double>(kCapSeconds),
                           [&] { return done; })) {
      stop = true;
    }
  });
  // Both cores, as after a spent prescribed budget.
  const std::atomic<bool> secondCore{true};
  CompleteResult result =
      FindPacking(instance.board, instance.pieces, &stop, &secondCore);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  return result;
}

void RunComplete(benchmark::State& state, const std::vector<Instance>& set) {
  std::vector<double> times;
  int64_t passes = 0, allocations = 0;
  int found = 0, capped = 0;
  for (auto _ : state) {
    times.clear();
    for (const Instance& instance : set) {
      const int64_t allocationsBefore = allocationCount.load();
      const auto start = std::chrono::steady_clock::now();
      const CompleteResult result = FindWithinCap(instance);
      times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      allocations += allocationCount.load() - allocationsBefore;
      passes += result.passes;
      found += result.end == CompleteResult::End::Found ? 1 : 0;
      capped += result.end == CompleteResult::End::Stopped ? 1 : 0;
      benchmark::DoNotOptimize(result);
    }
  }
  ReportTimes(state, times);
  state.counters["found"] = found / static_cast<double>(state.iterations());
  state.counters["capped"] = capped / static_cast<double>(state.iterations());
  state.counters["passes_per_instance"] =
      passes / static_cast<double>(state.iterations() * set.size());
  state.counters["allocations_per_instance"] =
      allocations / static_cast<double>(state.iterations() * set.size());
}

void RunReference(benchmark::State& state, const std::vector<Instance>& set) {
  std::vector<double> times;
  int64_t passes = 0;
  int found = 0, capped = 0;
  for (auto _ : state) {
    times.clear();
    for (const Instance& instance : set) {
      const auto start = std::chrono::steady_clock::now();
      int64_t instancePasses = 0;
      const ReferenceOutcome outcome =
          SolveByDancingLinks(instance.board, instance.pieces, instancePasses);
      passes += instancePasses;
      times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      found += outcome == ReferenceOutcome::Found ? 1 : 0;
      capped += outcome == ReferenceOutcome::Capped ? 1 : 0;
      benchmark::DoNotOptimize(outcome);
    }
  }
  ReportTimes(state, times);
  state.counters["found"] = found / static_cast<double>(state.iterations());
  state.counters["capped"] = capped / static_cast<double>(state.iterations());
  state.counters["passes_per_instance"] =
      passes / static_cast<double>(state.iterations() * set.size());
}

struct Set {
  const char* name;
  std::vector<Instance> (*make)();
};

template <Kind kKind>
std::vector<Instance> KindSet() {
  return GeneratedSet(kKind);
}

// The classes of the puzzle format, from small to the row limit.
const Set kSets[] = {
    {"12x10_pieces_4-5", KindSet<Kind{12, 10, 0, 0, 4, 5}>},
    {"20x12_holes_8%", KindSet<Kind{20, 12, 0.08, 0, 3, 6}>},
    {"32x20", KindSet<Kind{32, 20, 0, 0, 3, 6}>},
    {"32x60_holes_5%", KindSet<Kind{32, 60, 0.05, 0, 3, 6}>},
    {"32x120_holes_3%", KindSet<Kind{32, 120, 0.03, 0, 3, 6}>},
    {"32x255_holes_2%", KindSet<Kind{32, 255, 0.02, 0, 3, 6}>},
    {"20x20_pieces_5-8", KindSet<Kind{20, 20, 0, 0, 5, 8}>},
    {"16x32_pieces_7-10", KindSet<Kind{16, 32, 0, 0, 7, 10}>},
    {"16x16_holes_8%_pieces_5-9", KindSet<Kind{16, 16, 0.08, 0, 5, 9}>},
    {"16x16_spare_12_pieces_3-7", KindSet<Kind{16, 16, 0, 12, 3, 7}>},
    {"24x24_spare_20_pieces_3-7", KindSet<Kind{24, 24, 0, 20, 3, 7}>},
    {"32x32_pieces_6-10", KindSet<Kind{32, 32, 0, 0, 6, 10}>},
    {"no_packing_bent", NoPackingSet},
    {"no_packing_colouring", ColouringSet},
};

void RegisterAll() {
  for (const Set& set : kSets) {
    // Built once, shared by both benchmarks of the set.
    auto* instances = new std::vector<Instance>(set.make());
    benchmark::RegisterBenchmark(
        (std::string("CompleteSearch/") + set.name).c_str(),
        [instances](benchmark::State& state) {
          RunComplete(state, *instances);
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        (std::string("DancingLinks/") + set.name).c_str(),
        [instances](benchmark::State& state) {
          RunReference(state, *instances);
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
