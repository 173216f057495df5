// The words inside the solver's window: each title the shell sets, said
// plainly enough to read at a glance in a 220 x 165 window. The title bar
// keeps the terse form; the window adds to it, never replaces it.
#pragma once

#include <string>

#include "platform/desktop.h"

// The report for a title: a headline, then lines of detail, split by '\n'.
// Titles it does not know still read sensibly: "solver: <words>" becomes
// "<Words>", anything else is shown as it is.
std::string ReportForTitle(const std::string& title);

// Sets the window's title and the report that goes with it.
void ShowTitle(desktop::Handle window, const std::string& title);
