// karvento-practice: the practice puzzle on the X11 desktop.
//
//   karvento-practice PUZZLEFILE            show the puzzle, play it by mouse
//   karvento-practice --generate W H SEED   write a random solvable puzzle
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "practice/generator.h"
#include "practice/puzzle.h"
#include "practice/puzzle_file.h"
#include "practice/x11/practice_window.h"
#include "practice/x11/xlib.h"
#include "solver/shapes.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kNoDisplay = 1;

int Usage() {
  std::fprintf(stderr,
               "usage: karvento-practice PUZZLEFILE\n"
               "       karvento-practice --generate WIDTH HEIGHT SEED\n");
  return kBadInput;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

int Generate(const char* width, const char* height, const char* seed) {
  GeneratorSettings settings;
  if (!ParseNumber(width, settings.width) || settings.width < 1 ||
      settings.width > kMaxShapeCols) {
    std::fprintf(stderr, "karvento-practice: WIDTH must be 1 to %d, not '%s'\n",
                 kMaxShapeCols, width);
    return kBadInput;
  }
  if (!ParseNumber(height, settings.height) || settings.height < 1 ||
      settings.height > kMaxShapeRows) {
    std::fprintf(stderr,
                 "karvento-practice: HEIGHT must be 1 to %d, not '%s'\n",
                 kMaxShapeRows, height);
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

int Show(const char* path) {
  Puzzle puzzle;
  PuzzleError error;
  if (!ReadPuzzleFile(path, puzzle, error)) {
    std::fprintf(stderr, "%s\n", DescribeError(path, error).c_str());
    return kBadInput;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(
        stderr, "karvento-practice: cannot open the X display %s%s%s\n",
        name != nullptr && *name != '\0' ? "\"" : "",
        name != nullptr && *name != '\0' ? name : "(DISPLAY is not set)",
        name != nullptr && *name != '\0' ? "\"" : "");
    return kNoDisplay;
  }
  const int code = RunPracticeWindow(display, puzzle);
  XCloseDisplay(display);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--generate")
    return Generate(argv[2], argv[3], argv[4]);
  if (argc == 2 && argv[1][0] != '-') return Show(argv[1]);
  return Usage();
}
