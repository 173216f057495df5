#include "practice/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"

namespace {

constexpr int kBadInput = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: karvento-practice PUZZLEFILE\n"
               "       karvento-practice --generate WIDTH HEIGHT SEED "
               "[STYLE...]\n"
               "STYLE: pitch 10..80, margin PIXELS, pieces blocks|cells, "
               "tray textured|flat, board high|low\n");
  return kBadInput;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The style words after the seed, read as a puzzle file's style line.
bool ParseStyleWords(int count, char** words, PuzzleStyle& style) {
  std::string text = "style";
  for (int i = 0; i < count; ++i) text += std::string(" ") + words[i];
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

int Generate(const char* width, const char* height, const char* seed,
             int styleCount, char** styleWords) {
  GeneratorSettings settings;
  if (!ParseStyleWords(styleCount, styleWords, settings.style))
    return kBadInput;
  if (!ParseNumber(width, settings.width) || settings.width < 1 ||
      settings.width > kMaxPuzzleCols) {
    std::fprintf(stderr, "karvento-practice: WIDTH must be 1 to %d, not '%s'\n",
                 kMaxPuzzleCols, width);
    return kBadInput;
  }
  if (!ParseNumber(height, settings.height) || settings.height < 1 ||
      settings.height > kMaxPuzzleRows) {
    std::fprintf(stderr,
                 "karvento-practice: HEIGHT must be 1 to %d, not '%s'\n",
                 kMaxPuzzleRows, height);
    return kBadInput;
  }
  if (!ParseNumber(seed, settings.seed)) {
    std::fprintf(stderr,
                 "karvento-practice: SEED must be a whole number from 0, "
                 "not '%s'\n",
                 seed);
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
  if (argc >= 5 && std::string_view(argv[1]) == "--generate")
    return Generate(argv[2], argv[3], argv[4], argc - 5, argv + 5);
  if (argc == 2 && argv[1][0] != '-') return ReadAndShow(argv[1], show);
  return Usage();
}
