// karvento-practice as a program: its command line, and its window on a
// real X server, driven by real pointer input and compared pixel for pixel
// with the practice model's own picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"
#include "practice/model.h"
#include "practice/picture.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "tests/x11/x11_test_support.h"

namespace {

// --- Running the program
// ------------------------------------------------------

struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard output
  int err = -1;  // its standard error
  std::string outBuffer;
};

// Starts karvento-practice with args; DISPLAY as given (nullptr: unset).
Child StartPractice(const std::vector<std::string>& args, const char* display) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    if (display == nullptr)
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", display, 1);
    std::vector<char*> argv;
    std::string program = KARVENTO_PRACTICE_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  child.out = out[0];
  child.err = err[0];
  return child;
}

// Reads what fd has to say until it closes.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

Outcome RunPractice(const std::vector<std::string>& args, const char* display) {
  Child child = StartPractice(args, display);
  Outcome outcome;
  outcome.out = ReadAll(child.out);
  outcome.err = ReadAll(child.err);
  close(child.out);
  close(child.err);
  int status = 0;
  waitpid(child.pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// The next line the running program writes, or "" after a few seconds.
std::string NextLine(Child& child) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const size_t end = child.outBuffer.find('\n');
    if (end != std::string::npos) {
      std::string line = child.outBuffer.substr(0, end);
      child.outBuffer.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd ready{child.out, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return "";
    char buffer[1024];
    const ssize_t n = read(child.out, buffer, sizeof buffer);
    if (n <= 0) return "";
    child.outBuffer.append(buffer, static_cast<size_t>(n));
  }
}

void Stop(Child& child) {
  if (child.pid <= 0) return;
  kill(child.pid, SIGTERM);
  waitpid(child.pid, nullptr, 0);
  close(child.out);
  close(child.err);
  child.pid = -1;
}

std::string WriteTempFile(const std::string& text) {
  char path[] = "/tmp/karvento-practice-test-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  const ssize_t written = write(fd, text.data(), text.size());
  close(fd);
  return written == static_cast<ssize_t>(text.size()) ? path : "";
}

// --- The command line
// ---------------------------------------------------------

TEST(PracticeCommandTest, GenerateWritesTheGeneratorsPuzzle) {
  const Outcome outcome = RunPractice({"--generate", "10", "6", "42"}, nullptr);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  GeneratorSettings settings;
  settings.width = 10;
  settings.height = 6;
  settings.seed = 42;
  EXPECT_EQ(outcome.out, FormatPuzzle(GeneratePuzzle(settings)));
  Puzzle parsed;
  PuzzleError error;
  EXPECT_TRUE(ParsePuzzle(outcome.out, parsed, error)) << error.message;
  EXPECT_EQ(parsed.board.size(), 6u);
  EXPECT_EQ(outcome.err, "");
}

TEST(PracticeCommandTest, GenerateOptionsReachTheGenerator) {
  // Options and style words mixed, in any order.
  const Outcome outcome =
      RunPractice({"--generate", "12", "9", "5", "--pieces", "5-8", "pitch",
                   "24", "--holes", "7.5", "--spare", "4"},
                  nullptr);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  GeneratorSettings settings;
  settings.width = 12;
  settings.height = 9;
  settings.seed = 5;
  settings.smallestPiece = 5;
  settings.largestPiece = 8;
  settings.blockedFraction = 0.075;
  settings.spareCells = 4;
  settings.style.pitch = 24;
  EXPECT_EQ(outcome.out, FormatPuzzle(GeneratePuzzle(settings)));
}

TEST(PracticeCommandTest, GenerateWritesTheStyleGiven) {
  const Outcome outcome = RunPractice(
      {"--generate", "6", "4", "3", "pitch", "24", "pieces", "cells"}, nullptr);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  Puzzle parsed;
  PuzzleError error;
  ASSERT_TRUE(ParsePuzzle(outcome.out, parsed, error)) << error.message;
  EXPECT_EQ(parsed.style,
            (PuzzleStyle{.pitch = 24, .pieces = PieceDrawing::Cells}));
  EXPECT_EQ(outcome.out.rfind("style pitch 24 pieces cells\n", 0), 0u);
}

TEST(PracticeCommandTest, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--generate", "10", "6"},
      {"--generate", "0", "6", "1"},
      {"--generate", "33", "6", "1"},
      {"--generate", "10", "256", "1"},
      {"--generate", "ten", "6", "1"},
      {"--generate", "10", "6", "-1"},
      {"--generate", "10", "6", "1x"},
      {"--generate", "10", "6", "1", "--pieces"},
      {"--generate", "10", "6", "1", "--pieces", "0-4"},
      {"--generate", "10", "6", "1", "--pieces", "5-4"},
      {"--generate", "10", "6", "1", "--pieces", "3-11"},
      {"--generate", "10", "6", "1", "--holes", "101"},
      {"--generate", "10", "6", "1", "--holes", "-1"},
      {"--generate", "10", "6", "1", "--spare", "-2"},
      {"--generate", "10", "6", "1", "--colourful", "1"},
      {"--generate", "10", "6", "1", "pitch"},
      {"--generate", "10", "6", "1", "pitch", "200"},
      {"--generate", "10", "6", "1", "tray", "wavy"},
      {"--frobnicate"},
      {"a.txt", "b.txt"}};
  for (const auto& args : cases) {
    const Outcome outcome = RunPractice(args, nullptr);
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    EXPECT_EQ(outcome.exitCode, 2) << shown;
    EXPECT_EQ(outcome.out, "") << shown;
    EXPECT_NE(outcome.err, "") << shown;
  }
}

TEST(PracticeCommandTest, BadPuzzleFileNamesItsLine) {
  const std::string path = WriteTempFile("board\n...\n.x.\npiece\nXX\n");
  ASSERT_NE(path, "");
  const Outcome outcome = RunPractice({path}, ":0");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.err.rfind(path + ":3:", 0), 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  unlink(path.c_str());

  const Outcome missing = RunPractice({"/nonexistent/puzzle.txt"}, ":0");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("/nonexistent/puzzle.txt"), std::string::npos);
}

