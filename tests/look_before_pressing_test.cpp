// Screens that are not puzzles: one press of the hot key ends with the
// right title and the mouse untouched, not a press, not a cursor move.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sim/sim_desktop.h"
#include "shell/program_shell.h"
#include "tests/non_puzzle_scenes.h"

namespace scenes {
void PrintTo(const SceneInfo& info, std::ostream* os) { *os << info.name; }
}  // namespace scenes

namespace {

class LookBeforePressingTest
    : public testing::TestWithParam<scenes::SceneInfo> {};

TEST_P(LookBeforePressingTest, LeavesTheMouseAloneAndSaysWhy) {
  const scenes::SceneInfo& info = GetParam();
  sim::Reset(1920, 1080);
  sim::SetApplication(
      sim::Application{{}, [scene = info.scene](const desktop::PixelTarget& t) {
                         scenes::Draw(scene, t);
                       }});
  sim::MarkScreenChanged();
  sim::PostHotKey(1);

  RunProgram();

  EXPECT_EQ(sim::WindowTitle(), info.title);
  EXPECT_TRUE(sim::InputLog().empty())
      << sim::InputLog().size() << " input records, the first at ("
      << sim::InputLog().front().x << ", " << sim::InputLog().front().y << ")";
  EXPECT_FALSE(sim::LeftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LookBeforePressingTest, testing::ValuesIn(scenes::kScenes),
    [](const testing::TestParamInfo<scenes::SceneInfo>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
