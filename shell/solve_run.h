// One press of the hot key: read the puzzle, search while timing the search,
// drag the pieces, report in the window title.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "solver/search.h"
#include "vision/reading_outcome.h"

extern desktop::Handle mainWindow;
extern char decimalSeparator;  // the locale's, read once at start-up
// --keep-runs: solved runs leave their record too, not only the others.
extern bool keepEveryRun;

// The title for a reading that ended without pieces to solve.
std::string TitleForReading(ReadOutcome outcome);
// "solver time=<seconds> <steps>", with " no packing" when there is none.
std::string SearchReport(long double seconds, int64_t steps,
                         PackingOutcome outcome);

// Shows its progress in the title while it lasts; a run that does not end
// solved (or any run, with keepEveryRun) then leaves its record in
// LastRunFolder().
void RunSolve();
