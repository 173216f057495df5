// karvento-read: reads a saved screenshot with the solver's own reading code
// and prints the puzzle file it read.
//
//   karvento-read [--annotate OUT.png] [--tray TRAY.png] SCREENSHOT.png
//
// Exit 0 when board and pieces were read; 3 when they were, but the tray
// may go on past the picture's edge (a screenshot without --tray); 1 when
// the reading failed (the words of the solver's title on standard error); 2
// on bad arguments or a file that cannot be read or written. A --tray file
// that is not there (a record made before the scan) is left out with a word
// on standard error.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "karvento_version.h"
#include "puzzles/puzzle_file.h"
#include "solver/shapes.h"
#include "vision/annotation.h"
#include "vision/png_file.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace {

constexpr int kExitRead = 0;
constexpr int kExitNotRead = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitPartOfTray = 3;

constexpr const char* kHelp =
    "karvento-read - read the puzzle in a screenshot\n"
    "\n"
    "Usage: karvento-read [--annotate OUT.png] [--tray TRAY.png] "
    "SCREENSHOT.png\n"
    "\n"
    "Reads a saved screenshot (PNG) with the solver's own reading code and\n"
    "prints the puzzle file it read: the board, and the pieces of the tray as\n"
    "far as the picture shows it. The output is karvento-pack's input:\n"
    "  karvento-read shot.png | karvento-pack -\n"
    "\n"
    "Options:\n"
    "  --annotate OUT.png  also write the screenshot with what was read drawn\n"
    "                      over it\n"
    "  --tray TRAY.png     read the pieces from a stitched tray picture (the\n"
    "                      tray.png of a run's record) instead of the\n"
    "                      screenshot's strip\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  a board and pieces were read\n"
    "  1  nothing to solve was read (the solver's words for it on standard\n"
    "     error: no board found, no tray found, no pieces found, ...)\n"
    "  2  bad arguments, or a file that cannot be read or written\n"
    "  3  read part of the tray: the screenshot's tray may go on past its\n"
    "     right edge (said on standard error); --tray gives the whole tray\n";

struct Options {
  std::string screenshot;
  std::string annotated;
  std::string tray;
};

int Complain(const std::string& complaint) {
  std::fprintf(stderr, "karvento-read: %s\n", complaint.c_str());
  return kExitBadInput;
}

int Usage(const std::string& complaint) {
  Complain(complaint);
  std::fprintf(stderr,
               "usage: karvento-read [--annotate OUT.png] [--tray TRAY.png] "
               "SCREENSHOT.png\n");
  return kExitBadInput;
}

// An empty complaint when the arguments make sense.
std::string ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--annotate" || argument == "--tray") {
      if (i + 1 >= argc) return argument + " needs a file name";
      (argument == "--tray" ? options.tray : options.annotated) = argv[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else if (options.screenshot.empty()) {
      options.screenshot = argument;
    } else {
      return "one screenshot only";
    }
  }
  return options.screenshot.empty() ? "no screenshot" : "";
}

bool LoadPicture(const std::string& path, ScreenFrame& frame) {
  std::string error;
  if (ReadPngFile(path, frame, error)) return true;
  Complain(path + ": " + error);
  return false;
}

// The screenshot, with the stitched tray in place of its strip (wider than
// the screen when the tray is), and the reading drawn over it.
bool WriteAnnotated(const std::string& path, const ScreenFrame& shot,
                    const ScreenFrame* tray, ReadOutcome outcome) {
  ScreenFrame canvas;
  AssignFrame(canvas, shot);
  if (tray != nullptr && StripWasFound(outcome)) {
    SetFrameWidth(canvas, std::max(canvas.width, stripLeftColumn + tray->width));
    CopyFrame(canvas, stripLeftColumn, trayTopRow, tray->width, tray->height,
              *tray, 0, 0);
  }
  DrawReading(canvas, outcome);
  if (WritePngFile(path, canvas)) return true;
  Complain(path + ": cannot be written");
  return false;
}

void PrintPuzzle() {
  std::string text = "; read by karvento-read\n";
  for (size_t i = 0; i < pieces.size(); ++i)
    if (PieceReachesTrayEnd(i))
      text += "; piece " + std::to_string(i + 1) +
              " reaches the end of the picture and may be cut off\n";
  std::fputs((text + FormatPuzzle(PuzzleAsRead(true))).c_str(), stdout);
}

int WarnPartOfTray() {
  std::fprintf(stderr,
               "karvento-read: read part of the tray: %zu pieces in its first "
               "%d columns, and it may go on past the picture's right edge; "
               "a screenshot shows only what is on screen (--tray TRAY.png "
               "reads a stitched tray, such as a record's tray.png)\n",
               pieces.size(), trayFrame.width);
  return kExitPartOfTray;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredHelpOrVersion(argc, argv, "karvento-read", kHelp))
    return kExitRead;
  Options options;
  const std::string complaint = ParseOptions(argc, argv, options);
  if (!complaint.empty()) return Usage(complaint);

  ScreenFrame shot;
  ScreenFrame tray;
  if (!LoadPicture(options.screenshot, shot)) return kExitBadInput;
  std::error_code error;
  if (!options.tray.empty() && !std::filesystem::exists(options.tray, error)) {
    std::fprintf(stderr,
                 "karvento-read: %s is not there; reading the screenshot's "
                 "strip\n",
                 options.tray.c_str());
    options.tray.clear();
  }
  if (!options.tray.empty() && !LoadPicture(options.tray, tray))
    return kExitBadInput;

  const ScreenFrame* stitched = options.tray.empty() ? nullptr : &tray;
  const ReadOutcome outcome = ReadPuzzle({&shot, stitched});
  if (!options.annotated.empty() &&
      !WriteAnnotated(options.annotated, shot, stitched, outcome))
    return kExitBadInput;
  if (outcome != ReadOutcome::Read) {
    std::fprintf(stderr, "karvento-read: %s\n", ReadingWords(outcome));
    return kExitNotRead;
  }
  PrintPuzzle();
  if (stitched == nullptr && TrayMayContinue()) return WarnPartOfTray();
  return kExitRead;
}
