// The practice puzzle where users keep it: in a window over a desktop, its
// tray left scrolled, a scroll bar and a caption in its strip, colours that
// repeat. The model and its picture, crossed over a table of styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "practice/model.h"
#include "practice/picture.h"
#include "puzzles/generator.h"
#include "puzzles/palette.h"
#include "tests/practice_test_support.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr ScreenRect kSolverWindow{100, 200, 221, 166};

bool Light(const Rgb& c) {
  return c.red > 210 && c.green > 210 && c.blue > 210;
}

// 21 pieces of 3 to 5 cells: a tray a few windows wide.
Puzzle ManyPieces() {
  GeneratorSettings settings{.width = 14, .height = 6, .seed = 3};
  settings.smallestPiece = 3;
  settings.largestPiece = 5;
  return GeneratePuzzle(settings);
}

struct StyleCase {
  const char* name;
  PuzzleStyle style;
};

// Window placements (full screen; left, middle, right; clear of the
// solver's columns, so free to sit high) crossed with decorations.
const StyleCase kCases[] = {
    {"full screen, scroll bar, caption left",
     {.scrollBar = true, .caption = CaptionSide::Left}},
    {"window left", {.window = {40, 420, 1100, 560}}},
    {"window middle, scroll bar",
     {.window = {300, 150, 1300, 700}, .scrollBar = true}},
    {"window right, caption right, cells",
     {.pieces = PieceDrawing::Cells,
      .window = {700, 60, 1200, 760},
      .caption = CaptionSide::Right}},
    {"window high right of the solver, flat, everything",
     {.pitch = 24,
      .tray = TrayBackground::Flat,
      .window = {420, 20, 900, 420},
      .scroll = 250,
      .scrollBar = true,
      .caption = CaptionSide::Left,
      .paletteSize = 4}},
    {"window low board, scroll bar, caption right",
     {.board = BoardPlacement::Low,
      .window = {200, 100, 1500, 900},
      .scrollBar = true,
      .caption = CaptionSide::Right}},
};

PracticeModel ModelOf(const StyleCase& c) {
  return MakePracticeModel(ManyPieces(), StyledSettings(c.style, 1920, 1080));
}

TEST(PracticePlacement, TheStripAndTheBandSpanTheWindowOnly) {
  for (const StyleCase& c : kCases) {
    const PracticeModel model = ModelOf(c);
    ASSERT_EQ(LayoutProblem(model), "") << c.name;
    const PracticeLayout& l = model.layout;
    const ScreenFrame frame = Render(model);
    const int32_t left = l.area.x;
    const int32_t right = l.area.x + l.area.width;  // first column after
    // The strip's margin row: tray background across the view; beyond the
    // window's edges, the desktop's frame, not tray.
    const int32_t margin = l.trayTop + 2;
    for (int32_t x = l.viewLeft; x < l.viewLeft + l.viewWidth; ++x) {
      const Rgb colour = At(frame, x, margin);
      ASSERT_TRUE(Light(colour) && colour != kWhite) << c.name << " x " << x;
    }
    const int32_t band = l.bandTop + l.bandHeight / 2;
    for (int32_t x = left; x < right; ++x)
      ASSERT_EQ(At(frame, x, band), kWhite) << c.name << " x " << x;
    if (l.windowed) {
      for (int32_t y : {margin, band}) {
        EXPECT_NE(At(frame, left - 1, y), kWhite) << c.name;
        EXPECT_NE(At(frame, right, y), kWhite) << c.name;
        EXPECT_NE(At(frame, left - 1, y), At(frame, left, y)) << c.name;
      }
    }
    EXPECT_EQ(l.viewWidth + l.captionWidth, l.area.width) << c.name;
  }
}

TEST(PracticePlacement, BoardAndStripStayClearOfTheSolversWindow) {
  for (const StyleCase& c : kCases) {
    PracticeModel model = ModelOf(c);
    const PracticeLayout& l = model.layout;
    const ScreenRect board{
        l.boardLeft, l.boardTop,
        static_cast<int>(model.puzzle.board[0].size()) * model.settings.pitch,
        l.trayTop - l.boardTop};
    const ScreenRect strip{l.area.x, l.trayTop, l.area.width,
                           l.bandTop + l.bandHeight - l.trayTop};
    EXPECT_FALSE(board.Meets(kSolverWindow)) << c.name;
    EXPECT_FALSE(strip.Meets(kSolverWindow)) << c.name;
    EXPECT_GE(l.pieceTop - l.trayTop, model.settings.pitch / 2) << c.name;
  }
}

