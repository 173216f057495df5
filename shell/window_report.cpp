#include "shell/window_report.h"

#include <cctype>
#include <string_view>

#include "pacing/pace.h"
#include "solver/seconds_text.h"

namespace {

constexpr std::string_view kRunPrefix = "solver: ";
constexpr std::string_view kHandsOff = "\nHands off the mouse until it ends";

struct FixedReport {
  std::string_view title;
  std::string_view report;
};

// The start title's report also says which pace the runs will keep.
constexpr FixedReport kReadyReport = {
    " Karvento solver", "Ready\nCtrl+Alt+Numpad 0 solves the puzzle on screen"};

constexpr FixedReport kFixedReports[] = {
    {" Karvento solver: Ctrl+Alt+Num 0 is taken",
     "Hot key taken\nAnother program holds Ctrl+Alt+Numpad 0; close it, "
     "then start the solver again"},
    {"solver: no board found",
     "No board found\nNo white board cells on screen; the mouse was not "
     "touched"},
    {"solver: board too large",
     "Board too large\nMore than 32 columns or 255 rows"},
    {"solver: piece too large",
     "Piece too large\nMore than 32 columns or 255 rows"},
    {"solver: too many pieces",
     "Too many pieces\nMore pieces or placements than the search holds"},
    {"solver: no tray found",
     "No tray found\nNo tray with a white band below it under the board"},
    {"solver: tray does not settle",
     "Tray does not settle\nIt kept changing while scrolled; it was "
     "scrolled back"},
    {"solver: tray did not come back",
     "Tray did not come back\nDragged back after the scan, it stayed away "
     "from its start; no piece was moved"},
    {"solver: a piece is missing from the tray",
     "A piece is missing from the tray\nIt was not there when its turn "
     "came; nothing more was moved"},
    {"solver: a piece did not stay on the board",
     "A piece did not stay on the board\nThe puzzle sent it back; nothing "
     "more was moved"},
    {"solver: tray too narrow",
     "Tray too narrow\nThe tray strip cannot hold a scrolling drag; the "
     "mouse was not touched"},
    {"solver: tray not at its start",
     "Tray not at its start\nDragged right, it never stopped moving; no "
     "piece was read"},
    {"solver: no pieces found", "No pieces found\nThe tray holds no piece"},
    {"solver: stopped by the user",
     "Stopped by the user\nNothing more was sent; the button is up"},
    {"solver: release Ctrl and Alt",
     "Release Ctrl and Alt\nThey were still held, so nothing was moved"},
    {"solver: screen cannot be read",
     "Screen cannot be read\nThe desktop refused a screen copy"},
    {"solver: out of memory", "Out of memory\nThe run ended; the button is up"},
    {"solver: internal error",
     "Internal error\nThe run ended; its record was kept"},
};

// Runs report how far they are; the words say the run goes on.
constexpr std::string_view kProgressWords[] = {
    "reading the board", "scanning the tray", "searching"};
constexpr std::string_view kPlacingWords = "placing piece ";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string Capitalised(std::string_view words) {
  std::string text(words);
  if (!text.empty())
    text[0] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// 131996 as "131,996"; with a decimal comma, "131.996", so that the figure
// never reads as a fraction.
std::string GroupedSteps(int64_t steps, char decimalSeparator) {
  const char mark = decimalSeparator == ',' ? '.' : ',';
  const std::string digits = std::to_string(steps);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += mark;
    text += digits[i];
  }
  return text;
}

// "Steps: <all>", and each search's part when the complete search took over.
std::string StepsLine(const SearchOutcome& outcome, char decimalSeparator) {
  std::string line = "Steps: " + GroupedSteps(outcome.steps, decimalSeparator);
  if (outcome.trayOrderSteps == 0) return line;
  const int64_t complete = outcome.steps - outcome.trayOrderSteps;
  return line + " (" + GroupedSteps(outcome.trayOrderSteps, decimalSeparator) +
         " in tray order, " + GroupedSteps(complete, decimalSeparator) +
         " by the complete search)";
}

std::string RunReport(std::string_view words) {
  for (std::string_view progress : kProgressWords)
    if (words == progress)
      return Capitalised(words) + "\u2026" + std::string(kHandsOff);
  if (StartsWith(words, kPlacingWords))
    return Capitalised(words) + std::string(kHandsOff);
  return Capitalised(words);
}

}  // namespace

WindowText SearchText(const SearchOutcome& outcome, char decimalSeparator) {
  if (outcome.packing == PackingOutcome::OutOfLimits)
    return TextForTitle("solver: too many pieces");
  const std::string seconds = SecondsText(outcome.seconds, decimalSeparator);
  const std::string figures =
      "Search: " + seconds + " s\n" + StepsLine(outcome, decimalSeparator);
  const std::string title =
      "solver time=" + seconds + " " + std::to_string(outcome.steps);
  if (outcome.packing == PackingOutcome::NoPacking)
    return {title + " no packing",
            "No packing\nThe pieces do not fit; none was moved\n" + figures};
  return {title, "Solved\n" + figures};
}

std::string SearchProgressReport(int64_t seconds, int64_t passes,
                                 char decimalSeparator) {
  return "Searching\u2026\n" + std::to_string(seconds) + " s so far\n" +
         GroupedSteps(passes, decimalSeparator) +
         " passes\nEsc stops the search";
}

std::string ReportForTitle(const std::string& title) {
  if (title == kReadyReport.title)
    return std::string(kReadyReport.report) +
           (runPace == Pace::Quick ? "\nQuick pace" : "\nPrescribed pace");
  for (const FixedReport& fixed : kFixedReports)
    if (title == fixed.title) return std::string(fixed.report);
  if (StartsWith(title, kRunPrefix))
    return RunReport(std::string_view(title).substr(kRunPrefix.size()));
  return title;
}

WindowText TextForTitle(const std::string& title) {
  return {title, ReportForTitle(title)};
}

void ShowText(desktop::Handle window, const WindowText& text) {
  desktop::SetWindowTitle(window, text.title);
  desktop::SetWindowReport(window, text.report);
}

void ShowTitle(desktop::Handle window, const std::string& title) {
  ShowText(window, TextForTitle(title));
}
