#include "shell/window_report.h"

#include <cctype>
#include <string_view>

#include "pacing/pace.h"

namespace {

constexpr std::string_view kRunPrefix = "solver: ";
constexpr std::string_view kSearchPrefix = "solver time=";
constexpr std::string_view kNoPackingSuffix = " no packing";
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
    {"solver: no pieces found", "No pieces found\nThe tray holds no piece"},
    {"solver: stopped by the user",
     "Stopped by the user\nNothing more was sent; the button is up"},
    {"solver: release Ctrl and Alt",
     "Release Ctrl and Alt\nThey were still held, so nothing was moved"},
    {"solver: screen cannot be read",
     "Screen cannot be read\nThe desktop refused a screen copy"},
};

// Runs report how far they are; the words say the run goes on.
constexpr std::string_view kProgressWords[] = {
    "reading the board", "scanning the tray", "searching"};
constexpr std::string_view kPlacingWords = "placing piece ";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Capitalised(std::string_view words) {
  std::string text(words);
  if (!text.empty())
    text[0] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// 131996 as "131,996"; with a decimal comma in the seconds, "131.996", so
// that neither figure reads as a fraction.
std::string GroupedSteps(std::string_view digits, std::string_view seconds) {
  const char mark = seconds.find(',') == std::string_view::npos ? ',' : '.';
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += mark;
    text += digits[i];
  }
  return text;
}

// "solver time=<seconds> <steps>[ no packing]"; empty when title is not one.
std::string SearchTitleReport(std::string_view title) {
  if (!StartsWith(title, kSearchPrefix)) return "";
  std::string_view rest = title.substr(kSearchPrefix.size());
  const bool noPacking = rest.ends_with(kNoPackingSuffix);
  if (noPacking) rest.remove_suffix(kNoPackingSuffix.size());
  const size_t space = rest.find(' ');
  if (space == std::string_view::npos || space == 0) return "";
  const std::string_view seconds = rest.substr(0, space);
  const std::string_view steps = rest.substr(space + 1);
  if (!IsDigits(steps)) return "";
  const std::string figures = "Search: " + std::string(seconds) +
                              " s\nSteps: " + GroupedSteps(steps, seconds);
  if (noPacking)
    return "No packing\nThe pieces do not fit; none was moved\n" + figures;
  return "Solved\n" + figures;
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

std::string ReportForTitle(const std::string& title) {
  if (title == kReadyReport.title)
    return std::string(kReadyReport.report) +
           (runPace == Pace::Quick ? "\nQuick pace" : "\nPrescribed pace");
  for (const FixedReport& fixed : kFixedReports)
    if (title == fixed.title) return std::string(fixed.report);
  if (std::string search = SearchTitleReport(title); !search.empty())
    return search;
  if (StartsWith(title, kRunPrefix))
    return RunReport(std::string_view(title).substr(kRunPrefix.size()));
  return title;
}

void ShowTitle(desktop::Handle window, const std::string& title) {
  desktop::SetWindowTitle(window, title);
  desktop::SetWindowReport(window, ReportForTitle(title));
}
