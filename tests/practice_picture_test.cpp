#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pacing/rounding.h"
#include "practice/picture.h"
#include "puzzles/generator.h"
#include "puzzles/palette.h"
#include "tests/practice_test_support.h"
#include "vision/frame.h"
#include "vision/lattice.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};

Puzzle HolesPuzzle() {
  Puzzle puzzle;
  puzzle.board = {"#...#", ".....", "..#..", "....."};
  puzzle.pieces = {Piece({"XX", "X."}), Piece({"XXX", ".X."}),
                   Piece({"X", "X", "X"}), Piece({".X", "XX", ".X"}),
                   Piece({"XX"})};
  return puzzle;
}

Puzzle OneRowPuzzle() {
  Puzzle puzzle;
  puzzle.board = {"......"};
  puzzle.pieces = {Piece({"XXX"}), Piece({"XXX"})};
  return puzzle;
}

Puzzle LargePuzzle() { return GeneratePuzzle({32, 20, 3, 0.05, 0, true}); }

bool Light(const Rgb& c) {
  return c.red > 210 && c.green > 210 && c.blue > 210;
}

struct Case {
  const char* name;
  Puzzle puzzle;
  PracticeSettings settings;
};

std::vector<Case> Cases() {
  return {{"holes", HolesPuzzle(), {}},
          {"wide", WidePuzzle(), {}},
          {"one row", OneRowPuzzle(), {}},
          {"32 x 20 at 24/21", LargePuzzle(), {1920, 1080, 24, 21}},
          {"small screen", HolesPuzzle(), {1280, 720, 40, 36}},
          {"cells on flat at 18", WidePuzzle(),
           StyledSettings({.pitch = 18,
                           .pieces = PieceDrawing::Cells,
                           .tray = TrayBackground::Flat},
                          1920, 1080)},
          {"low board, cells at 60", HolesPuzzle(),
           StyledSettings({.pitch = 60,
                           .pieces = PieceDrawing::Cells,
                           .board = BoardPlacement::Low},
                          1920, 1080)}};
}

TEST(PracticePicture, CellDrawnPiecesShowGapsOnTheirTrayBackground) {
  const PracticeModel model = MakePracticeModel(
      OneRowPuzzle(), StyledSettings({.pitch = 30,
                                      .pieces = PieceDrawing::Cells,
                                      .tray = TrayBackground::Flat},
                                     1920, 1080));
  const ScreenFrame frame = Render(model);
  const PracticeLayout& l = model.layout;
  const int32_t x = TrayPieceX(model, 0);
  const int32_t cell = model.settings.cell;  // 27 of 30
  ASSERT_EQ(cell, 27);
  const int32_t y = l.pieceTop + cell / 2;
  // Cell, gap, cell along the piece's row; the gap and the margin above are
  // the flat tray colour.
  EXPECT_EQ(At(frame, x, y), model.colours[0]);
  EXPECT_EQ(At(frame, x + cell - 1, y), model.colours[0]);
  EXPECT_EQ(At(frame, x + cell, y), kFlatTrayColour);
  EXPECT_EQ(At(frame, x + 29, y), kFlatTrayColour);
  EXPECT_EQ(At(frame, x + 30, y), model.colours[0]);
  EXPECT_EQ(At(frame, x, l.trayTop), kFlatTrayColour);
  EXPECT_EQ(At(frame, 1919, l.bandTop - 1), kFlatTrayColour);
}

TEST(PracticePicture, ALowBoardPutsTheBandJustAboveTheScreensBottom) {
  const PracticeModel model = MakePracticeModel(
      HolesPuzzle(),
      StyledSettings({.board = BoardPlacement::Low}, 1920, 1080));
  const PracticeLayout& l = model.layout;
  EXPECT_EQ(l.bandTop + l.bandHeight, 1080 - 2);
  EXPECT_GT(l.boardTop, MakePracticeModel(HolesPuzzle(), {}).layout.boardTop);
}

