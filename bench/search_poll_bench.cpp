// How often a search lets its caller look up: the solve run handles the
// window's messages and the user's Esc at every search poll, so the longest
// gap between two polls is how long the window may go unanswered and a stop
// may wait while a search runs. Reported per puzzle: the longest gap and the
// mean gap in milliseconds, and the number of polls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "puzzles/generator.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/search.h"
#include "solver/shapes.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point lastPoll;
Clock::duration longestGap{};
int64_t polls = 0;

void RecordPoll() {
  const Clock::time_point now = Clock::now();
  longestGap = std::max(longestGap, now - lastPoll);
  lastPoll = now;
  ++polls;
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Generated puzzles of growing size, and one with spare cells whose search
// has to prove more.
const GeneratorSettings kPuzzles[] = {
    {.width = 10, .height = 6, .seed = 3},
    {.width = 15, .height = 8, .seed = 3},
    {.width = 20, .height = 12, .seed = 3},
    {.width = 32, .height = 20, .seed = 3},
    {.width = 12, .height = 8, .seed = 5, .spareCells = 4},
};

void BM_SearchPollGaps(benchmark::State& state) {
  const GeneratorSettings& settings = kPuzzles[state.range(0)];
  const Puzzle puzzle = GeneratePuzzle(settings);
  const Tpole board = BoardOf(puzzle);
  Tfishki pieces = PiecesOf(puzzle);
  EnumeratePlacements(board, pieces);
  searchPoll = RecordPoll;
  Clock::duration worst{};
  Clock::duration searching{};
  int64_t pollCount = 0;
  for (auto _ : state) {
    longestGap = {};
    polls = 0;
    const Clock::time_point start = Clock::now();
    lastPoll = start;
    benchmark::DoNotOptimize(SolvePacking(board, pieces));
    RecordPoll();  // the search's end counts as a look up too
    searching += Clock::now() - start;
    worst = std::max(worst, longestGap);
    pollCount += polls - 1;
  }
  searchPoll = nullptr;
  state.counters["longest_gap_ms"] = Milliseconds(worst);
  state.counters["polls"] =
      static_cast<double>(pollCount) / static_cast<double>(state.iterations());
  state.counters["mean_gap_ms"] =
      Milliseconds(searching) / static_cast<double>(pollCount + state.iterations());
  state.SetLabel(std::to_string(settings.width) + "x" +
                 std::to_string(settings.height) +
                 (settings.spareCells > 0 ? " spare cells" : ""));
}

BENCHMARK(BM_SearchPollGaps)
    ->DenseRange(0, static_cast<int>(std::size(kPuzzles)) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
