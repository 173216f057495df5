#include "shell/program_shell.h"

#include <string_view>

#include "pacing/guarded_input.h"
#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "shell/solve_run.h"
#include "shell/window_report.h"
#include "solver/search.h"
#include "solver/shapes.h"
#include "vision/frame.h"
#include "vision/labelling.h"
#include "vision/lattice.h"

namespace {

// The run holds the main thread but handles the window's messages: presses
// of the hot key meanwhile are counted here and run after it, one at a time;
// a close stops it and shuts down once it has ended.
bool runInProgress = false;
int32_t runsToGo = 0;
bool closedDuringRun = false;

void FreeFrame(ScreenFrame& frame) { frame = ScreenFrame{}; }

void StartUp() {
  desktop::RegisterWindowClass({kWindowClassName, MainWindowProc});
  mainWindow = desktop::CreateMainWindow(kWindowClassName, kStartTitle);
  desktop::SetWindowReport(mainWindow, ReportForTitle(kStartTitle));
  desktop::PlaceWindowOnTop(mainWindow, 100, 200, 220, 165);
  if (!desktop::RegisterNumpad0HotKey(mainWindow, hotKeyId))
    ShowTitle(mainWindow, kHotKeyTakenTitle);

  const desktop::ScreenSize screen = desktop::GetScreenSize();
  SetFrameWidth(screenFrame, screen.width);
  SetFrameHeight(screenFrame, screen.height);
  for (ScreenFrame* frame : {&probeFrameA, &probeFrameB, &trayFrame})
    SetFrameSize(*frame, 0, 0);

  timerEvent = desktop::CreateAutoResetEvent();
  decimalSeparator = desktop::LocaleDecimalSeparator();
  // Long searches keep the window answering and the user able to stop them.
  searchPoll = CheckRunGoesOn;
}

void ShutDown(desktop::Handle window) {
  desktop::UnregisterHotKey(window, hotKeyId);
  for (ScreenFrame* frame :
       {&screenFrame, &probeFrameA, &probeFrameB, &trayFrame})
    FreeFrame(*frame);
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

void RunQueuedSolves(desktop::Handle window) {
  runInProgress = true;
  for (runsToGo = 1; runsToGo > 0 && !closedDuringRun; --runsToGo) RunSolve();
  runInProgress = false;
  if (closedDuringRun) {
    closedDuringRun = false;
    ShutDown(window);
  }
}

}  // namespace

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
      if (id != hotKeyId) return;
      if (runInProgress)
        ++runsToGo;
      else
        RunQueuedSolves(window);
      return;
    case desktop::WindowMessage::Destroyed:
      if (!runInProgress) {
        ShutDown(window);
        return;
      }
      closedDuringRun = true;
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
