// One press of the hot key: read the puzzle, search while timing the search,
// drag the pieces, report in the window title.
#pragma once

#include <cstdint>
#include <string>

#include "pacing/run_stop.h"
#include "platform/desktop.h"
#include "vision/reading_outcome.h"

extern desktop::Handle mainWindow;
extern char decimalSeparator;  // the locale's, read once at start-up
// --keep-runs: solved runs leave their record too, not only the others.
extern bool keepEveryRun;

// Runs that failed inside: memory ran out, or anything else went wrong (the
// run's record then tells what it saw).
constexpr const char* kOutOfMemoryTitle = "solver: out of memory";
constexpr const char* kInternalErrorTitle = "solver: internal error";

// The title for a reading that ended without pieces to solve.
std::string TitleForReading(ReadOutcome outcome);
// The title for a run that stopped before its report.
std::string TitleForStop(RunStop stop);

// One whole run, its input guarded (pacing/guarded_input.h): it ends with
// the button up and its outcome in the title, stopped or not. Messages to
// the window are handled during the run.
// Shows its progress in the title while it lasts; a run that does not end
// solved (or any run, with keepEveryRun) then leaves its record in
// LastRunFolder().
// The search's poll during a run: answers the window, checks the run goes
// on (pacing/guarded_input.h) and, about once a second, shows the seconds
// and passes so far in the window's report.
void PollSearch();

enum class RunResult { Ended, StoppedByUser };
RunResult RunSolve();
