// Every program answers --help and --version, as a user (and help2man)
// runs them: on standard output, exit 0, without a display or a file.
#include <gtest/gtest.h>

#include <string>

#include "karvento_version.h"
#include "tests/command_runner.h"

namespace {

struct Program {
  const char* name;
  const char* path;
};

void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }

class ProgramHelpTest : public testing::TestWithParam<Program> {
 protected:
  // No display: the answers need none.
  CommandResult Run(const std::string& arguments) {
    return RunCommand(std::string("DISPLAY= '") + GetParam().path + "' " +
                      arguments);
  }
};

TEST_P(ProgramHelpTest, HelpReadsAsAManualPage) {
  const std::string name = GetParam().name;
  const CommandResult result = Run("--help");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  // The first line names the program and says what it does.
  EXPECT_EQ(result.output.rfind(name + " - ", 0), 0u) << result.output;
  for (const std::string& part :
       {"\nUsage: " + name + " ", std::string("\nOptions:\n"),
        std::string("  --help "), std::string("  --version "),
        std::string("\nExit status:\n  0  ")})
    EXPECT_NE(result.output.find(part), std::string::npos)
        << part << " not in:\n"
        << result.output;
}

TEST_P(ProgramHelpTest, VersionIsTheProjects) {
  const CommandResult result = Run("--version");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output,
            std::string(GetParam().name) + " " + kKarventoVersion + "\n");
}

// Asked for among other words, even wrong ones, they still answer.
TEST_P(ProgramHelpTest, AnswersWhereverTheOptionStands) {
  EXPECT_EQ(Run("no-such-file.txt --help").exitCode, 0);
  EXPECT_EQ(Run("--bogus --version").exitCode, 0);
}

#ifdef KARVENTO_SOLVER_PROGRAM
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramHelpTest,
    testing::Values(Program{"karvento-solver", KARVENTO_SOLVER_PROGRAM},
                    Program{"karvento-practice", KARVENTO_PRACTICE_PROGRAM},
                    Program{"karvento-pack", KARVENTO_PACK_PROGRAM},
                    Program{"karvento-read", KARVENTO_READ_PROGRAM}),
    [](const testing::TestParamInfo<Program>& info) {
      std::string name = info.param.name;
      return name.substr(name.find('-') + 1);
    });
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProgramHelpTest);
#endif

}  // namespace