TEST(PracticeCommandTest, NoDisplayIsSaidAndEndsTheProgram) {
  const std::string path = WriteTempFile("board\n..\npiece\nXX\n");
  ASSERT_NE(path, "");
  for (const char* display : {static_cast<const char*>(nullptr), ":997"}) {
    const Outcome outcome = RunPractice({path}, display);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  unlink(path.c_str());
}

// --- The window
// ---------------------------------------------------------------

// A 2 x 3 board that an L piece and a turned L piece fill exactly:
//   A A B
//   A B B
constexpr char kLPuzzle[] =
    "board\n...\n...\n"
    "piece 200 60 40\nXX\nX.\n"
    "piece 40 90 200\n.X\nXX\n";

struct Screenshot {
  explicit Screenshot(desktop::ScreenRect size)
      : width(size.width),
        height(size.height),
        bytes(3 * static_cast<size_t>(size.width) * size.height) {
    for (int32_t y = 0; y < height; ++y)
      rows.push_back(bytes.data() + 3 * static_cast<size_t>(width) * y);
  }
  desktop::PixelTarget Target() { return {rows.data(), width, height}; }
  int32_t width, height;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
};

class PracticeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x11::OpenDisplay());
    ASSERT_NE(probe.display, nullptr);
    screen = desktop::GetScreenRect();
  }
  void TearDown() override {
    desktop::ReleaseLeft();
    Stop(child);
    if (!puzzlePath.empty()) unlink(puzzlePath.c_str());
  }

  // Starts the program on the puzzle and a model that should match it.
  void Start(const std::string& text) {
    PuzzleError error;
    ASSERT_TRUE(ParsePuzzle(text, puzzle, error)) << error.message;
    model = MakePracticeModel(
        puzzle, StyledSettings(puzzle.style, screen.width, screen.height));
    puzzlePath = WriteTempFile(text);
    child = StartPractice({puzzlePath}, std::getenv("DISPLAY"));
    ASSERT_EQ(NextLine(child), StatusText(model));
  }

  // Whether the screen shows the model's picture, in every pixel outside
  // `except` (a window of another program), within a few seconds.
  bool ScreenShowsModel(const XRectangle& except = {0, 0, 0, 0}) {
    Screenshot expected(screen), shown(screen);
    RenderPicture(model, expected.Target());
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(3);
    do {
      desktop::CopyScreenRect(shown.Target(), 0, 0, screen.width, screen.height,
                              0, 0);
      if (DiffersOutside(expected, shown, except) == 0) return true;
      desktop::SleepMilliseconds(10);
    } while (std::chrono::steady_clock::now() < deadline);
    const int wrong = DiffersOutside(expected, shown, except);
    ADD_FAILURE() << wrong << " pixels differ from the model's picture";
    return false;
  }

  static int DiffersOutside(const Screenshot& a, const Screenshot& b,
                            const XRectangle& except) {
    int wrong = 0;
    for (int32_t y = 0; y < a.height; ++y)
      for (int32_t x = 0; x < a.width; ++x) {
        if (x >= except.x && x < except.x + except.width && y >= except.y &&
            y < except.y + except.height)
          continue;
        const size_t at = 3 * static_cast<size_t>(x);
        if (a.rows[static_cast<size_t>(y)][at] !=
                b.rows[static_cast<size_t>(y)][at] ||
            a.rows[static_cast<size_t>(y)][at + 1] !=
                b.rows[static_cast<size_t>(y)][at + 1] ||
            a.rows[static_cast<size_t>(y)][at + 2] !=
                b.rows[static_cast<size_t>(y)][at + 2])
          ++wrong;
      }
    return wrong;
  }

  // A left-button drag through the X server, mirrored on the local model.
  void Drag(desktop::Point from, desktop::Point to) {
    desktop::SetCursor(from.x, from.y);
    MoveTo(model, from.x, from.y);
    desktop::PressLeft();
    PressAt(model, from.x, from.y);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const int32_t x = from.x + (to.x - from.x) * i / kSteps;
      const int32_t y = from.y + (to.y - from.y) * i / kSteps;
      desktop::SetCursor(x, y);
      MoveTo(model, x, y);
      desktop::SleepMilliseconds(4);
    }
    desktop::ReleaseLeft();
    ReleaseAt(model, to.x, to.y);
  }

  // Screen centre of a cell of the piece in tray slot `slot`.
  desktop::Point TrayCell(size_t slot, int row, int col) const {
    const int32_t p = model.settings.pitch;
    return {TrayScreenX(model, TrayPieceX(model, slot)) + col * p + p / 2,
            model.layout.pieceTop + row * p + p / 2};
  }
  desktop::Point BoardCell(int row, int col) const {
    const int32_t p = model.settings.pitch;
    return {model.layout.boardLeft + col * p + model.settings.cell / 2,
            model.layout.boardTop + row * p + model.settings.cell / 2};
  }

  Window PracticeWindow() {
    for (Window window : probe.Stacking()) {
      XClassHint hint{};
      if (!XGetClassHint(probe.display, window, &hint)) continue;
      const bool found = std::string(hint.res_name) == "karvento-practice";
      XFree(hint.res_name);
      XFree(hint.res_class);
      if (found) return window;
    }
    return None;
  }

  x11test::Probe probe;
  desktop::ScreenRect screen{};
  Puzzle puzzle;
  PracticeModel model;
  std::string puzzlePath;
  Child child;
};

