#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/palette.h"
#include "tests/practice_test_support.h"

namespace {

// Free cells: row 0 all, row 1 all but column 2, row 2 all.
Puzzle SmallPuzzle() {
  Puzzle puzzle;
  puzzle.board = {"....", "..#.", "...."};
  puzzle.pieces = {Piece({"XXX"}), Piece({"XX", "XX"}),
                   Piece({"XX", ".X", ".X"})};
  return puzzle;
}

struct Screen {
  std::vector<uint8_t> pixels;
  std::vector<uint8_t*> rows;
  int32_t width;
  int32_t height;
};

Screen CopyScreen() {
  const desktop::ScreenRect size = desktop::GetScreenRect();
  Screen screen{std::vector<uint8_t>(3 * static_cast<size_t>(size.width) *
                                     static_cast<size_t>(size.height)),
                {},
                size.width,
                size.height};
  for (int32_t y = 0; y < size.height; ++y) {
    screen.rows.push_back(screen.pixels.data() +
                          3 * static_cast<size_t>(size.width) * y);
  }
  desktop::CopyScreenRect({screen.rows.data(), size.width, size.height}, 0, 0,
                          size.width, size.height, 0, 0);
  return screen;
}

Rgb At(const Screen& screen, int32_t x, int32_t y) {
  const uint8_t* p = screen.rows[static_cast<size_t>(y)] + 3 * x;
  return Rgb{p[2], p[1], p[0]};
}

void DragWithTheDesktop(int32_t fromX, int32_t fromY, int32_t toX,
                        int32_t toY) {
  desktop::SetCursor(fromX, fromY);
  desktop::PressLeft();
  desktop::SetCursor((fromX + toX) / 2, (fromY + toY) / 2);
  desktop::SetCursor(toX, toY);
  desktop::ReleaseLeft();
}

class PracticeOnSim : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(1920, 1080); }
  void TearDown() override { sim::Reset(1920, 1080); }
};

TEST_F(PracticeOnSim, TheScreenShowsThePuzzle) {
  const auto model = AttachPracticeToSim(SmallPuzzle());
  EXPECT_EQ(model->settings.screenWidth, 1920);
  EXPECT_EQ(model->settings.screenHeight, 1080);
  const Screen screen = CopyScreen();
  const PracticeLayout& l = model->layout;
  EXPECT_EQ(At(screen, l.boardLeft, l.boardTop), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(screen, 5, 5), kAppBackground);
  EXPECT_EQ(At(screen, 40, l.pieceTop), model->colours[0]);
  EXPECT_EQ(At(screen, 10, l.bandTop), (Rgb{255, 255, 255}));
}

TEST_F(PracticeOnSim, DragsThroughTheDesktopSolveThePuzzle) {
  const auto model = AttachPracticeToSim(SmallPuzzle());
  const PracticeLayout& l = model->layout;
  const int32_t trayY = l.pieceTop + 20;
  auto boardX = [&l](int col) { return l.boardLeft + col * 40 + 18; };
  auto boardY = [&l](int row) { return l.boardTop + row * 40 + 18; };
  // Each piece is grabbed where the first one lay, by its top-left cell.
  DragWithTheDesktop(60, trayY, boardX(0), boardY(2));  // XXX on row 2
  EXPECT_EQ(StatusText(*model), "practice: 1 of 3 placed");
  Screen screen = CopyScreen();
  EXPECT_EQ(At(screen, boardX(1), boardY(2)), model->colours[0]);
  EXPECT_EQ(At(screen, 60, trayY), model->colours[1]);  // closed up

  DragWithTheDesktop(60, trayY, boardX(0), boardY(0));  // XX/XX top left
  DragWithTheDesktop(60, trayY, boardX(2), boardY(0));  // the hook
  EXPECT_TRUE(IsSolved(*model));
  EXPECT_EQ(StatusText(*model), "practice: solved");
  EXPECT_FALSE(sim::LeftButtonDown());
  screen = CopyScreen();
  EXPECT_EQ(At(screen, boardX(3), boardY(2)), model->colours[2]);
  EXPECT_EQ(At(screen, boardX(0), boardY(1)), model->colours[1]);
}

