// karvento-pack as a user runs it: its output, exit codes and the golden
// step counts of the prescribed search and of the whole search, which every
// build must reproduce.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/search.h"
#include "solver/shapes.h"
#include "tests/case_names.h"
#include "tests/command_runner.h"

namespace {

CommandResult RunPack(const std::string& arguments) {
  return RunCommand(std::string(KARVENTO_PACK_PROGRAM) + " " + arguments);
}

std::string Golden(const std::string& name) {
  return std::string(KARVENTO_SOURCE_DIR) + "/tests/golden/" + name;
}

// The report split into its parts; `wellFormed` false when a line does not
// follow the format.
struct Report {
  bool wellFormed = true;
  bool noPacking = false;
  std::vector<Tplace> placements;  // in tray order
  int64_t steps = -1;
  std::string seconds;
};

bool IsSecondsText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (std::string("0123456789.E-").find(c) == std::string::npos) {
      return false;
    }
  }
  return true;
}

Report ParseReport(const std::string& output) {
  Report report;
  std::istringstream lines(output);
  std::string line;
  enum { Pieces, Steps, Seconds, Done } next = Pieces;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, shiftWord, rowWord, extra;
    int index = -1, shift = -1, row = -1;
    if (next == Pieces && line == "no packing" && report.placements.empty()) {
      report.noPacking = true;
      next = Steps;
    } else if (next == Pieces && line.rfind("piece ", 0) == 0) {
      words >> word >> index >> shiftWord >> shift >> rowWord >> row;
      report.wellFormed &=
          !words.fail() && !(words >> extra) &&
          index == static_cast<int>(report.placements.size()) &&
          shiftWord == "shift" && rowWord == "row";
      report.placements.push_back(
          {static_cast<uint8_t>(shift), static_cast<uint8_t>(row)});
    } else if (next != Seconds && next != Done &&
               line.rfind("steps ", 0) == 0) {
      words >> word >> report.steps;
      report.wellFormed &= !words.fail() && !(words >> extra);
      next = Seconds;
    } else if (next == Seconds && line.rfind("seconds ", 0) == 0) {
      report.seconds = line.substr(8);
      report.wellFormed &= IsSecondsText(report.seconds);
      next = Done;
    } else {
      report.wellFormed = false;
    }
  }
  report.wellFormed &= next == Done;
  return report;
}

struct Shapes {
  Tpole board;
  Tfishki pieces;
};

Shapes ShapesOf(const std::string& path) {
  Puzzle puzzle;
  PuzzleError error;
  EXPECT_TRUE(ReadPuzzleFile(path, puzzle, error)) << error.message;
  Shapes shapes{BoardOf(puzzle), PiecesOf(puzzle)};
  EnumeratePlacements(shapes.board, shapes.pieces);
  return shapes;
}

// Every piece at one of its own listed positions, no two sharing a cell.
void ExpectValidPacking(const Shapes& shapes, const Report& report) {
  ASSERT_EQ(report.placements.size(), shapes.pieces.size());
  std::vector<uint32_t> taken(shapes.board.masks.begin(),
                              shapes.board.masks.end());
  for (size_t i = 0; i < shapes.pieces.size(); ++i) {
    const elem& piece = shapes.pieces[i];
    const Tplace place = report.placements[i];
    bool listed = false;
    for (Tplace option : piece.placements) {
      listed |= option.shift == place.shift && option.row == place.row;
    }
    ASSERT_TRUE(listed) << "piece " << i;
    for (size_t a = 0; a < piece.masks.size(); ++a) {
      const uint32_t cells = ShiftedRow(piece.masks[a], place.shift);
      EXPECT_EQ(cells & taken[place.row + a], 0u) << "piece " << i;
      taken[place.row + a] |= cells;
    }
  }
}

struct GoldenCase {
  const char* file;
  int64_t steps;
  int exitCode;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.file; }

class GoldenCountTest : public testing::TestWithParam<GoldenCase> {};

// A change to the search that changes one of these counts is a deliberate,
// reviewed change: the counts are the search's own order, pass by pass.
TEST_P(GoldenCountTest, ThePrescribedSearchReproducesItsStepCount) {
  const GoldenCase& c = GetParam();
  const CommandResult result = RunPack("--prescribed-only " + Golden(c.file));
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  const Report report = ParseReport(result.output);
  EXPECT_TRUE(report.wellFormed) << result.output;
  EXPECT_EQ(report.steps, c.steps);
  if (c.exitCode == 0) ExpectValidPacking(ShapesOf(Golden(c.file)), report);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoldenCountTest,
    testing::Values(GoldenCase{"small.txt", 17, 0},
                    GoldenCase{"no-packing.txt", 106, 1},
                    GoldenCase{"generated-6x4-seed1.txt", 4248, 0},
                    GoldenCase{"generated-8x5-seed2.txt", 4763520, 0},
                    GoldenCase{"generated-9x6-seed4.txt", 108660917, 0},
                    GoldenCase{"holes.txt", 62115327, 0}),
    NamedByPrintout{});

