#include "shell/program_shell.h"

#include <string_view>

#include "pacing/pacing.h"
#include "shell/solve_run.h"
#include "shell/window_report.h"
#include "solver/search.h"
#include "solver/shapes.h"
#include "vision/frame.h"
#include "vision/labelling.h"
#include "vision/lattice.h"

namespace {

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

}  // namespace

bool ApplyCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--keep-runs") return false;
    keepEveryRun = true;
  }
  return true;
}

void MainWindowProc(desktop::Handle window, desktop::WindowMessage message,
                    int32_t id) {
  switch (message) {
    case desktop::WindowMessage::HotKey:
      if (id == hotKeyId) RunSolve();
      return;
    case desktop::WindowMessage::Destroyed:
      ShutDown(window);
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
