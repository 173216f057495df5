// The words inside the solver's window for every title it sets.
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
        ReportCase{"Solved", "solver time=0.000408 131996",
                   "Solved\nSearch: 0.000408 s\nSteps: 131,996"},
        // Grouping starts at four digits and repeats every three.
        ReportCase{"ThreeDigitSteps", "solver time=0.25 999",
                   "Solved\nSearch: 0.25 s\nSteps: 999"},
        ReportCase{"MillionSteps", "solver time=12 1000000",
                   "Solved\nSearch: 12 s\nSteps: 1,000,000"},
        // A decimal comma in the seconds: the steps group with points.
        ReportCase{"DecimalComma", "solver time=0,0123 4568",
                   "Solved\nSearch: 0,0123 s\nSteps: 4.568"},
        ReportCase{"ScientificSeconds", "solver time=5E-5 1",
                   "Solved\nSearch: 5E-5 s\nSteps: 1"},
        ReportCase{"NoPacking", "solver time=1.5 2048 no packing",
                   "No packing\nThe pieces do not fit; none was moved\n"
                   "Search: 1.5 s\nSteps: 2,048"},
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
        ReportCase{"MalformedSearch", "solver time=0.5 many",
                   "solver time=0.5 many"},
        ReportCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<ReportCase>& info) {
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
  for (PackingOutcome outcome :
       {PackingOutcome::Found, PackingOutcome::NoPacking,
        PackingOutcome::OutOfLimits})
    titles.push_back(SearchReport(0.5L, 1234, outcome));
  for (ReadOutcome outcome :
       {ReadOutcome::NoBoard, ReadOutcome::BoardTooLarge,
        ReadOutcome::PieceTooLarge, ReadOutcome::NoTray,
        ReadOutcome::TrayDoesNotSettle, ReadOutcome::NoPieces})
    titles.push_back(TitleForReading(outcome));
  for (const std::string& title : titles)
    EXPECT_NE(ReportForTitle(title).find('\n'), std::string::npos) << title;
}

}  // namespace
