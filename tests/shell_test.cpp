// The program shell on the simulated desktop: start-up, the hot key, the
// run queue and shut-down.
#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "shell/program_shell.h"
#include "shell/solve_run.h"
#include "shell/window_report.h"
#include "vision/frame.h"

namespace {

class ShellTest : public testing::Test {
 protected:
  void SetUp() override { sim::Reset(1280, 800); }
};

TEST_F(ShellTest, StartUpShowsTheWindowOnTopWithTheHotKey) {
  EXPECT_EQ(RunProgram(), 0);  // the loop ends when no message is queued
  EXPECT_TRUE(sim::WindowClassRegistered("KarventoSolver"));
  EXPECT_TRUE(sim::WindowExists());
  EXPECT_EQ(sim::WindowTitle(), " Karvento solver");
  EXPECT_EQ(sim::WindowReport(), ReportForTitle(" Karvento solver"));
  EXPECT_EQ(sim::WindowPosition().x, 100);
  EXPECT_EQ(sim::WindowPosition().y, 200);
  EXPECT_EQ(sim::WindowSize().width, 220);
  EXPECT_EQ(sim::WindowSize().height, 165);
  EXPECT_TRUE(sim::WindowOnTop());
  EXPECT_TRUE(sim::HotKeyRegistered(1));
  EXPECT_EQ(screenFrame.width, 1280);
  EXPECT_EQ(screenFrame.height, 800);
  EXPECT_EQ(trayFrame.height, 0);
}

TEST_F(ShellTest, ClosingReleasesTheHotKeyFramesAndClassAndQuits) {
  sim::PostClose();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_FALSE(sim::HotKeyRegistered(1));
  EXPECT_FALSE(sim::WindowClassRegistered("KarventoSolver"));
  EXPECT_TRUE(sim::QuitPosted());
  EXPECT_EQ(sim::QuitExitCode(), 0);
  EXPECT_EQ(screenFrame.width, 0);
  EXPECT_TRUE(screenFrame.rowTable.empty());
}

TEST_F(ShellTest, AHotKeyWithAnotherIdDoesNothing) {
  sim::PostHotKey(2);
  RunProgram();
  EXPECT_EQ(sim::WindowTitle(), " Karvento solver");
  EXPECT_TRUE(sim::InputLog().empty());
  EXPECT_EQ(sim::VirtualMicroseconds(), 0);
}

TEST_F(ShellTest, ATakenHotKeySaysSoInTheTitle) {
  sim::SetHotKeyTaken(true);
  RunProgram();
  EXPECT_TRUE(sim::WindowExists());
  EXPECT_EQ(sim::WindowTitle(), " Karvento solver: Ctrl+Alt+Num 0 is taken");
  EXPECT_EQ(sim::WindowReport(), ReportForTitle(sim::WindowTitle()));
}

TEST_F(ShellTest, AScreenWithoutBoardEndsTheRunWithoutTouchingThePointer) {
  sim::PostHotKey(1);
  RunProgram();
  EXPECT_EQ(sim::WindowTitle(), "solver: no board found");
  EXPECT_EQ(sim::WindowReport(), ReportForTitle(sim::WindowTitle()));
  EXPECT_TRUE(sim::InputLog().empty());
}

TEST_F(ShellTest, TwoQuickPressesRunTwiceOneAfterTheOther) {
  GeneratorSettings settings;
  settings.width = 5;
  settings.height = 3;
  settings.seed = 4;
  auto model = AttachPracticeToSim(GeneratePuzzle(settings));
  sim::PostHotKey(1);
  sim::PostHotKey(1);
  RunProgram();
  // The first run solved the puzzle; the second, started only after it,
  // found the board covered by pieces.
  EXPECT_TRUE(IsSolved(*model));
  EXPECT_EQ(sim::WindowTitle(), "solver: no board found");
  EXPECT_FALSE(sim::LeftButtonDown());
}

}  // namespace