TEST(PracticePlacement, WindowsThatCannotHoldThePuzzleAreRefused) {
  const struct {
    const char* name;
    ScreenRect window;
    const char* said;  // "": accepted
  } cases[] = {
      {"fits", {300, 100, 1200, 700}, ""},
      {"off the screen's right", {1000, 100, 1200, 700}, "does not lie on"},
      {"above the screen", {300, -10, 1200, 700}, "does not lie on"},
      {"too narrow", {300, 100, 500, 700}, "x = "},
      {"ends above the solver's window's bottom",
       {0, 0, 1500, 360},
       "clear of the solver's window"},
      {"too short", {400, 600, 1200, 200}, "y = "},
  };
  for (const auto& c : cases) {
    PracticeSettings settings;
    settings.window = c.window;
    const std::string problem =
        LayoutProblem(MakePracticeModel(ManyPieces(), settings));
    if (*c.said == '\0') {
      EXPECT_EQ(problem, "") << c.name;
    } else {
      EXPECT_NE(problem.find(c.said), std::string::npos)
          << c.name << ": " << problem;
    }
  }
  // Full screen stays as it always was: drawn, never refused.
  EXPECT_EQ(LayoutProblem(MakePracticeModel(ManyPieces(), {})), "");
}

TEST(PracticePlacement, AWindowOnAMonitorLeftOfThePrimaryIsDrawnThere) {
  PracticeSettings settings;
  settings.screenLeft = -1920;
  settings.screenWidth = 3840;
  settings.window = {-1700, 150, 1400, 800};
  const PracticeModel model = MakePracticeModel(ManyPieces(), settings);
  ASSERT_EQ(LayoutProblem(model), "");
  const PracticeLayout& l = model.layout;
  EXPECT_LT(l.boardLeft, -300);  // the solver's window is not in the way
  const ScreenFrame frame = Render(model);
  // Frame pixel x shows screen column x - 1920.
  EXPECT_EQ(At(frame, l.boardLeft + 1920, l.boardTop), kWhite);
  EXPECT_EQ(At(frame, l.area.x + 1920, l.bandTop), kWhite);
  EXPECT_NE(At(frame, l.area.x + 1919, l.bandTop), kWhite);
}

TEST(PracticePlacement, TheTrayStartsScrolledAsTheUserLeftIt) {
  for (int32_t asked : {0, 1, 333, 999999}) {
    PracticeSettings settings;
    settings.window = {300, 150, 1300, 700};
    settings.initialScroll = asked;
    const PracticeModel scrolled = MakePracticeModel(ManyPieces(), settings);
    const int32_t expected = std::min(asked, MaxScroll(scrolled));
    EXPECT_EQ(scrolled.scroll, expected) << asked;
    // The same picture as a tray scrolled there by hand.
    settings.initialScroll = 0;
    PracticeModel byHand = MakePracticeModel(ManyPieces(), settings);
    byHand.scroll = expected;
    EXPECT_EQ(Render(scrolled).pixels, Render(byHand).pixels) << asked;
  }
}

TEST(PracticePlacement, TheThumbFollowsTheScrollAndTheContentWidth) {
  PracticeSettings settings;
  settings.window = {300, 150, 1300, 700};
  settings.scrollBar = true;
  PracticeModel model = MakePracticeModel(ManyPieces(), settings);
  const PracticeLayout& l = model.layout;
  const int32_t max = MaxScroll(model);
  ASSERT_GT(max, 1000);
  ASSERT_LT(l.barTop, l.bandTop);
  ASSERT_GT(l.barTop, l.pieceTop + 2 * model.settings.pitch);
  int32_t lastLeft = -1;
  for (int32_t scroll : {0, max / 4, max / 2, max - 1, max}) {
    model.scroll = scroll;
    const ThumbSpan thumb = ScrollThumb(model);
    // The view's share of the content, rounded down.
    EXPECT_EQ(thumb.width, l.viewWidth * l.viewWidth / TrayContentWidth(model));
    EXPECT_GT(thumb.left, lastLeft) << scroll;  // right as the tray goes left
    lastLeft = thumb.left;
    const ScreenFrame frame = Render(model);
    const int32_t y = l.barTop + l.barHeight / 2;
    const Rgb inside = At(frame, thumb.left + thumb.width / 2, y);
    EXPECT_FALSE(Light(inside)) << scroll;
    if (thumb.left > l.viewLeft + 1) {
      EXPECT_TRUE(Light(At(frame, thumb.left - 1, y))) << scroll;
    }
    if (thumb.left + thumb.width < l.viewLeft + l.viewWidth) {
      EXPECT_TRUE(Light(At(frame, thumb.left + thumb.width, y))) << scroll;
    }
  }
  model.scroll = 0;
  EXPECT_EQ(ScrollThumb(model).left, l.viewLeft);
  model.scroll = max;
  const ThumbSpan end = ScrollThumb(model);
  EXPECT_EQ(end.left + end.width, l.viewLeft + l.viewWidth);
  // A tray that fits its view: the thumb fills the track.
  PracticeModel fits =
      MakePracticeModel(Puzzle{{"..."}, {Piece({"X"})}, {}}, settings);
  EXPECT_EQ(ScrollThumb(fits).width, fits.layout.viewWidth);
}

