// The words inside the solver's window for every title it sets, and the
// title and report of a finished search, both made from its outcome.
#include "shell/window_report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pacing/pace.h"
#include "shell/program_shell.h"
#include "shell/solve_run.h"

namespace {

struct ReportCase {
  const char* name;
  const char* title;
  const char* report;
};

void PrintTo(const ReportCase& c, std::ostream* out) {
  *out << '"' << c.title << '"';
}

class ReportForTitleTest : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportForTitleTest, SaysTheTitleInPlainWords) {
  EXPECT_EQ(ReportForTitle(GetParam().title), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, ReportForTitleTest,
    testing::Values(
        ReportCase{"Start", " Karvento solver",
                   "Ready\nCtrl+Alt+Numpad 0 solves the puzzle on screen\n"
                   "Prescribed pace"},
        ReportCase{"HotKeyTaken", " Karvento solver: Ctrl+Alt+Num 0 is taken",
                   "Hot key taken\nAnother program holds Ctrl+Alt+Numpad 0; "
                   "close it, then start the solver again"},
        ReportCase{"NoBoard", "solver: no board found",
                   "No board found\nNo white board cells on screen; the "
                   "mouse was not touched"},
        ReportCase{"Stopped", "solver: stopped by the user",
                   "Stopped by the user\nNothing more was sent; the button "
                   "is up"},
        ReportCase{
            "Reading", "solver: reading the board",
            "Reading the board\u2026\nHands off the mouse until it ends"},
        ReportCase{"Searching", "solver: searching",
                   "Searching\u2026\nHands off the mouse until it ends"},
        ReportCase{"Placing", "solver: placing piece 3 of 21",
                   "Placing piece 3 of 21\nHands off the mouse until it ends"},
        // Titles added later still read as words, never as nothing.
        ReportCase{"UnknownRunTitle", "solver: out of paper", "Out of paper"},
        ReportCase{"NotARunTitle", "solver time=0.5 many",
                   "solver time=0.5 many"},
        ReportCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<ReportCase>& info) {
      return info.param.name;
    });

struct SearchCase {
  const char* name;
  SearchOutcome outcome;
  char decimalSeparator;
  const char* title;
  const char* report;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class SearchTextTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchTextTest, TellsTheSameOutcomeInTheTitleAndTheReport) {
  const SearchCase& c = GetParam();
  const WindowText text = SearchText(c.outcome, c.decimalSeparator);
  EXPECT_EQ(text.title, c.title);
  EXPECT_EQ(text.report, c.report);
}

constexpr PackingOutcome kFound = PackingOutcome::Found;

INSTANTIATE_TEST_SUITE_P(
    Searches, SearchTextTest,
    testing::Values(
        SearchCase{"Solved",
                   {kFound, 0.000408L, 131996, 0},
                   '.',
                   "solver time=0.000408 131996",
                   "Solved\nSearch: 0.000408 s\nSteps: 131,996"},
        // Grouping starts at four digits and repeats every three.
        SearchCase{"ThreeDigitSteps",
                   {kFound, 0.25L, 999, 0},
                   '.',
                   "solver time=0.25 999",
                   "Solved\nSearch: 0.25 s\nSteps: 999"},
        SearchCase{"MillionSteps",
                   {kFound, 12, 1000000, 0},
                   '.',
                   "solver time=12 1000000",
                   "Solved\nSearch: 12 s\nSteps: 1,000,000"},
        // A decimal comma: the steps group with points.
        SearchCase{"DecimalComma",
                   {kFound, 0.0123L, 4568, 0},
                   ',',
                   "solver time=0,0123 4568",
                   "Solved\nSearch: 0,0123 s\nSteps: 4.568"},
        SearchCase{"ScientificSeconds",
                   {kFound, 5E-5L, 1, 0},
                   '.',
                   "solver time=5E-5 1",
                   "Solved\nSearch: 5E-5 s\nSteps: 1"},
        SearchCase{"NoPacking",
                   {PackingOutcome::NoPacking, 1.5L, 2048, 0},
                   '.',
                   "solver time=1.5 2048 no packing",
                   "No packing\nThe pieces do not fit; none was moved\n"
                   "Search: 1.5 s\nSteps: 2,048"},
        // The complete search took over: the report splits the steps, the
        // title keeps their sum.
        SearchCase{"CompleteSearch",
                   {kFound, 0.3125L, 67162343, 67108865},
                   '.',
                   "solver time=0.3125 67162343",
                   "Solved\nSearch: 0.3125 s\nSteps: 67,162,343 (67,108,865 "
                   "in tray order, 53,478 by the complete search)"},
        SearchCase{"CompleteSearchNoPacking",
                   {PackingOutcome::NoPacking, 2, 67108877, 67108865},
                   ',',
                   "solver time=2 67108877 no packing",
                   "No packing\nThe pieces do not fit; none was moved\n"
                   "Search: 2 s\nSteps: 67.108.877 (67.108.865 in tray "
                   "order, 12 by the complete search)"},
        SearchCase{"TooManyPieces",
                   {PackingOutcome::OutOfLimits, 0.5L, 1, 0},
                   '.',
                   "solver: too many pieces",
                   "Too many pieces\nMore pieces or placements than the "
                   "search holds"}),
    [](const testing::TestParamInfo<SearchCase>& info) {
      return info.param.name;
    });

TEST(WindowReportTest, TheReadyReportSaysWhichPaceIsOn) {
  runPace = Pace::Quick;
  const std::string quick = ReportForTitle(kStartTitle);
  runPace = Pace::Prescribed;
  EXPECT_EQ(quick,
            "Ready\nCtrl+Alt+Numpad 0 solves the puzzle on screen\n"
            "Quick pace");
  // Only the ready report: a run's titles read the same in either pace.
  runPace = Pace::Quick;
  EXPECT_EQ(ReportForTitle("solver: searching"),
            "Searching\u2026\nHands off the mouse until it ends");
  runPace = Pace::Prescribed;
}

// A title reworded in the shell but not here would fall back to its bare
// words: every title the program sets has a headline and a detail.
TEST(WindowReportTest, EveryTitleTheProgramSetsHasWordsOfItsOwn) {
  std::vector<std::string> titles = {kStartTitle, kHotKeyTakenTitle};
  for (ReadOutcome outcome :
       {ReadOutcome::NoBoard, ReadOutcome::BoardTooLarge,
        ReadOutcome::PieceTooLarge, ReadOutcome::NoTray,
        ReadOutcome::TrayDoesNotSettle, ReadOutcome::TrayNotBack,
        ReadOutcome::NoPieces})
    titles.push_back(TitleForReading(outcome));
  for (RunStop stop : {RunStop::ByUser, RunStop::ScreenUnreadable,
                       RunStop::ModifiersHeld, RunStop::DropIgnored,
                       RunStop::PieceMissing})
    titles.push_back(TitleForStop(stop));
  for (const std::string& title : titles)
    EXPECT_NE(ReportForTitle(title).find('\n'), std::string::npos) << title;
}

}  // namespace