// What the reader's board pass sees: the capture with a black outer ring.
ScreenFrame Captured(const PracticeModel& model) {
  ScreenFrame frame = Render(model);
  for (int32_t x = 0; x < frame.width; ++x) {
    SetPixel(frame, x, 0, 0, 0, 0);
    SetPixel(frame, x, frame.height - 1, 0, 0, 0);
  }
  for (int32_t y = 0; y < frame.height; ++y) {
    SetPixel(frame, 0, y, 0, 0, 0);
    SetPixel(frame, frame.width - 1, y, 0, 0, 0);
  }
  return frame;
}

// The reader's first strip row: the lowest board centre plus 0.74 pitch.
int32_t ReaderTrayTopRow(const PracticeModel& model) {
  const ScreenFrame frame = Captured(model);
  EXPECT_GT(ScanLattice(255, 255, 255, frame), 0);
  return RoundHalfUp(centreMaxY + cellPitch * 0.74L);
}

TEST(PracticePicture, BoardCellsArePureWhiteSquaresOnTheBackground) {
  const PracticeModel model = MakePracticeModel(HolesPuzzle(), {});
  const ScreenFrame frame = Render(model);
  const PracticeLayout& l = model.layout;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      const bool cell =
          model.puzzle.board[static_cast<size_t>(r)][static_cast<size_t>(c)] ==
          '.';
      // The whole pitch square: the cell, then the gap right of and below it.
      for (int32_t dy = 0; dy < 40; ++dy) {
        for (int32_t dx = 0; dx < 40; ++dx) {
          const Rgb expected =
              cell && dx < 36 && dy < 36 ? kWhite : kAppBackground;
          ASSERT_EQ(
              At(frame, l.boardLeft + c * 40 + dx, l.boardTop + r * 40 + dy),
              expected)
              << "cell " << r << "," << c << " at " << dx << "," << dy;
        }
      }
    }
  }
  EXPECT_EQ(At(frame, l.boardLeft - 1, l.boardTop), kAppBackground);
}

TEST(PracticePicture, TheLatticeScanFindsExactlyTheBoard) {
  for (const Case& c : Cases()) {
    const PracticeModel model = MakePracticeModel(c.puzzle, c.settings);
    const ScreenFrame frame = Captured(model);
    const int32_t cell = model.settings.cell;
    EXPECT_EQ(ScanLattice(255, 255, 255, frame), cell * cell) << c.name;
    EXPECT_EQ(cellPitch, model.settings.pitch) << c.name;
    std::vector<std::vector<uint8_t>> expected;
    for (const std::string& row : c.puzzle.board) {
      expected.emplace_back();
      for (char ch : row) expected.back().push_back(ch == '.' ? 1 : 0);
    }
    EXPECT_EQ(latticeGrid, expected) << c.name;
  }
}

