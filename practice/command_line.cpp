#include "practice/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "karvento_version.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"

namespace {

constexpr int kBadInput = 2;

constexpr const char* kHelp =
    "karvento-practice - a practice puzzle for karvento-solver\n"
    "\n"
    "Usage: karvento-practice PUZZLEFILE\n"
    "  or:  karvento-practice --generate WIDTH HEIGHT SEED [OPTION]... "
    "[STYLE]...\n"
    "\n"
    "Shows the puzzle of PUZZLEFILE full screen, a board of white cells over\n"
    "a scrolling tray of pieces, played with the mouse as the real puzzle is;\n"
    "prints \"practice: N of M placed\" and \"practice: solved\" to its title\n"
    "and to standard output. With --generate it writes a random solvable\n"
    "puzzle file of WIDTH (1 to 32) x HEIGHT (1 to 255) cells to standard\n"
    "output instead; the same SEED gives the same puzzle.\n"
    "\n"
    "Options:\n"
    "  --pieces MIN-MAX  cells per piece, 1 to 10 (3-6 unless given)\n"
    "  --holes PERCENT   board positions without a cell\n"
    "  --spare CELLS     free cells that no piece covers\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Style words, as in a puzzle file's style line:\n"
    "  pitch 10..80, margin PIXELS, pieces blocks|cells, tray textured|flat,\n"
    "  board high|low, window X Y WIDTH HEIGHT, scroll PIXELS, scrollbar,\n"
    "  caption left|right, colours 0|2..1000, answer 0..5000 (milliseconds),\n"
    "  align top|centre|bottom, refill close|gap|last, held follow|hidden,\n"
    "  hover off|on, traypitch PIXELS (the tray drawn smaller than the\n"
    "  board), edges flat|bevel|outline\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the puzzle was written\n"
    "  1  the window could not be shown, or the output not written\n"
    "  2  bad arguments or a bad puzzle file (the reason on standard error)\n";

int Usage() {
  std::fprintf(stderr,
               "usage: karvento-practice PUZZLEFILE\n"
               "       karvento-practice --generate WIDTH HEIGHT SEED "
               "[--pieces MIN-MAX] [--holes PERCENT] [--spare CELLS] "
               "[STYLE...]\n"
               "STYLE: pitch 10..80, margin PIXELS, pieces blocks|cells, "
               "tray textured|flat, board high|low,\n"
               "       window X Y WIDTH HEIGHT, scroll PIXELS, scrollbar, "
               "caption left|right, colours N, answer MS,\n"
               "       align top|centre|bottom, refill close|gap|last, "
               "held follow|hidden, hover off|on,\n"
               "       traypitch PIXELS, edges flat|bevel|outline\n");
  return kBadInput;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The style words after the seed, read as a puzzle file's style line.
bool ParseStyleWords(const std::vector<std::string_view>& words,
                     PuzzleStyle& style) {
  std::string text = "style";
  for (std::string_view word : words) {
    text += ' ';
    text += word;
  }
  text += "\nboard\n.\n";
  Puzzle styled;
  PuzzleError error;
  if (!ParsePuzzle(text, styled, error)) {
    std::fprintf(stderr, "karvento-practice: %s\n", error.message.c_str());
    return false;
  }
  style = styled.style;
  return true;
}

bool Complain(const char* what, std::string_view text) {
  std::fprintf(stderr, "karvento-practice: %s, not '%.*s'\n", what,
               static_cast<int>(text.size()), text.data());
  return false;
}

bool ParseSize(std::string_view width, std::string_view height,
               std::string_view seed, GeneratorSettings& settings) {
  if (!ParseNumber(width, settings.width) || settings.width < 1 ||
      settings.width > kMaxPuzzleCols) {
    return Complain("WIDTH must be 1 to 32", width);
  }
  if (!ParseNumber(height, settings.height) || settings.height < 1 ||
      settings.height > kMaxPuzzleRows) {
    return Complain("HEIGHT must be 1 to 255", height);
  }
  if (!ParseNumber(seed, settings.seed)) {
    return Complain("SEED must be a whole number from 0", seed);
  }
  return true;
}

// MIN-MAX, or one number for both.
bool ParsePieceSizes(std::string_view text, GeneratorSettings& settings) {
  const size_t dash = text.find('-');
  const std::string_view low = text.substr(0, dash);
  const std::string_view high =
      dash == std::string_view::npos ? low : text.substr(dash + 1);
  if (!ParseNumber(low, settings.smallestPiece) ||
      !ParseNumber(high, settings.largestPiece) || settings.smallestPiece < 1 ||
      settings.smallestPiece > settings.largestPiece ||
      settings.largestPiece > kMaxPieceCells) {
    return Complain("--pieces takes MIN-MAX cells with 1 <= MIN <= MAX <= 10",
                    text);
  }
  return true;
}

bool ParseGeneratorOption(std::string_view option, std::string_view value,
                          GeneratorSettings& settings) {
  double percent = 0;
  if (option == "--pieces") return ParsePieceSizes(value, settings);
  if (option == "--holes") {
    if (!ParseNumber(value, percent) || !(percent >= 0 && percent <= 100)) {
      return Complain("--holes takes a percentage from 0 to 100", value);
    }
    settings.blockedFraction = percent / 100;
    return true;
  }
  if (option == "--spare") {
    if (!ParseNumber(value, settings.spareCells) || settings.spareCells < 0) {
      return Complain("--spare takes a whole number of cells from 0", value);
    }
    return true;
  }
  return Complain("unknown option", option);
}

// The words after WIDTH HEIGHT SEED: options starting with "--", each with
// its value, and style words, in any order.
bool ParseGeneratorWords(int count, char** words, GeneratorSettings& settings) {
  std::vector<std::string_view> styleWords;
  for (int i = 0; i < count; ++i) {
    const std::string_view word = words[i];
    if (word.rfind("--", 0) != 0) {
      styleWords.push_back(word);
    } else if (i + 1 == count) {
      return Complain("a value must follow", word);
    } else if (!ParseGeneratorOption(word, words[++i], settings)) {
      return false;
    }
  }
  return ParseStyleWords(styleWords, settings.style);
}

int Generate(int count, char** words) {
  GeneratorSettings settings;
  if (!ParseSize(words[0], words[1], words[2], settings) ||
      !ParseGeneratorWords(count - 3, words + 3, settings)) {
    return kBadInput;
  }
  const std::string text = FormatPuzzle(GeneratePuzzle(settings));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int ReadAndShow(const char* path, ShowPuzzle show) {
  Puzzle puzzle;
  PuzzleError error;
  if (!ReadPuzzleFile(path, puzzle, error)) {
    std::fprintf(stderr, "%s\n", DescribeError(path, error).c_str());
    return kBadInput;
  }
  return show(puzzle);
}

}  // namespace

int RunPracticeCommand(int argc, char** argv, ShowPuzzle show) {
  if (AnsweredHelpOrVersion(argc, argv, "karvento-practice", kHelp)) return 0;
  if (argc >= 5 && std::string_view(argv[1]) == "--generate")
    return Generate(argc - 2, argv + 2);
  if (argc == 2 && argv[1][0] != '-') return ReadAndShow(argv[1], show);
  return Usage();
}
