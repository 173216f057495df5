#include "shell/program_shell.h"

#include <cstdio>
#include <deque>
#include <string_view>

#include "karvento_version.h"
#include "pacing/guarded_input.h"
#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "shell/count_down.h"
#include "shell/solve_run.h"
#include "shell/window_report.h"
#include "solver/search.h"
#include "solver/shapes.h"
#include "vision/frame.h"
#include "vision/labelling.h"
#include "vision/lattice.h"

namespace {

constexpr const char* kHelp =
    "karvento-solver - solve the polyomino-packing puzzle on screen\n"
    "\n"
    "Usage: karvento-solver [--keep-runs] [--quick]\n"
    "  or:  karvento-solver --solve\n"
    "\n"
    "Opens a small always-on-top window. Ctrl+Alt+Numpad 0, the window's\n"
    "Solve button (after a 3 second count-down) or karvento-solver --solve\n"
    "reads the puzzle on screen, solves it and drags the pieces onto the\n"
    "board; the window's title and its inside say how it went. Moving the\n"
    "mouse or pressing Esc stops a run.\n"
    "\n"
    "Options:\n"
    "  --keep-runs  keep the record of every run, not only of those that fail\n"
    "  --quick      pause only until the puzzle answers, never longer than\n"
    "               the prescribed pauses\n"
    "  --solve      ask the karvento-solver already running for a run (as the\n"
    "               hot key does), then exit\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed; with --solve, the run was asked for\n"
    "  1  no desktop to open the window on; with --solve, no karvento-solver\n"
    "     is running\n"
    "  2  bad arguments\n";

// The run holds the main thread but handles the window's messages: runs
// asked for meanwhile wait in the window's state and follow it, one at a
// time; a close stops it and shuts down once it has ended.
enum class RunStart { Now, AfterCountDown };

struct WindowState {
  bool runInProgress = false;
  bool countingDown = false;
  std::deque<RunStart> queuedRuns;
  bool closedDuringRun = false;
};
WindowState windowState;

void FreeFrame(ScreenFrame& frame) { frame = ScreenFrame{}; }

void StartUp() {
  desktop::RegisterWindowClass({kWindowClassName, MainWindowProc});
  mainWindow = desktop::CreateMainWindow(kWindowClassName, kStartTitle);
  desktop::AddSolveButton(mainWindow, kSolveButtonLabel);
  desktop::SetWindowReport(mainWindow, ReportForTitle(kStartTitle));
  desktop::PlaceWindowOnTop(mainWindow, 100, 200, 220, 165);
  if (!desktop::RegisterNumpad0HotKey(mainWindow, hotKeyId))
    ShowTitle(mainWindow, kHotKeyTakenTitle);

  const desktop::ScreenRect screen = desktop::GetScreenRect();
  SetFrameWidth(screenFrame, screen.width);
  SetFrameHeight(screenFrame, screen.height);
  SetFrameSize(trayFrame, 0, 0);

  timerEvent = desktop::CreateAutoResetEvent();
  decimalSeparator = desktop::LocaleDecimalSeparator();
  // Long searches keep the window answering and the user able to stop them.
  searchPoll = PollSearch;
}

void ShutDown(desktop::Handle window) {
  desktop::UnregisterHotKey(window, hotKeyId);
  for (ScreenFrame* frame : {&screenFrame, &trayFrame}) FreeFrame(*frame);
  desktop::UnregisterWindowClass(kWindowClassName);
  desktop::PostQuit(0);
}

void ReleaseWorkArrays() {
  latticeGrid = {};
  regionTable = {};
  searchStack = {};
  pieces = {};
  board.masks = {};
}

bool CountDown() {
  windowState.countingDown = true;
  const bool ranOut = CountDownToRun();
  windowState.countingDown = false;
  return ranOut;
}

// A run the user stopped, or a count-down cancelled, ends the runs queued
// behind it too: the next would take the mouse straight back.
bool RunOrCountDownStopped(RunStart start) {
  if (start == RunStart::AfterCountDown && !CountDown()) return true;
  return RunSolve() == RunResult::StoppedByUser;
}

void RunQueuedSolves(desktop::Handle window) {
  windowState.runInProgress = true;
  while (!windowState.queuedRuns.empty() && !windowState.closedDuringRun) {
    const RunStart start = windowState.queuedRuns.front();
    windowState.queuedRuns.pop_front();
    if (!RunOrCountDownStopped(start)) continue;
    // Presses made before the stop may still wait in the window's queue.
    desktop::DispatchPendingMessages();
    windowState.queuedRuns.clear();
  }
  windowState.runInProgress = false;
  if (windowState.closedDuringRun) {
    windowState.closedDuringRun = false;
    ShutDown(window);
  }
}

void StartOrQueue(desktop::Handle window, RunStart start) {
  windowState.queuedRuns.push_back(start);
  if (!windowState.runInProgress) RunQueuedSolves(window);
}

}  // namespace

SolverCommand ReadCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return SolverCommand::PrintHelp;
    if (argument == "--version") return SolverCommand::PrintVersion;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--solve")
    return SolverCommand::AskForRun;
  return ApplyCommandLine(argc, argv) ? SolverCommand::OpenWindow
                                      : SolverCommand::BadUsage;
}

int RunSolverCommand(SolverCommand command) {
  switch (command) {
    case SolverCommand::OpenWindow:
      return RunProgram();
    case SolverCommand::AskForRun:
      if (desktop::PostSolveRequest(kWindowClassName)) return 0;
      std::fputs(kNoneRunning, stderr);
      return 1;
    case SolverCommand::PrintHelp:
      std::fputs(kHelp, stdout);
      return 0;
    case SolverCommand::PrintVersion:
      std::printf("karvento-solver %s\n", kKarventoVersion);
      return 0;
    case SolverCommand::BadUsage:
      break;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

bool ApplyCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--keep-runs")
      keepEveryRun = true;
    else if (option == "--quick")
      runPace = Pace::Quick;
    else
      return false;
  }
  return true;
}

void MainWindowProc(desktop::Handle window, desktop::WindowMessage message,
                    int32_t id) {
  switch (message) {
    case desktop::WindowMessage::HotKey:
      if (id == hotKeyId) StartOrQueue(window, RunStart::Now);
      return;
    case desktop::WindowMessage::SolveRequested:
      StartOrQueue(window, RunStart::Now);
      return;
    case desktop::WindowMessage::SolveClicked:
      // A click while it counts down (a double-click) asks for nothing
      // more. The hand is still on the mouse that clicked.
      if (!windowState.countingDown)
        StartOrQueue(window, RunStart::AfterCountDown);
      return;
    case desktop::WindowMessage::Destroyed:
      if (!windowState.runInProgress) {
        ShutDown(window);
        return;
      }
      windowState.closedDuringRun = true;
      RequestRunStop();
      return;
  }
}

int RunProgram() {
  StartUp();
  while (desktop::PumpOneMessage()) {
  }
  ReleaseWorkArrays();
  return 0;
}