TEST_F(PracticeWindowTest, ShowsTheModelsPictureOnTheWholeScreen) {
  Start(kLPuzzle);
  EXPECT_TRUE(ScreenShowsModel());
  const Window window = PracticeWindow();
  ASSERT_NE(window, None);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(probe.display, window, &attributes));
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.width, screen.width);
  EXPECT_EQ(attributes.height, screen.height);
  // Managed, so that a window manager can keep the solver's window above it.
  EXPECT_FALSE(attributes.override_redirect);
}

TEST_F(PracticeWindowTest, DropsArePlayedReportedAndDrawn) {
  Start(kLPuzzle);
  // Piece A by its top-left cell onto board cell (0, 0).
  Drag(TrayCell(0, 0, 0), BoardCell(0, 0));
  EXPECT_EQ(NextLine(child), "practice: 1 of 2 placed");
  EXPECT_TRUE(ScreenShowsModel());
  // A drop where the piece does not fit sends it back to the tray.
  Drag(TrayCell(0, 0, 1), BoardCell(0, 0));
  EXPECT_EQ(NextLine(child), "practice: 1 of 2 placed");
  EXPECT_TRUE(ScreenShowsModel());
  // Piece B, now first in the tray, by its lower-left cell onto (1, 1).
  Drag(TrayCell(0, 1, 0), BoardCell(1, 1));
  EXPECT_EQ(NextLine(child), "practice: solved");
  EXPECT_TRUE(IsSolved(model));
  EXPECT_TRUE(ScreenShowsModel());
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(probe.display, PracticeWindow(), &name));
  EXPECT_STREQ(name, "practice: solved");
  XFree(name);
}

