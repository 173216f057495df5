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

#include "karvento_version.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/search.h"
#include "solver/seconds_text.h"
#include "solver/shapes.h"

namespace {

constexpr int kExitPacked = 0;
constexpr int kExitNoPacking = 1;
constexpr int kExitBadInput = 2;

constexpr const char* kHelp =
    "karvento-pack - solve a puzzle file without a screen\n"
    "\n"
    "Usage: karvento-pack [--prescribed-only | --budget N] PUZZLEFILE\n"
    "\n"
    "Searches a packing of the puzzle file's pieces on its board as the\n"
    "solver's run does (PUZZLEFILE - reads standard input) and prints one\n"
    "line \"piece I shift S row R\" per piece in tray order, then \"steps N\"\n"
    "and \"seconds T\": the passes both searches made and the seconds the\n"
    "search took.\n"
    "\n"
    "Options:\n"
    "  --prescribed-only  the tray-order search alone, without a pass budget\n"
    "  --budget N         passes the tray-order search may make before the\n"
    "                     complete search takes over (2^26 unless given)\n"
    "  --help             print this help and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  a packing was found\n"
    "  1  no packing (the line \"no packing\" instead of the pieces)\n"
    "  2  bad arguments, or a bad puzzle file (its line is named)\n";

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
  if (AnsweredHelpOrVersion(argc, argv, "karvento-pack", kHelp))
    return kExitPacked;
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
