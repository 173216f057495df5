// The words inside the solver's window: each title the shell sets, said
// plainly enough to read at a glance in a 220 x 165 window. The title bar
// keeps the terse form; the window adds to it, never replaces it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "solver/search.h"

// What the window shows: its title, and the report inside it (a headline,
// then lines of detail, split by '\n').
struct WindowText {
  std::string title;
  std::string report;
};

// How a search ended, as the run measured it: the one value that both the
// title and the report of a finished search are made from.
struct SearchOutcome {
  PackingOutcome packing;
  long double seconds;
  int64_t steps;  // both searches' (stepCount)
  // The prescribed search's part when the complete search took over
  // (handoverStepCount); 0 when it did not.
  int64_t trayOrderSteps;
};

// "solver time=<seconds> <steps>", with " no packing" when there is none,
// the seconds with the given decimal separator; the report adds the steps
// grouped by thousands and, when the complete search took over, each
// search's part.
WindowText SearchText(const SearchOutcome& outcome, char decimalSeparator);

// The report of a search under way (its title stays "solver: searching"):
// its whole seconds so far and the passes made, grouped by thousands.
std::string SearchProgressReport(int64_t seconds, int64_t passes,
                                 char decimalSeparator);

// The report for one of the shell's other titles. Titles it does not know
// still read sensibly: "solver: <words>" becomes "<Words>", anything else is
// shown as it is.
std::string ReportForTitle(const std::string& title);
WindowText TextForTitle(const std::string& title);  // with ReportForTitle

// Sets the window's title and the report that goes with it.
void ShowText(desktop::Handle window, const WindowText& text);
void ShowTitle(desktop::Handle window, const std::string& title);