TEST(PracticePicture, EverythingStaysClearOfTheSolverWindow) {
  for (const Case& c : Cases()) {
    PracticeModel model = MakePracticeModel(c.puzzle, c.settings);
    model.scroll = MaxScroll(model) / 2;
    const ScreenFrame frame = Render(model);
    EXPECT_GE(model.layout.boardLeft, 360) << c.name;
    EXPECT_GT(model.layout.trayTop, 365) << c.name;
    for (int32_t y = 200; y <= 365; ++y) {
      for (int32_t x = 100; x <= 320; ++x) {
        ASSERT_EQ(At(frame, x, y), kAppBackground)
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(PracticePicture, ReaderStripRowIsTrayBackgroundEverywhere) {
  for (const Case& c : Cases()) {
    PracticeModel model = MakePracticeModel(c.puzzle, c.settings);
    const int32_t row = ReaderTrayTopRow(model);
    EXPECT_GE(row, model.layout.trayTop) << c.name;
    EXPECT_LT(row, model.layout.pieceTop) << c.name;
    EXPECT_GE(model.layout.pieceTop - model.layout.trayTop,
              model.settings.pitch / 2)
        << c.name;
    for (int32_t scroll : {0, MaxScroll(model) / 3, MaxScroll(model)}) {
      model.scroll = scroll;
      const ScreenFrame frame = Render(model);
      for (int32_t x = 0; x < frame.width; ++x) {
        const Rgb colour = At(frame, x, row);
        ASSERT_TRUE(Light(colour) && colour != kWhite)
            << c.name << " scroll " << scroll << " x " << x;
      }
    }
  }
}

TEST(PracticePicture, ColumnTenIsLightDownToTheWhiteBand) {
  for (const Case& c : Cases()) {
    PracticeModel model = MakePracticeModel(c.puzzle, c.settings);
    const int32_t row = ReaderTrayTopRow(model);
    const ScreenFrame frame = Render(model);
    int32_t y = row + 1;
    while (y < frame.height && At(frame, 10, y) != kWhite) {
      EXPECT_TRUE(Light(At(frame, 10, y))) << c.name << " y " << y;
      ++y;
    }
    EXPECT_EQ(y, model.layout.bandTop) << c.name;
    for (int32_t x = 0; x < frame.width; ++x) {
      ASSERT_EQ(At(frame, x, model.layout.bandTop + 29), kWhite);
      ASSERT_EQ(At(frame, x, model.layout.bandTop + 30), kAppBackground);
    }
    // Pieces pass column 10 while the tray scrolls, but never in white.
    for (int32_t scroll = 0; scroll <= MaxScroll(model); scroll += 97) {
      model.scroll = scroll;
      const ScreenFrame moved = Render(model);
      int32_t end = row + 1;
      while (At(moved, 10, end) != kWhite) ++end;
      ASSERT_EQ(end, model.layout.bandTop) << c.name << " scroll " << scroll;
    }
  }
}

bool ProbesDiffer(const ScreenFrame& a, const ScreenFrame& b, int32_t top,
                  int32_t side) {
  for (int32_t y = top; y < top + side; ++y) {
    for (int32_t x = 10; x < 10 + side; ++x) {
      const Rgb p = At(a, x, y);
      const Rgb q = At(b, x, y);
      if (std::abs(p.red - q.red) > 10 || std::abs(p.green - q.green) > 10 ||
          std::abs(p.blue - q.blue) > 10) {
        return true;
      }
    }
  }
  return false;
}

TEST(PracticePicture, ATexturedTrayChangesUnderAnyScroll) {
  for (const PracticeSettings& settings :
       {PracticeSettings{}, PracticeSettings{1920, 1080, 24, 21}}) {
    PracticeModel model = MakePracticeModel(WidePuzzle(), settings);
    const int32_t row = ReaderTrayTopRow(model);
    const int32_t side = RoundHalfUp(cellPitch * 3);
    for (int32_t start : {0, 333, 2000}) {
      model.scroll = start;
      const ScreenFrame before = Render(model);
      for (int32_t d : {1, 2, 3, 4, 5, 8, 13, 40, 120, 200, 1001}) {
        model.scroll = start + d;
        EXPECT_TRUE(ProbesDiffer(before, Render(model), row, side))
            << "from " << start << " by " << d;
      }
    }
  }
}

struct ColourCount {
  Rgb colour;
  int count = 0;
};

std::vector<ColourCount> CountColours(const ScreenFrame& frame, int32_t top,
                                      int32_t end) {
  std::vector<ColourCount> counts;
  for (int32_t y = top; y < end; ++y) {
    for (int32_t x = 0; x < frame.width; ++x) {
      const Rgb c = At(frame, x, y);
      if (Light(c)) continue;
      auto it =
          std::find_if(counts.begin(), counts.end(),
                       [&c](const ColourCount& e) { return e.colour == c; });
      if (it == counts.end()) {
        counts.push_back({c, 1});
      } else {
        ++it->count;
      }
    }
  }
  return counts;
}

TEST(PracticePicture, TrayPiecesAreSolidBlocksOfTheirColour) {
  const PracticeModel model = MakePracticeModel(HolesPuzzle(), {});
  const ScreenFrame frame = Render(model);
  const PracticeLayout& l = model.layout;
  const std::vector<ColourCount> counts =
      CountColours(frame, l.trayTop, l.bandTop);
  ASSERT_EQ(counts.size(), model.puzzle.pieces.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    // Left to right, so the first colour met is the first piece's.
    EXPECT_EQ(counts[i].colour, model.colours[i]);
    const int cells = static_cast<int>(CellsOf(model.puzzle.pieces[i]).size());
    EXPECT_EQ(counts[i].count, cells * 40 * 40) << "piece " << i;
    EXPECT_GT(counts[i].count, 2 * 36 * 36);
  }
  // Pieces begin a pitch in, a pitch apart, top rows aligned.
  EXPECT_EQ(At(frame, 40, l.pieceTop), model.colours[0]);
  EXPECT_TRUE(Light(At(frame, 39, l.pieceTop)));
  EXPECT_TRUE(Light(At(frame, 40, l.pieceTop - 1)));
  EXPECT_TRUE(Light(At(frame, 120, l.pieceTop)));  // the gap after piece 0
  EXPECT_TRUE(Light(At(frame, 159, l.pieceTop)));
  EXPECT_EQ(At(frame, 160, l.pieceTop), model.colours[1]);
  EXPECT_TRUE(Light(At(frame, 80, l.pieceTop + 40)));  // "X." has no cell
}

TEST(PracticePicture, TheTrayEndsShortlyAfterItsLastPiece) {
  for (const Case& c : Cases()) {
    PracticeModel model = MakePracticeModel(c.puzzle, c.settings);
    if (MaxScroll(model) == 0) continue;  // the tray fits the screen
    model.scroll = MaxScroll(model);
    const ScreenFrame frame = Render(model);
    const int32_t margin = model.layout.rightMargin;
    const PracticeLayout& l = model.layout;
    ASSERT_LT(margin, model.settings.pitch) << c.name;
    // The margin is background, and the last piece's right edge meets it
    // (its last cell's edge, when cells are drawn apart).
    const int32_t edge = frame.width - margin - 1 -
                         (model.settings.pieces == PieceDrawing::Cells
                              ? model.settings.pitch - model.settings.cell
                              : 0);
    bool pieceAtTheEdge = false;
    for (int32_t y = l.trayTop; y < l.bandTop; ++y) {
      for (int32_t x = frame.width - margin; x < frame.width; ++x) {
        ASSERT_TRUE(Light(At(frame, x, y)))
            << c.name << " at " << x << "," << y;
      }
      pieceAtTheEdge |= !Light(At(frame, edge, y));
    }
    EXPECT_TRUE(pieceAtTheEdge) << c.name;
  }
}

TEST(PracticePicture, HeldAndPlacedPiecesShowInTheirColour) {
  PracticeModel model = MakePracticeModel(HolesPuzzle(), {});
  const PracticeLayout& l = model.layout;
  // Pick up "XXX/.X." by its middle cell and hold it over the board.
  ASSERT_TRUE(PressAt(model, 160 + 60, l.pieceTop + 20));
  MoveTo(model, 700, 120);
  ScreenFrame frame = Render(model);
  EXPECT_EQ(At(frame, 700, 120), model.colours[1]);
  EXPECT_EQ(At(frame, 700 - 60, 120 - 20), model.colours[1]);
  EXPECT_EQ(At(frame, 700, 160), model.colours[1]);  // its lower cell
  EXPECT_EQ(At(frame, 650, 150), kAppBackground);    // no cell there
  // Its tray place is empty while it is held.
  EXPECT_TRUE(Light(At(frame, 200, l.pieceTop + 10)));
  // Drop it with the grabbed cell on board cell (0, 2): it covers (0, 1),
  // (0, 2), (0, 3) and (1, 2).
  ReleaseAt(model, l.boardLeft + 2 * 40 + 18, l.boardTop + 18);
  ASSERT_TRUE(model.placed[1].placed);
  frame = Render(model);
  for (auto [r, c] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 2}}) {
    const int32_t x = l.boardLeft + c * 40;
    const int32_t y = l.boardTop + r * 40;
    EXPECT_EQ(At(frame, x, y), model.colours[1]);
    EXPECT_EQ(At(frame, x + 35, y + 35), model.colours[1]);
    EXPECT_EQ(At(frame, x + 36, y + 36), kAppBackground);
  }
  EXPECT_EQ(At(frame, l.boardLeft + 40, l.boardTop + 40), kWhite);
}

TEST(PracticePicture, ANarrowTargetIsClippedNotOverrun) {
  const PracticeModel model = MakePracticeModel(WidePuzzle(), {});
  ScreenFrame frame;
  SetFrameSize(frame, 300, 200);
  RenderPicture(model, {frame.rowTable.data(), frame.width, frame.height});
  EXPECT_EQ(At(frame, 299, 199), kAppBackground);
}

}  // namespace
