// The process: the window, the hot key, the frames, the timer event and the
// message loop; one solve run per hot-key press.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

constexpr int32_t hotKeyId = 1;
constexpr const char* kWindowClassName = "KarventoSolver";
constexpr const char* kStartTitle = " Karvento solver";
constexpr const char* kHotKeyTakenTitle =
    " Karvento solver: Ctrl+Alt+Num 0 is taken";

constexpr const char* kUsage =
    "usage: karvento-solver [--keep-runs] [--quick]\n";

// The command line: nothing, --keep-runs (sets keepEveryRun) and/or --quick
// (runs in the quick pace). False for anything else.
bool ApplyCommandLine(int argc, const char* const* argv);

void MainWindowProc(desktop::Handle window, desktop::WindowMessage message,
                    int32_t id);

// Start-up, the message loop until the window is closed, then the release of
// the global work arrays. Returns the process exit code.
int RunProgram();