TEST(PracticePlacement, DraggingTheThumbScrollsTheOtherWay) {
  PracticeSettings settings;
  settings.scrollBar = true;
  PracticeModel model = MakePracticeModel(WidePuzzle(), settings);
  const int32_t y = model.layout.barTop + model.layout.barHeight / 2;
  const ThumbSpan thumb = ScrollThumb(model);
  const int32_t travel = model.layout.viewWidth - thumb.width;
  EXPECT_FALSE(PressAt(model, thumb.left + 5, y));
  EXPECT_EQ(model.drag.kind, DragKind::Thumb);
  EXPECT_TRUE(MoveTo(model, thumb.left + 5 + travel / 2, y));
  EXPECT_EQ(model.scroll, static_cast<int32_t>(int64_t{travel / 2} *
                                               MaxScroll(model) / travel));
  ReleaseAt(model, thumb.left + 5 + 2 * travel, y);
  EXPECT_EQ(model.scroll, MaxScroll(model));  // clamped at the end
  // The track beside the thumb does nothing.
  EXPECT_FALSE(PressAt(model, model.layout.viewLeft + 3, y));
  EXPECT_EQ(model.drag.kind, DragKind::None);
}

TEST(PracticePlacement, TheCaptionNeverMoves) {
  for (CaptionSide side : {CaptionSide::Left, CaptionSide::Right}) {
    PracticeSettings settings;
    settings.window = {300, 150, 1300, 700};
    settings.caption = side;
    PracticeModel model = MakePracticeModel(ManyPieces(), settings);
    const PracticeLayout& l = model.layout;
    ASSERT_GE(l.captionWidth, model.settings.pitch);
    const ScreenFrame atStart = Render(model);
    model.scroll = MaxScroll(model) / 2;
    const ScreenFrame scrolled = Render(model);
    bool viewMoved = false;
    for (int32_t y = l.trayTop; y < l.bandTop; ++y) {
      for (int32_t x = l.captionLeft; x < l.captionLeft + l.captionWidth; ++x)
        ASSERT_EQ(At(atStart, x, y), At(scrolled, x, y)) << x << "," << y;
      viewMoved |=
          At(atStart, l.viewLeft + 50, y) != At(scrolled, l.viewLeft + 50, y);
    }
    EXPECT_TRUE(viewMoved);
    // Not light tray background: a panel of its own.
    const Rgb panel =
        At(atStart, l.captionLeft + l.captionWidth / 2, l.bandTop - 3);
    EXPECT_FALSE(Light(panel));
    // Pressing it does nothing; the view begins beside it.
    EXPECT_FALSE(PressAt(model, l.captionLeft + 3, l.trayTop + 3));
    EXPECT_EQ(model.drag.kind, DragKind::None);
    EXPECT_EQ(side == CaptionSide::Left ? l.viewLeft : l.captionLeft,
              side == CaptionSide::Left ? l.captionLeft + l.captionWidth
                                        : l.viewLeft + l.viewWidth);
  }
}

