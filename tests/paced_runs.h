// Whole solve runs in either pace on the simulated desktop (1280 x 800),
// and counts of the input they sent.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pacing/pace.h"
#include "platform/sim/sim_desktop.h"
#include "shell/program_shell.h"
#include "solver/search.h"

inline int CountInput(sim::InputRecord::Kind kind) {
  int count = 0;
  for (const sim::InputRecord& input : sim::InputLog())
    count += input.kind == kind;
  return count;
}

class PacedRunTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset(1280, 800);
    searchStack.clear();
  }
  void TearDown() override { runPace = Pace::Prescribed; }

  // One hot-key press in that pace; the final title.
  std::string Run(Pace pace) {
    runPace = pace;
    sim::PostHotKey(1);
    RunProgram();
    return sim::WindowTitle();
  }
};