TEST_F(PracticeOnSim, ScrollingDragsMoveTheTrayPicture) {
  Puzzle puzzle = SmallPuzzle();
  for (int i = 0; i < 40; ++i) puzzle.pieces.push_back(Piece({"XXXX"}));
  const auto model = AttachPracticeToSim(puzzle);
  const int32_t y = model->layout.trayTop + 2;
  const Screen before = CopyScreen();
  DragWithTheDesktop(210, y, 10, y);
  EXPECT_EQ(model->scroll, 200);
  const Screen after = CopyScreen();
  // The content moved 200 pixels to the left, row for row.
  for (int32_t x = 0; x + 200 < 1920; x += 7) {
    ASSERT_EQ(At(after, x, y + 30), At(before, x + 200, y + 30)) << x;
  }
  // And back: the picture is the one from before.
  DragWithTheDesktop(10, y, 1870, y);
  EXPECT_EQ(model->scroll, 0);
  EXPECT_EQ(CopyScreen().pixels, before.pixels);
}

TEST_F(PracticeOnSim, AWindowedPuzzleShowsTheDesktopAroundItAndPlays) {
  PracticeSettings settings;
  settings.window = {500, 200, 900, 600};
  const auto model = AttachPracticeToSim(SmallPuzzle(), settings);
  ASSERT_EQ(LayoutProblem(*model), "");
  const PracticeLayout& l = model->layout;
  const Screen screen = CopyScreen();
  EXPECT_EQ(At(screen, l.boardLeft, l.boardTop), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(screen, 505, 205), kAppBackground);
  EXPECT_NE(At(screen, 495, 205), kAppBackground);  // the desktop
  EXPECT_EQ(At(screen, 500, l.bandTop), (Rgb{255, 255, 255}));
  EXPECT_NE(At(screen, 499, l.bandTop), (Rgb{255, 255, 255}));
  // The first piece sits a pitch into the window's strip, and plays.
  const int32_t trayY = l.pieceTop + 20;
  EXPECT_EQ(At(screen, 500 + 60, trayY), model->colours[0]);
  DragWithTheDesktop(500 + 60, trayY, l.boardLeft + 18, l.boardTop + 98);
  EXPECT_EQ(StatusText(*model), "practice: 1 of 3 placed");
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST_F(PracticeOnSim, MovingWithoutTheButtonChangesNothing) {
  const auto model = AttachPracticeToSim(SmallPuzzle());
  const Screen before = CopyScreen();
  desktop::SetCursor(60, model->layout.pieceTop + 20);
  desktop::SetCursor(900, 100);
  EXPECT_EQ(CopyScreen().pixels, before.pixels);
  EXPECT_EQ(model->drag.kind, DragKind::None);
}

// A puzzle whose style says it answers 50 ms late: the screen shows a drag
// only once 50 ms of the virtual clock have passed since each event, and
// the events are answered in the order they came.
TEST_F(PracticeOnSim, ALatePuzzleAnswersOnlyAfterItsDelay) {
  Puzzle puzzle = SmallPuzzle();
  puzzle.style.answerMs = 50;
  const auto model = AttachPracticeToSim(puzzle);
  const PracticeLayout& l = model->layout;
  const int32_t trayY = l.pieceTop + 20;
  const int32_t boardX = l.boardLeft + 18;
  const int32_t boardY = l.boardTop + 2 * 40 + 18;
  const Screen before = CopyScreen();
  DragWithTheDesktop(60, trayY, boardX, boardY);  // XXX onto row 2
  desktop::SleepMilliseconds(49);
  EXPECT_EQ(CopyScreen().pixels, before.pixels);
  EXPECT_EQ(PlacedCount(*model), 0);
  desktop::SleepMilliseconds(1);
  const Screen after = CopyScreen();
  EXPECT_EQ(At(after, boardX, boardY), model->colours[0]);
  EXPECT_EQ(At(after, 60, trayY), model->colours[1]);  // closed up
  EXPECT_EQ(StatusText(*model), "practice: 1 of 3 placed");
}

}  // namespace
