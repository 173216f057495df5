// karvento-pack: solves a puzzle file without any screen, the way the solve
// run does, and prints the packing, the step count and the search seconds.
//
//   karvento-pack [--prescribed-only | --budget N] PUZZLEFILE
//
// PUZZLEFILE "-" reads the puzzle from standard input.
// Exit 0 with a packing, 1 when there is none, 2 on bad input.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/search.h"
#include "solver/seconds_text.h"
#include "solver/shapes.h"

namespace {

constexpr int kExitPacked = 0;
constexpr int kExitNoPacking = 1;
constexpr int kExitBadInput = 2;

struct Options {
  std::string path;
  int64_t budget = kPrescribedPassBudget;
  bool budgetGiven = false;
  bool prescribedOnly = false;
};

int Usage(const std::string& complaint) {
  std::fprintf(stderr,
               "karvento-pack: %s\n"
               "usage: karvento-pack [--prescribed-only | --budget N] "
               "PUZZLEFILE\n"
               "(PUZZLEFILE - reads standard input)\n",
               complaint.c_str());
  return kExitBadInput;
}

bool ParseBudget(const char* text, int64_t& budget) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || errno == ERANGE) {
    return false;
  }
  budget = value;
  return true;
}

// An empty complaint when the arguments make sense.
std::string ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--prescribed-only") {
      options.prescribedOnly = true;
    } else if (argument == "--budget") {
      if (i + 1 >= argc || !ParseBudget(argv[++i], options.budget)) {
        return "--budget needs a whole number of passes, 0 or more";
      }
      options.budgetGiven = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else if (options.path.empty()) {
      options.path = argument;
    } else {
      return "one puzzle file only";
    }
  }
  if (options.prescribedOnly && options.budgetGiven) {
    return "--prescribed-only has no budget";
  }
  if (options.prescribedOnly) options.budget = kUnlimitedPasses;
  if (options.path.empty()) return "no puzzle file";
  return "";
}

// The puzzle file, or standard input for "-".
bool ReadPuzzleInput(const std::string& path, Puzzle& puzzle,
                     PuzzleError& error) {
  if (path != "-") return ReadPuzzleFile(path, puzzle, error);
  std::ostringstream text;
  text << std::cin.rdbuf();
  return ParsePuzzle(text.str(), puzzle, error);
}

void PrintPacking(const Tfishki& shapes) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Tplace place = shapes[i].placements[searchStack[i].current];
    std::printf("piece %zu shift %d row %d\n", i, place.shift, place.row);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const std::string complaint = ParseOptions(argc, argv, options);
  if (!complaint.empty()) return Usage(complaint);

  Puzzle puzzle;
  PuzzleError error;
  const std::string shownName =
      options.path == "-" ? "standard input" : options.path;
  if (!ReadPuzzleInput(options.path, puzzle, error)) {
    std::fprintf(stderr, "%s\n", DescribeError(shownName, error).c_str());
    return kExitBadInput;
  }
  const Tpole shapeBoard = BoardOf(puzzle);
  Tfishki shapes = PiecesOf(puzzle);
  EnumeratePlacements(shapeBoard, shapes);

  // The seconds cover the search alone, as in the solve run.
  const auto start = std::chrono::steady_clock::now();
  const PackingOutcome outcome =
      SolvePackingWithBudget(shapeBoard, shapes, options.budget);
  const std::chrono::duration<long double> elapsed =
      std::chrono::steady_clock::now() - start;

  if (outcome == PackingOutcome::OutOfLimits) {
    std::fprintf(stderr, "%s: more than 65535 pieces\n", shownName.c_str());
    return kExitBadInput;
  }
  if (outcome == PackingOutcome::Found) {
    PrintPacking(shapes);
  } else {
    std::printf("no packing\n");
  }
  std::printf("steps %lld\nseconds %s\n", static_cast<long long>(stepCount),
              SecondsText(elapsed.count(), '.').c_str());
  return outcome == PackingOutcome::Found ? kExitPacked : kExitNoPacking;
}