TEST(PracticePlacement, RepeatedColoursNeverNeighbour) {
  for (int size : {2, 3, 5, 30}) {
    PracticeSettings settings;
    settings.paletteSize = size;
    const PracticeModel model = MakePracticeModel(ManyPieces(), settings);
    const std::vector<Rgb>& colours = model.colours;
    ASSERT_EQ(colours.size(), model.puzzle.pieces.size());
    std::set<std::tuple<int, int, int>> distinct;
    for (size_t i = 0; i < colours.size(); ++i) {
      const Rgb& c = colours[i];
      distinct.insert({c.red, c.green, c.blue});
      EXPECT_FALSE(Light(c)) << size;
      EXPECT_NE(c, kAppBackground) << size;
      EXPECT_NE(c, kFlatTrayColour) << size;
      if (i > 0) {
        EXPECT_NE(c, colours[i - 1]) << size << " piece " << i;
      }
    }
    EXPECT_LE(distinct.size(), static_cast<size_t>(size));
    if (size < 21) {
      EXPECT_LT(distinct.size(), colours.size());
    }
    EXPECT_GE(distinct.size(), 2u);
  }
  // The pieces' own colours give way to the palette.
  Puzzle puzzle = ManyPieces();
  ASSERT_TRUE(puzzle.pieces[0].hasColour);
  PracticeSettings settings;
  settings.paletteSize = 3;
  EXPECT_EQ(MakePracticeModel(puzzle, settings).colours,
            RepeatingColours(puzzle.pieces.size(), 3));
}

TEST(PracticePlacement, PressesOutsideTheWindowChangeNothing) {
  PracticeSettings settings;
  settings.window = {300, 150, 1300, 700};
  settings.initialScroll = 200;
  const PracticeModel start = MakePracticeModel(ManyPieces(), settings);
  const PracticeLayout& l = start.layout;
  const int32_t pieceRow = l.pieceTop + 5;
  const std::vector<std::pair<int32_t, int32_t>> outside = {
      {l.area.x - 1, pieceRow},             // the frame, beside the strip
      {l.area.x - 200, l.trayTop + 2},      // the desktop, strip rows
      {l.area.x + l.area.width, pieceRow},  // right of the window
      {l.area.x + 100, l.area.y - 10},      // the title bar
      {30, 40}};                            // a desktop icon
  const ScreenFrame before = Render(start);
  for (const auto& [x, y] : outside) {
    PracticeModel model = start;
    EXPECT_FALSE(PressAt(model, x, y)) << x << "," << y;
    EXPECT_FALSE(MoveTo(model, l.viewLeft + 400, pieceRow));
    EXPECT_FALSE(ReleaseAt(model, l.boardLeft + 10, l.boardTop + 10));
    EXPECT_EQ(model.scroll, start.scroll);
    EXPECT_EQ(model.tray, start.tray);
    EXPECT_EQ(PlacedCount(model), 0);
    EXPECT_EQ(Render(model).pixels, before.pixels) << x << "," << y;
  }
}

TEST(PracticePlacement, AHeldPieceIsClippedToTheWindow) {
  PracticeSettings settings;
  settings.window = {300, 150, 1300, 700};
  PracticeModel model = MakePracticeModel(ManyPieces(), settings);
  const PracticeLayout& l = model.layout;
  const int32_t p = model.settings.pitch;
  // The first piece's top-left cell may be empty; find one of its cells.
  const PieceCell cell = CellsOf(model.puzzle.pieces[0]).front();
  const int32_t x = TrayScreenX(model, TrayPieceX(model, 0)) + cell.col * p + 5;
  ASSERT_TRUE(PressAt(model, x, l.pieceTop + cell.row * p + 5));
  const ScreenFrame before = Render(model);
  MoveTo(model, l.area.x + 10, l.area.y + l.area.height + 200);
  const ScreenFrame held = Render(model);
  for (int32_t y = l.area.y + l.area.height; y < 1080; ++y)
    for (int32_t dx = -200; dx < 200; ++dx)
      ASSERT_EQ(At(held, l.area.x + dx, y), At(before, l.area.x + dx, y));
}

TEST(PracticePlacement, TheDesktopAroundAWindowIsNotFlat) {
  PracticeSettings settings;
  settings.window = {300, 150, 1300, 700};
  const ScreenFrame frame = Render(MakePracticeModel(ManyPieces(), settings));
  std::set<std::tuple<int, int, int>> wallpaper;
  for (int32_t x = 1650; x < 1900; x += 5) {
    const Rgb c = At(frame, x, 950);
    wallpaper.insert({c.red, c.green, c.blue});
  }
  EXPECT_GT(wallpaper.size(), 10u);
  // A light task bar along the bottom; an icon's coloured glyph at the top
  // left; nowhere a pure white pixel but in the window.
  EXPECT_TRUE(Light(At(frame, 1000, 1075)));
  EXPECT_FALSE(Light(At(frame, 24 + 24, 20 + 24)));
  for (int32_t y = 0; y < 1080; y += 3)
    for (int32_t x = 0; x < 300 - 1; x += 3)
      ASSERT_NE(At(frame, x, y), kWhite) << x << "," << y;
}

}  // namespace
