// The process: the window, the hot key, the frames, the timer event and the
// message loop; one solve run per hot-key press, Solve click or request from
// `karvento-solver --solve`.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

constexpr int32_t hotKeyId = 1;
constexpr const char* kWindowClassName = "KarventoSolver";
constexpr const char* kStartTitle = " Karvento solver";
constexpr const char* kHotKeyTakenTitle =
    " Karvento solver: Ctrl+Alt+Num 0 is taken";

constexpr const char* kSolveButtonLabel = "Solve";

constexpr const char* kUsage =
    "usage: karvento-solver [--keep-runs] [--quick]\n"
    "       karvento-solver --solve | --help | --version\n";
constexpr const char* kNoneRunning =
    "karvento-solver: no karvento-solver is running\n";

// What the command line asks for.
enum class SolverCommand {
  OpenWindow,  // the program itself, with the options applied
  AskForRun,   // --solve: ask the one already running for a run
  PrintHelp,
  PrintVersion,
  BadUsage,
};

// --help and --version win wherever they stand; --solve stands alone; the
// rest goes to ApplyCommandLine.
SolverCommand ReadCommandLine(int argc, const char* const* argv);

// The commands that need a desktop connection, which the mains open first.
constexpr bool NeedsDesktop(SolverCommand command) {
  return command == SolverCommand::OpenWindow ||
         command == SolverCommand::AskForRun;
}

// Carries the command out; returns the process exit code: 0, 1 when --solve
// finds no karvento-solver running, 2 for bad usage.
int RunSolverCommand(SolverCommand command);

// The command line: nothing, --keep-runs (sets keepEveryRun) and/or --quick
// (runs in the quick pace). False for anything else.
bool ApplyCommandLine(int argc, const char* const* argv);

void MainWindowProc(desktop::Handle window, desktop::WindowMessage message,
                    int32_t id);

// Start-up, the message loop until the window is closed, then the release of
// the global work arrays. Returns the process exit code.
int RunProgram();
