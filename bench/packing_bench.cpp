// The complete search against plain dancing links (Algorithm X, the
// primary column with the fewest options first), both on the same puzzles:
// generated ones of 10x6, 15x8, 20x12 and 32x20 (pieces of 3 to 6 cells,
// shuffled tray order; plain, with holes, with spare cells) and puzzles
// with no packing. Each benchmark solves every instance of its set once and
// reports the time to the first packing (or to the proof of none) per
// instance: median and worst in milliseconds. Dancing links gives up after
// kReferencePassCap passes; `capped` counts those instances, whose times
// are then lower bounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/complete_search.h"
#include "solver/search.h"
#include "solver/shapes.h"

namespace {

constexpr int64_t kReferencePassCap = 2'000'000;
constexpr int kSeedsPerKind = 3;

// ---------------------------------------------------------------------------
// The reference: Algorithm X over an exact-cover matrix in dancing links.
// Columns: one per piece (primary) and one per free cell (primary when the
// pieces fill the board exactly, secondary when spare cells remain). Rows:
// one per listed placement of a piece.

struct DancingLinks {
  std::vector<int> left, right, up, down, column, size, rowPiece, rowPlace;
  std::vector<int> chosen;
  int64_t passes = 0;
  int64_t passCap = 0;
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
    if (++passes > passCap) {
      capped = true;
      return false;
    }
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

ReferenceOutcome SolveByDancingLinks(const Tpole& board,
                                     const Tfishki& pieces) {
  const int rows = board.rows;
  const int cols = board.cols;
  int64_t freeCells = 0, area = 0;
  for (const elem& piece : pieces) area += CellCount(piece);
  freeCells = FreeCellCount(board);
  if (area > freeCells) return ReferenceOutcome::NoPacking;
  const bool exact = area == freeCells;
  const int pieceCount = static_cast<int>(pieces.size());
  const int columns = 1 + pieceCount + rows * 32;
  DancingLinks links;
  links.passCap = kReferencePassCap;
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
  if (links.Search()) return ReferenceOutcome::Found;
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

Puzzle Generated(int width, int height, uint64_t seed, double blocked,
                 int spare) {
  GeneratorSettings settings;
  settings.width = width;
  settings.height = height;
  settings.seed = seed;
  settings.blockedFraction = blocked;
  settings.spareCells = spare;
  settings.colours = false;
  return GeneratePuzzle(settings);
}

// Plain, with holes and with spare cells, several seeds each.
std::vector<Instance> GeneratedSet(int width, int height) {
  std::vector<Instance> set;
  const int spare = width * height / 20;
  for (uint64_t seed = 1; seed <= kSeedsPerKind; ++seed) {
    set.push_back(FromPuzzle("plain", Generated(width, height, seed, 0, 0)));
    set.push_back(
        FromPuzzle("holes", Generated(width, height, seed + 100, 0.08, 0)));
    set.push_back(
        FromPuzzle("spare", Generated(width, height, seed + 200, 0, spare)));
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
        "bent",
        WithOnePieceBent(Generated(bent.width, bent.height, bent.seed, 0, 0),
                         bent.piece)));
  }
  return set;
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

void RunComplete(benchmark::State& state, const std::vector<Instance>& set) {
  std::vector<double> times;
  int64_t passes = 0, allocations = 0;
  int found = 0;
  for (auto _ : state) {
    times.clear();
    for (const Instance& instance : set) {
      searchStack.assign(instance.pieces.size(), Tcomb{});
      stepCount = 1;
      const int64_t allocationsBefore = allocationCount.load();
      const auto start = std::chrono::steady_clock::now();
      const PackingOutcome outcome =
          CompleteSearch(instance.board, instance.pieces);
      times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      allocations += allocationCount.load() - allocationsBefore;
      passes += stepCount - 1;
      found += outcome == PackingOutcome::Found ? 1 : 0;
      benchmark::DoNotOptimize(outcome);
    }
  }
  ReportTimes(state, times);
  state.counters["found"] = found / static_cast<double>(state.iterations());
  state.counters["passes_per_instance"] =
      passes / static_cast<double>(state.iterations() * set.size());
  state.counters["allocations_per_instance"] =
      allocations / static_cast<double>(state.iterations() * set.size());
}

void RunReference(benchmark::State& state, const std::vector<Instance>& set) {
  std::vector<double> times;
  int found = 0, capped = 0;
  for (auto _ : state) {
    times.clear();
    for (const Instance& instance : set) {
      const auto start = std::chrono::steady_clock::now();
      const ReferenceOutcome outcome =
          SolveByDancingLinks(instance.board, instance.pieces);
      times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      found += outcome == ReferenceOutcome::Found ? 1 : 0;
      capped += outcome == ReferenceOutcome::Capped ? 1 : 0;
      benchmark::DoNotOptimize(outcome);
    }
  }
  ReportTimes(state, times);
  state.counters["found"] = found / static_cast<double>(state.iterations());
  state.counters["capped"] = capped / static_cast<double>(state.iterations());
}

struct Set {
  const char* name;
  std::vector<Instance> (*make)();
};

template <int W, int H>
std::vector<Instance> SizeSet() {
  return GeneratedSet(W, H);
}

const Set kSets[] = {
    {"10x6", SizeSet<10, 6>},     {"15x8", SizeSet<15, 8>},
    {"20x12", SizeSet<20, 12>},   {"32x20", SizeSet<32, 20>},
    {"no_packing", NoPackingSet},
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
