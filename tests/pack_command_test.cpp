// karvento-pack as a user runs it: its output, exit codes and the golden
// step counts of the prescribed search, which every build must reproduce.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct CommandResult {
  int exitCode;
  std::string output;  // standard output and standard error together
};

CommandResult RunPack(const std::string& arguments) {
  const std::string command =
      std::string(KARVENTO_PACK_PROGRAM) + " " + arguments + " 2>&1";
  CommandResult result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, read);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Golden(const std::string& name) {
  return std::string(KARVENTO_SOURCE_DIR) + "/tests/golden/" + name;
}

int64_t StepsIn(const std::string& output) {
  std::smatch match;
  if (!std::regex_search(output, match, std::regex("steps ([0-9]+)\n")))
    return -1;
  return std::stoll(match[1]);
}

struct GoldenCase {
  const char* file;
  int64_t steps;
  int exitCode;
};

class GoldenCountTest : public testing::TestWithParam<GoldenCase> {};

// A change to the search that changes one of these counts is a deliberate,
// reviewed change: the counts are the search's own order, pass by pass.
TEST_P(GoldenCountTest, ThePrescribedSearchReproducesItsStepCount) {
  const GoldenCase& c = GetParam();
  const CommandResult result = RunPack("--prescribed-only " + Golden(c.file));
  EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  EXPECT_EQ(StepsIn(result.output), c.steps) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoldenCountTest,
    testing::Values(GoldenCase{"small.txt", 17, 0},
                    GoldenCase{"no-packing.txt", 106, 1},
                    GoldenCase{"generated-6x4-seed1.txt", 4248, 0},
                    GoldenCase{"generated-8x5-seed2.txt", 4763520, 0},
                    GoldenCase{"generated-9x6-seed4.txt", 108660917, 0},
                    GoldenCase{"holes.txt", 62115327, 0}),
    [](const testing::TestParamInfo<GoldenCase>& info) {
      return std::regex_replace(info.param.file, std::regex("[^A-Za-z0-9]"),
                                "_");
    });

TEST(PackCommandTest, PrintsOneLinePerPieceThenStepsAndSeconds) {
  const CommandResult result = RunPack(Golden("small.txt"));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(std::regex_match(
      result.output, std::regex("(piece [0-9]+ shift [0-9]+ row [0-9]+\n)+"
                                "steps 17\nseconds [0-9.E-]+\n")))
      << result.output;
  EXPECT_EQ(result.output.find("piece 0 "), 0u);
}

TEST(PackCommandTest, SaysNoPackingAndExitsOne) {
  const CommandResult result = RunPack(Golden("no-packing.txt"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(std::regex_match(
      result.output,
      std::regex("no packing\nsteps [0-9]+\nseconds [0-9.E-]+\n")))
      << result.output;
}

TEST(PackCommandTest, PastTheBudgetTheCompleteSearchStillFindsAPacking) {
  // 4763520 steps in the prescribed order; a budget of 1000 passes hands
  // over to the complete search, whose passes add to the count.
  const CommandResult result =
      RunPack("--budget 1000 " + Golden("generated-8x5-seed2.txt"));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_GT(StepsIn(result.output), 1001) << result.output;
}

struct BadInputCase {
  const char* name;
  std::string fileText;  // empty: no file is written
  std::string arguments;
  const char* expected;
};

class PackBadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(PackBadInputTest, ExitsTwoAndSaysWhy) {
  const BadInputCase& c = GetParam();
  const std::string path =
      testing::TempDir() + "karvento-pack-" + c.name + ".txt";
  if (!c.fileText.empty()) std::ofstream(path) << c.fileText;
  const std::string arguments =
      std::regex_replace(c.arguments, std::regex("FILE"), path);
  const CommandResult result = RunPack(arguments);
  EXPECT_EQ(result.exitCode, 2) << result.output;
  EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackBadInputTest,
    testing::Values(BadInputCase{"RaggedBoard", "board\n...\n..\npiece\nXXX\n",
                                 "FILE", ":3:"},
                    BadInputCase{"UnknownCharacter", "board\n...\npiece\nX?X\n",
                                 "FILE", ":4:"},
                    BadInputCase{"MissingFile", "", "FILE",
                                 "karvento-pack-MissingFile"},
                    BadInputCase{"NoFile", "", "", "no puzzle file"},
                    BadInputCase{"BadBudget", "board\n...\npiece\nXXX\n",
                                 "--budget x FILE", "--budget"},
                    BadInputCase{"UnknownOption", "board\n...\npiece\nXXX\n",
                                 "--fast FILE", "unknown option --fast"}),
    [](const testing::TestParamInfo<BadInputCase>& info) {
      return info.param.name;
    });

}  // namespace