struct CompleteGoldenCase {
  const char* file;
  const char* options;
  int64_t steps;
  int exitCode;
};

void PrintTo(const CompleteGoldenCase& c, std::ostream* out) {
  *out << c.options << " " << c.file;
}

class CompleteGoldenCountTest
    : public testing::TestWithParam<CompleteGoldenCase> {};

// The whole search's counts, pass for pass: the complete search's order is
// as deliberate as the prescribed one's, and runs on a second thread without
// changing a count.
TEST_P(CompleteGoldenCountTest, TheWholeSearchReproducesItsStepCount) {
  const CompleteGoldenCase& c = GetParam();
  const CommandResult result =
      RunPack(std::string(c.options) + " " + Golden(c.file));
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  const Report report = ParseReport(result.output);
  EXPECT_TRUE(report.wellFormed) << result.output;
  EXPECT_EQ(report.steps, c.steps);
  if (c.exitCode == 0) ExpectValidPacking(ShapesOf(Golden(c.file)), report);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CompleteGoldenCountTest,
    testing::Values(
        CompleteGoldenCase{"small.txt", "--budget 0", 7, 0},
        CompleteGoldenCase{"holes.txt", "--budget 0", 30, 0},
        CompleteGoldenCase{"generated-8x5-seed2.txt", "--budget 0", 102, 0},
        CompleteGoldenCase{"generated-12x10-pieces-4-5-seed1.txt", "--budget 0",
                           5424, 0},
        CompleteGoldenCase{"generated-20x12-holes-seed2.txt", "--budget 0",
                           1689, 0},
        // 1 + the whole budget of 2^26 prescribed passes + the same 1688.
        CompleteGoldenCase{"generated-20x12-holes-seed2.txt", "", 67110553, 0},
        CompleteGoldenCase{"generated-16x16-spare-seed2.txt", "--budget 0",
                           1605, 0},
        CompleteGoldenCase{"generated-32x20-seed2.txt", "--budget 0", 13256, 0},
        CompleteGoldenCase{"generated-32x60-holes-seed4.txt", "--budget 0",
                           28337, 0},
        // Proved by searching, long enough for both cores to take part:
        // the count is the one of a single core.
        CompleteGoldenCase{"bent-8x8-seed1.txt", "--budget 0", 1106104, 1},
        // Proved before any pass: by area, and by colouring.
        CompleteGoldenCase{"no-packing.txt", "--budget 0", 1, 1},
        CompleteGoldenCase{"trominoes-less-a-corner.txt", "--budget 0", 1, 1}),
    [](const testing::TestParamInfo<CompleteGoldenCase>& info) {
      std::string name = info.param.file;
      name += std::string(info.param.options).empty() ? "_full_budget" : "";
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(PackCommandTest, PrintsEveryPieceInTrayOrderThenStepsAndSeconds) {
  const CommandResult result = RunPack(Golden("generated-6x4-seed1.txt"));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const Report report = ParseReport(result.output);
  EXPECT_TRUE(report.wellFormed) << result.output;
  ExpectValidPacking(ShapesOf(Golden("generated-6x4-seed1.txt")), report);
}

// Within the budget the prescribed search alone decides: the same packing
// and count as in the solve run, pass for pass.
TEST(PackCommandTest, ReportsWhatTheSolveRunsSearchFinds) {
  const Shapes shapes = ShapesOf(Golden("generated-6x4-seed1.txt"));
  ASSERT_EQ(SolvePacking(shapes.board, shapes.pieces), PackingOutcome::Found);
  const Report report =
      ParseReport(RunPack(Golden("generated-6x4-seed1.txt")).output);
  ASSERT_EQ(report.placements.size(), searchStack.size());
  for (size_t i = 0; i < searchStack.size(); ++i) {
    const Tplace expected = shapes.pieces[i].placements[searchStack[i].current];
    EXPECT_EQ(report.placements[i].shift, expected.shift) << "piece " << i;
    EXPECT_EQ(report.placements[i].row, expected.row) << "piece " << i;
  }
  EXPECT_EQ(report.steps, stepCount);
}

TEST(PackCommandTest, SaysNoPackingAndExitsOne) {
  const CommandResult result = RunPack(Golden("no-packing.txt"));
  EXPECT_EQ(result.exitCode, 1);
  const Report report = ParseReport(result.output);
  EXPECT_TRUE(report.wellFormed) << result.output;
  EXPECT_TRUE(report.noPacking) << result.output;
}

TEST(PackCommandTest, ReadsThePuzzleFromStandardInputForADash) {
  const std::string file = Golden("generated-6x4-seed1.txt");
  const CommandResult fromFile = RunPack(file);
  const CommandResult fromInput = RunPack("- < " + file);
  ASSERT_EQ(fromInput.exitCode, 0) << fromInput.errors;
  const Report a = ParseReport(fromFile.output);
  const Report b = ParseReport(fromInput.output);
  EXPECT_EQ(b.steps, a.steps);
  ExpectValidPacking(ShapesOf(file), b);
}

TEST(PackCommandTest, NamesStandardInputInItsComplaint) {
  const CommandResult result = RunPack("- < /dev/null");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.errors.rfind("standard input", 0), 0u) << result.errors;
}

struct BudgetCase {
  const char* budget;
  int64_t passesSpent;  // by the prescribed search before handing over
};

void PrintTo(const BudgetCase& c, std::ostream* out) {
  *out << "budget " << c.budget;
}

class PackBudgetTest : public testing::TestWithParam<BudgetCase> {};

// 4763520 steps in the prescribed order; a smaller budget hands over to the
// complete search, whose passes add to the count.
TEST_P(PackBudgetTest, PastTheBudgetTheCompleteSearchFindsAPacking) {
  const std::string file = Golden("generated-8x5-seed2.txt");
  const CommandResult result =
      RunPack(std::string("--budget ") + GetParam().budget + " " + file);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const Report report = ParseReport(result.output);
  EXPECT_TRUE(report.wellFormed) << result.output;
  EXPECT_GT(report.steps, 1 + GetParam().passesSpent);
  ExpectValidPacking(ShapesOf(file), report);
}

INSTANTIATE_TEST_SUITE_P(Budgets, PackBudgetTest,
                         testing::Values(BudgetCase{"0", 0},
                                         BudgetCase{"1000", 1000}),
                         NamedByPrintout{});

struct BadInputCase {
  const char* name;
  std::string fileText;   // empty: no file is written
  std::string arguments;  // FILE stands for the file's path
  const char* expected;   // part of the complaint
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class PackBadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(PackBadInputTest, ExitsTwoAndSaysWhy) {
  const BadInputCase& c = GetParam();
  const std::string path =
      testing::TempDir() + "karvento-pack-" + c.name + ".txt";
  std::remove(path.c_str());
  if (!c.fileText.empty()) std::ofstream(path) << c.fileText;
  std::string arguments = c.arguments;
  const size_t at = arguments.find("FILE");
  if (at != std::string::npos) arguments.replace(at, 4, path);
  const CommandResult result = RunPack(arguments);
  EXPECT_EQ(result.exitCode, 2) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find(c.expected), std::string::npos) << result.errors;
}

const std::string kGood = "board\n...\npiece\nXXX\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, PackBadInputTest,
    testing::Values(
        BadInputCase{"RaggedBoard", "board\n...\n..\npiece\nXXX\n", "FILE",
                     ":3:"},
        BadInputCase{"UnknownCharacter", "board\n...\npiece\nX?X\n", "FILE",
                     ":4:"},
        BadInputCase{"MissingFile", "", "FILE", "karvento-pack-MissingFile"},
        BadInputCase{"NoFile", "", "", "no puzzle file"},
        BadInputCase{"TwoFiles", kGood, "FILE FILE", "one puzzle file only"},
        BadInputCase{"BudgetNotANumber", kGood, "--budget x FILE", "--budget"},
        BadInputCase{"NegativeBudget", kGood, "--budget -5 FILE", "--budget"},
        BadInputCase{"BudgetWithoutNumber", kGood, "FILE --budget", "--budget"},
        BadInputCase{"BudgetAndPrescribedOnly", kGood,
                     "--prescribed-only --budget 5 FILE", "no budget"},
        BadInputCase{"UnknownOption", kGood, "--fast FILE",
                     "unknown option --fast"}),
    NamedByPrintout{});

}  // namespace