TEST_F(PracticeWindowTest, TrayScrollsWithThePointer) {
  GeneratorSettings settings;
  settings.width = 16;
  settings.height = 3;
  settings.seed = 5;
  Start(FormatPuzzle(GeneratePuzzle(settings)));
  ASSERT_GT(MaxScroll(model), 300)
      << "the tray should be wider than the screen";
  // Pressed on the tray's empty top margin and dragged leftwards.
  const int32_t y = model.layout.trayTop + 3;
  Drag({700, y}, {400, y});
  EXPECT_EQ(model.scroll, 300);
  EXPECT_TRUE(ScreenShowsModel());
  // And back past its start: it stops there.
  Drag({300, y}, {900, y});
  EXPECT_EQ(model.scroll, 0);
  EXPECT_TRUE(ScreenShowsModel());
}

// Kept in a window: the puzzle window at its rectangle, the desktop drawn
// around it by a window of its own underneath, both exactly as the model's
// picture; the mouse plays it in screen pixels.
TEST_F(PracticeWindowTest, AWindowedPuzzleShowsAtItsRectangle) {
  Start(std::string("style window 380 260 560 420 scrollbar caption left "
                    "colours 2\n") +
        kLPuzzle);
  ASSERT_TRUE(model.layout.windowed);
  EXPECT_TRUE(ScreenShowsModel());
  const Window window = PracticeWindow();
  ASSERT_NE(window, None);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(probe.display, window, &attributes));
  EXPECT_EQ(attributes.x, 380);
  EXPECT_EQ(attributes.y, 260);
  EXPECT_EQ(attributes.width, 560);
  EXPECT_EQ(attributes.height, 420);
  // A press on the desktop beside the strip, dragged onto the board, does
  // nothing; the same drag from the piece places it.
  const desktop::Point piece = TrayCell(0, 0, 0);
  Drag({370, piece.y}, BoardCell(0, 0));
  EXPECT_EQ(PlacedCount(model), 0);
  Drag(piece, BoardCell(0, 0));
  EXPECT_EQ(NextLine(child), "practice: 1 of 2 placed");
  EXPECT_TRUE(ScreenShowsModel());
}

TEST_F(PracticeWindowTest, AWindowThatCannotHoldThePuzzleIsRefused) {
  const std::string path =
      WriteTempFile(std::string("style window 700 500 300 200\n") + kLPuzzle);
  ASSERT_NE(path, "");
  const Outcome outcome = RunPractice({path}, std::getenv("DISPLAY"));
  unlink(path.c_str());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find("cannot hold this puzzle"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(outcome.out, "");
}

// Started after the solver's window, the puzzle goes under it and stays.
TEST_F(PracticeWindowTest, StaysUnderTheSolversWindow) {
  x11test::SolverWindow solver(probe);  // the solver's window, on top
  Start(kLPuzzle);
  const std::vector<Window> stack = probe.Stacking();
  const auto practice = std::find(stack.begin(), stack.end(), PracticeWindow());
  const auto solverAt = std::find(stack.begin(), stack.end(), solver.window);
  ASSERT_NE(practice, stack.end());
  ASSERT_NE(solverAt, stack.end());
  EXPECT_LT(practice, solverAt);
  // Every pixel but the solver's window shows the puzzle.
  EXPECT_TRUE(ScreenShowsModel({100, 200, 220, 165}));
  // Playing does not bring the puzzle over the solver's window.
  Drag(TrayCell(0, 0, 0), BoardCell(0, 0));
  EXPECT_EQ(NextLine(child), "practice: 1 of 2 placed");
  x11test::PumpBriefly();
  const std::vector<Window> after = probe.Stacking();
  EXPECT_LT(std::find(after.begin(), after.end(), PracticeWindow()),
            std::find(after.begin(), after.end(), solver.window));
}

}  // namespace
