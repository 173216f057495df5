#include "vision/tray_scanning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "pacing/pacing.h"
#include "platform/sim/sim_desktop.h"
#include "tests/case_names.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/puzzle_reading.h"

namespace {

using sim::InputRecord;

struct Colour {
  uint8_t red, green, blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};
constexpr Colour kBackground{40, 60, 90};
constexpr Colour kWhite{255, 255, 255};

void Put(const desktop::PixelTarget& target, int32_t x, int32_t y,
         Colour colour) {
  uint8_t* p = target.rows[y] + 3 * x;
  p[0] = colour.blue;
  p[1] = colour.green;
  p[2] = colour.red;
}

void Fill(const desktop::PixelTarget& target, int32_t x0, int32_t y0,
          int32_t width, int32_t height, Colour colour) {
  for (int32_t y = y0; y < y0 + height; ++y)
    for (int32_t x = x0; x < x0 + width; ++x) Put(target, x, y, colour);
}

Colour FramePixel(const ScreenFrame& frame, int32_t x, int32_t y) {
  const uint8_t* p = PixelAt(frame, x, y);
  return Colour{p[2], p[1], p[0]};
}

// Tray content that shows where each column stood to the pixel: below a
// light top margin (where the drags press), a pattern of dark colours that
// changes with every column and row, and every 1000 columns a flat piece of
// three cells, so that any screen of it holds a piece.
Colour PatternAt(int32_t column, int32_t y) {
  return Colour{static_cast<uint8_t>(column % 200),
                static_cast<uint8_t>(column / 200 * 50 % 200),
                static_cast<uint8_t>((column / 800 * 13 + y) % 200)};
}

// A puzzle of our own: a board of 2 x 3 white cells, a strip below it whose
// content scrolls with the pointer while the left button is held (clamped at
// both ends), and a white band below the strip. The strip spans columns
// [stripLeft, stripRight) (-1: the screen's width), as a window would, over
// a dark desktop; a dark caption panel may take `captionWidth` columns at
// one end of it, and a scroll bar its bottom rows (a light track, a grey
// thumb that follows the scroll). A patch `animateWidth` pixels wide near
// the strip's left end changes colour at every release, so the tray never
// looks the same twice. `follow` is the tray's move for each pixel of
// pointer move, in percent (100: exactly with the pointer); with
// `easeLooks` the tray is shown halfway to its place at each look after a
// release, as trays that ease into place do.
enum class Caption { None, Left, Right };

struct ScrollingTray {
  int32_t width = 1920;
  int32_t height = 1080;
  // The desktop's left edge: negative when a monitor lies left of the
  // primary one. Everything but the pointer's input is in screen pixels
  // from that edge.
  int32_t originX = 0;
  int32_t cell = 36;
  int32_t pitch = 40;
  int32_t boardLeft = 400;
  int32_t boardTop = 50;
  int32_t stripTop = 130;
  int32_t stripBottom = 330;  // first row of the white band
  int32_t stripLeft = 0;
  int32_t stripRight = -1;
  Caption caption = Caption::None;
  int32_t captionWidth = 60;
  bool scrollBar = false;
  int32_t contentWidth = 1920;
  bool whiteBand = true;
  int32_t animateWidth = 0;
  int32_t follow = 100;
  bool easeLooks = false;
  // After every other drag that moved it, the tray rests this many pixels
  // short of its place and creeps there at the next press.
  int32_t creep = 0;
  // Once at its end, the tray no longer moves to the right: the long drags
  // back, or this many of them, leave it where it is.
  int32_t stuckDragsBack = 0;
  // After a release that moved it, the tray's redraw shows half done for
  // this many looks (the right half of the strip still as it stood), alike
  // each time, as a desktop that sends pictures only when something changed
  // may show it.
  int32_t halfDrawnLooks = 0;
  mutable int32_t halfDrawnLeft = 0;
  int32_t staleOffset = 0;

  int32_t offset = 0;
  mutable int32_t shownOffset = 0;

  static constexpr int32_t kBarHeight = 12;
  static constexpr Colour kCaptionPanel{72, 86, 110};
  static constexpr Colour kTrack{224, 226, 230};
  static constexpr Colour kThumb{150, 156, 168};

  int32_t StripRight() const { return stripRight < 0 ? width : stripRight; }
  int32_t ViewLeft() const {
    return stripLeft + (caption == Caption::Left ? captionWidth : 0);
  }
  int32_t ViewRight() const {
    return StripRight() - (caption == Caption::Right ? captionWidth : 0);
  }
  int32_t ViewWidth() const { return ViewRight() - ViewLeft(); }
  int32_t MaxOffset() const { return std::max(contentWidth - ViewWidth(), 0); }
  int32_t BarTop() const { return stripBottom - kBarHeight; }

  Colour ContentAt(int32_t column, int32_t y) const {
    const int32_t row = y - stripTop;
    if (row < 30)
      return Colour{static_cast<uint8_t>(220 + column % 31),
                    static_cast<uint8_t>(240 - row), 230};
    const int32_t pieceTop = 40;
    if (column % 1000 >= 100 && column % 1000 < 100 + 3 * pitch &&
        row >= pieceTop && row < pieceTop + pitch)
      return Colour{200, 40, 40};
    return PatternAt(column, y);
  }
  bool held = false;
  int32_t pressX = 0;
  int32_t pressOffset = 0;
  int32_t releases = 0;

  void RenderScrollBar(const desktop::PixelTarget& screen) const {
    const int64_t view = ViewWidth();
    const auto thumbWidth = static_cast<int32_t>(
        std::max<int64_t>(view * view / std::max(contentWidth, 1), 20));
    const auto thumbLeft = static_cast<int32_t>(
        ViewLeft() + int64_t{shownOffset} * view / std::max(contentWidth, 1));
    Fill(screen, ViewLeft(), BarTop(), ViewWidth(), kBarHeight, kTrack);
    Fill(screen, thumbLeft, BarTop() + 2, thumbWidth, kBarHeight - 4, kThumb);
  }

  void Render(const desktop::PixelTarget& screen) const {
    if (creep > 0) {
      if (held) shownOffset = offset;
    } else if (!easeLooks || held) {
      shownOffset = offset;
    } else if (shownOffset != offset) {
      // Half the way, rounded away from zero, so that it arrives.
      const int32_t way = offset - shownOffset;
      shownOffset += (way + (way > 0 ? 1 : -1)) / 2;
      sim::MarkScreenChanged();  // still on its way
    }
    Fill(screen, 0, 0, width, height, kBackground);
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t k = 0; k < 3; ++k)
        Fill(screen, boardLeft + k * pitch, boardTop + j * pitch, cell, cell,
             kWhite);
    const int32_t halfDrawnFrom =
        halfDrawnLeft > 0 ? (ViewLeft() + ViewRight()) / 2 : ViewRight();
    for (int32_t y = stripTop; y < stripBottom; ++y)
      for (int32_t x = ViewLeft(); x < ViewRight(); ++x)
        Put(screen, x, y,
            ContentAt(x - ViewLeft() +
                          (x < halfDrawnFrom ? shownOffset : staleOffset),
                      y));
    if (halfDrawnLeft > 0) {
      --halfDrawnLeft;
      sim::MarkScreenChanged();  // the rest of the redraw is still to come
    }
    if (caption != Caption::None) {
      const int32_t left = caption == Caption::Left ? stripLeft : ViewRight();
      Fill(screen, left, stripTop, captionWidth, stripBottom - stripTop,
           kCaptionPanel);
      Fill(screen, left + 20, stripTop + 60, 20, 20, kTrack);  // an arrow
    }
    if (scrollBar) RenderScrollBar(screen);
    if (animateWidth > 0)
      Fill(screen, 12, stripTop + 10, animateWidth, 8,
           Colour{static_cast<uint8_t>(releases * 37 % 200), 0, 0});
    if (whiteBand)
      Fill(screen, stripLeft, stripBottom, StripRight() - stripLeft, 30,
           kWhite);
  }

  void OnPointer(const InputRecord& desktopInput) {
    InputRecord input = desktopInput;
    input.x -= originX;
    switch (input.kind) {
      case InputRecord::Kind::Press:
        if (creep > 0) shownOffset = offset;
        held = input.y >= stripTop && input.y < stripBottom &&
               !(scrollBar && input.y >= BarTop()) && input.x >= ViewLeft() &&
               input.x < ViewRight();
        pressX = input.x;
        pressOffset = offset;
        break;
      case InputRecord::Kind::Move:
        if (held && stuckDragsBack > 0 && offset == MaxOffset() &&
            input.x > pressX) {
          --stuckDragsBack;
          held = false;
        }
        if (held)
          offset = std::clamp(pressOffset - (input.x - pressX) * follow / 100,
                              0, MaxOffset());
        break;
      case InputRecord::Kind::Release:
        held = false;
        ++releases;
        if (halfDrawnLooks > 0 && offset != pressOffset) {
          halfDrawnLeft = halfDrawnLooks;
          staleOffset = pressOffset;
        }
        if (creep > 0)
          shownOffset = offset != pressOffset && releases % 2 == 1
                            ? std::max(offset - creep, 0)
                            : offset;
        break;
    }
    sim::MarkScreenChanged();
  }
};

class TrayScanningTest : public testing::Test {
 protected:
  void Attach(ScrollingTray& tray) {
    sim::Reset(tray.width, tray.height, {tray.originX, 0});
    timerEvent = desktop::CreateAutoResetEvent();
    SetFrameSize(screenFrame, tray.width, tray.height);
    ScrollingTray* app = &tray;
    sim::SetApplication(sim::Application{
        [app](const InputRecord& input) { app->OnPointer(input); },
        [app](const desktop::PixelTarget& screen) { app->Render(screen); }});
    sim::MarkScreenChanged();
  }

  static int32_t Count(InputRecord::Kind kind) {
    const std::vector<InputRecord>& log = sim::InputLog();
    return static_cast<int32_t>(
        std::count_if(log.begin(), log.end(),
                      [kind](const InputRecord& r) { return r.kind == kind; }));
  }

  static void ExpectPointerRestsAfterScrollBack(int32_t screenWidth) {
    EXPECT_FALSE(sim::LeftButtonDown());
    const desktop::Point cursor = desktop::GetCursor();
    EXPECT_EQ(cursor.x, screenWidth - 50);
    EXPECT_EQ(cursor.y, trayTopRow);
  }
};

TEST(TrayGeometryTest, WorkedNumbers) {
  const TrayGeometry g = TrayGeometryFor(40.0L, 500);
  EXPECT_EQ(g.trayTopRow, 530);  // 500 + 29.6, rounded up
  EXPECT_EQ(g.dragStep, 200);
  EXPECT_TRUE(TrayGeometryFits(40.0L, 500, 1920, 1080));
}

TEST(TrayGeometryTest, DragStepRoundsThePitchBeforeMultiplying) {
  EXPECT_EQ(TrayGeometryFor(40.4L, 500).dragStep, 200);
  EXPECT_EQ(TrayGeometryFor(40.5L, 500).dragStep, 205);
}

struct ScrollBackCase {
  int32_t trayWidth;
  int32_t screenWidth;
  int64_t dragged;
  int32_t drags;
};

void PrintTo(const ScrollBackCase& c, std::ostream* out) {
  *out << "tray " << c.trayWidth << " on screen " << c.screenWidth
       << " dragged " << c.dragged;
}

class ScrollBackTest : public testing::TestWithParam<ScrollBackCase> {};

TEST_P(ScrollBackTest, CountsDrags) {
  const ScrollBackCase c = GetParam();
  EXPECT_EQ(ScrollBackDragCount(c.trayWidth, c.screenWidth, c.dragged),
            c.drags);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ScrollBackTest,
    testing::Values(
        ScrollBackCase{1890, 1920, 0, 2},     // never moved
        ScrollBackCase{3890, 1920, 2000, 3},  // 10 widenings: 2.03 screens
        ScrollBackCase{4890, 1920, 3000, 4},  // 2.55 screens round up
        // 605 widenings on 1920: 64 screens and one more drag would move
        // 65 x 1860 = 120900 pixels, short of the 121000 dragged.
        ScrollBackCase{122890, 1920, 121000, 66},
        ScrollBackCase{25670, 400, 25300,
                       75}),  // small screens fall short sooner
    NamedByPrintout{});

struct FitCase {
  const char* name;
  long double pitch;
  int32_t lowestCentreY;
  int32_t screenWidth;
  int32_t screenHeight;
  bool fits;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class TrayFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(TrayFitTest, StripAndProbeOnScreen) {
  const FitCase c = GetParam();
  EXPECT_EQ(
      TrayGeometryFits(c.pitch, c.lowestCentreY, c.screenWidth, c.screenHeight),
      c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayFitTest,
    testing::Values(
        FitCase{"Usual", 40.0L, 500, 1920, 1080, true},
        // A board low on the screen: the strip and a row below it suffice.
        FitCase{"StripTopAboveLastRow", 40.0L, 500, 1920, 532, true},
        FitCase{"StripTopOnLastRow", 40.0L, 500, 1920, 531, false},
        FitCase{"StripBelowScreen", 40.0L, 1070, 1920, 1080, false},
        // One cell only: the pitch stays at its "none" value.
        FitCase{"NoPitch", 2147483647.0L, 500, 1920, 1080, false},
        FitCase{"ZeroPitch", 0.0L, 500, 1920, 1080, false},
        FitCase{"StepAsWideAsTheScreen", 40.0L, 100, 200, 1080, true},
        FitCase{"StepWiderThanTheScreen", 40.0L, 100, 199, 1080, false}),
    NamedByPrintout{});

TEST(FindTrayEndRowTest, SearchesFromTheRowBelowTheTopAndStopsAboveTheLast) {
  ScreenFrame frame;
  SetFrameSize(frame, 20, 10);                 // all white
  EXPECT_EQ(FindTrayEndRow(frame, 3, 12), 4);  // row 3 is never tested
  for (int32_t y = 0; y < 10; ++y) SetPixel(frame, 12, y, 255, 255, 254);
  EXPECT_EQ(FindTrayEndRow(frame, 3, 12), -1);
  SetPixel(frame, 12, 9, 255, 255, 255);  // the last row never ends it
  EXPECT_EQ(FindTrayEndRow(frame, 3, 12), -1);
  SetPixel(frame, 12, 8, 255, 255, 255);
  EXPECT_EQ(FindTrayEndRow(frame, 3, 12), 8);
  EXPECT_EQ(FindTrayEndRow(frame, 8, 12), -1);
  SetPixel(frame, 13, 5, 255, 255, 255);  // only the given column counts
  EXPECT_EQ(FindTrayEndRow(frame, 3, 12), 8);
  EXPECT_EQ(FindTrayEndRow(frame, 3, 20), -1);  // outside the frame
}

struct StitchCase {
  const char* name;
  int32_t extraContent;  // tray content beyond one screen width
  int32_t fullSteps;     // drags that move the tray by the whole step
  int32_t lastStep;      // the shorter move of the clamped last drag, or 0
};

void PrintTo(const StitchCase& c, std::ostream* os) { *os << c.name; }

class StitchTest : public TrayScanningTest,
                   public testing::WithParamInterface<StitchCase> {};

TEST_P(StitchTest, EachColumnHoldsTheContentThatStoodThereBeforeTheFirstDrag) {
  ScrollingTray tray;
  tray.contentWidth = tray.width + GetParam().extraContent;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  ASSERT_EQ(ScanTray(), ReadOutcome::Read);

  const int32_t k = GetParam().fullSteps;
  const int32_t last = GetParam().lastStep;
  const int32_t moving = k + (last > 0 ? 1 : 0);
  EXPECT_EQ(trayTopRow, 138);  // lowest centre 108 + 29.6
  EXPECT_EQ(trayEndRow, tray.stripBottom);
  EXPECT_EQ(dragStep, 200);
  std::vector<int32_t> steps(static_cast<size_t>(k), 200);
  if (last > 0) steps.push_back(last);
  EXPECT_EQ(trayScrollSteps, steps);
  // The whole tray, to the screen's last column once it stopped.
  ASSERT_EQ(trayFrame.width, tray.contentWidth);
  ASSERT_EQ(trayFrame.height, tray.stripBottom - trayTopRow);
  // One drag right that found the tray at its start, the drags to the left,
  // and the drags back.
  EXPECT_EQ(Count(InputRecord::Kind::Press),
            1 + moving + 1 +
                ScrollBackDragCount(trayFrame.width, 1920, (moving + 1) * 210));
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
  EXPECT_EQ(tray.offset, 0);
  ExpectPointerRestsAfterScrollBack(tray.width);

  for (int32_t y = 0; y < trayFrame.height; y += 9) {
    for (int32_t c = 0; c < trayFrame.width; ++c) {
      ASSERT_EQ(FramePixel(trayFrame, c, y), tray.ContentAt(c, trayTopRow + y))
          << "column " << c << " row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trays, StitchTest,
    testing::Values(StitchCase{"OneScreen", 0, 0, 0},
                    StitchCase{"OnePixelMore", 1, 0, 1},
                    StitchCase{"ThreeSteps", 600, 3, 0},
                    StitchCase{"ShortOddLastStep", 627, 3, 27},
                    StitchCase{"LastStepOneShort", 799, 3, 199},
                    StitchCase{"SeveralScreens", 4107, 20, 107}),
    NamedByPrintout{});

// The puzzle where users keep it: in a window anywhere on the screen, the
// tray left scrolled, a scroll bar or a caption in the strip. The tray is
// brought to its start and read whole from there, the scroll bar's rows
// are left out, and every input stays inside the strip.
struct PlacementCase {
  const char* name;
  int32_t stripLeft;
  int32_t stripRight;
  int32_t startOffset;  // -1: scrolled to its end
  Caption caption;
  bool scrollBar;
  int32_t originX = 0;  // the desktop's left edge
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public TrayScanningTest,
                      public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, ReadsTheWholeTrayFromItsStartInsideTheStrip) {
  const PlacementCase& c = GetParam();
  ScrollingTray tray;
  tray.stripLeft = c.stripLeft;
  tray.stripRight = c.stripRight;
  tray.boardLeft = c.stripLeft + 100;
  tray.caption = c.caption;
  tray.scrollBar = c.scrollBar;
  tray.originX = c.originX;
  tray.width = c.originX < 0 ? 3840 : 1920;
  tray.contentWidth = 2500;
  tray.offset = tray.shownOffset =
      c.startOffset < 0 ? tray.MaxOffset() : c.startOffset;
  const int32_t startOffset = tray.offset;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  ASSERT_EQ(ScanTray(), ReadOutcome::Read);

  EXPECT_EQ(stripLeftColumn, tray.ViewLeft());
  EXPECT_EQ(stripRightColumn, tray.ViewRight());
  EXPECT_EQ(std::accumulate(trayScrollBackSteps.begin(),
                            trayScrollBackSteps.end(), 0),
            startOffset);
  EXPECT_EQ(std::accumulate(trayScrollSteps.begin(), trayScrollSteps.end(), 0),
            tray.MaxOffset());
  ASSERT_EQ(trayFrame.width, tray.contentWidth);
  const int32_t contentRows =
      (c.scrollBar ? tray.BarTop() : tray.stripBottom) - trayTopRow;
  for (int32_t y = 0; y < trayFrame.height; y += y + 7 < contentRows ? 7 : 1)
    for (int32_t column = 0; column < trayFrame.width; ++column) {
      if (y < contentRows) {
        ASSERT_EQ(FramePixel(trayFrame, column, y),
                  tray.ContentAt(column, trayTopRow + y))
            << "column " << column << " row " << y;
      } else {  // the scroll bar: its track at most, never its thumb
        ASSERT_NE(FramePixel(trayFrame, column, y), ScrollingTray::kThumb)
            << "column " << column << " row " << y;
      }
    }
  EXPECT_EQ(tray.offset, 0);
  for (const InputRecord& record : sim::InputLog()) {
    EXPECT_GE(record.x, stripLeftColumn + c.originX);
    EXPECT_LT(record.x, stripRightColumn + c.originX);
    EXPECT_EQ(record.y, trayTopRow);
  }
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
  EXPECT_FALSE(sim::LeftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, PlacementTest,
    testing::Values(
        PlacementCase{"FullScreenScrolledPartWay", 0, -1, 700, Caption::None,
                      false},
        PlacementCase{"WindowInTheMiddle", 500, 1400, 0, Caption::None, false},
        PlacementCase{"WindowAtTheLeftScrolledToItsEnd", 0, 800, -1,
                      Caption::None, false},
        PlacementCase{"WindowAtTheRightWithAScrollBar", 1100, 1920, 50,
                      Caption::None, true},
        PlacementCase{"ScrollBarScrolledToItsEnd", 300, 1500, -1, Caption::None,
                      true},
        PlacementCase{"CaptionAtTheLeft", 200, 1300, 450, Caption::Left, false},
        PlacementCase{"CaptionAtTheRightAndAScrollBar", 300, 1700, 1000,
                      Caption::Right, true},
        // A desktop from (-1920, 0) to (1920, 1080), the puzzle on the
        // monitor left of the primary.
        PlacementCase{"OnTheMonitorLeftOfThePrimary", 200, 1500, 600,
                      Caption::None, true, -1920}),
    NamedByPrintout{});

TEST_F(TrayScanningTest, AStripTooNarrowForADragIsRefusedUntouched) {
  ScrollingTray tray;
  tray.stripLeft = 380;
  tray.stripRight = 380 + trayProbeX + 200 + kScrollBackMargin - 1;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  EXPECT_EQ(ScanTray(), ReadOutcome::TrayTooNarrow);
  EXPECT_TRUE(sim::InputLog().empty());

  tray.stripRight += 1;  // wide enough
  sim::MarkScreenChanged();
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);
  EXPECT_EQ(ScanTray(), ReadOutcome::Read);
}

// Trays that do not simply stop where the pointer left them, or that show
// something else changing: each drag's scroll is still measured right and
// the whole tray stitched.
struct UnevenCase {
  const char* name;
  int32_t extraContent;
  bool easeLooks;
  int32_t creep;
  int32_t animateWidth;
  std::vector<int32_t> steps;
  int32_t halfDrawnLooks = 0;
};

void PrintTo(const UnevenCase& c, std::ostream* os) { *os << c.name; }

class UnevenTrayTest : public TrayScanningTest,
                       public testing::WithParamInterface<UnevenCase> {};

TEST_P(UnevenTrayTest, StitchesTheWholeTrayByEachMeasuredScroll) {
  const UnevenCase& c = GetParam();
  ScrollingTray tray;
  tray.contentWidth = tray.width + c.extraContent;
  tray.easeLooks = c.easeLooks;
  tray.creep = c.creep;
  tray.animateWidth = c.animateWidth;
  tray.halfDrawnLooks = c.halfDrawnLooks;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  ASSERT_EQ(ScanTray(), ReadOutcome::Read);

  EXPECT_EQ(trayScrollSteps, c.steps);
  ASSERT_EQ(trayFrame.width, tray.contentWidth);
  for (int32_t column = 1; column < trayFrame.width; ++column)
    ASSERT_EQ(FramePixel(trayFrame, column, 20),
              tray.ContentAt(column, trayTopRow + 20))
        << "column " << column;
  EXPECT_EQ(tray.offset, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Trays, UnevenTrayTest,
    testing::Values(
        // Looked at until two looks agree.
        UnevenCase{"EasesIntoPlace", 470, true, 0, 0, {200, 200, 70}},
        // The second drag to the left rests 2 pixels short; the third
        // shows them crept besides its own move.
        UnevenCase{"CreepsOnAfterItRested", 470, false, 2, 0, {200, 198, 72}},
        // A mark of a few columns changes at every release.
        UnevenCase{"WithABlinkingMark", 330, false, 0, 8, {200, 130}},
        // Each move shows half redrawn for a few looks that agree, then
        // whole.
        UnevenCase{"ShowsItsRedrawHalfDone", 470, false, 0, 0, {200, 200, 70},
                   6}),
    NamedByPrintout{});

// Trays that move in a way no drag explains are not stitched: the scan ends
// at the first such drag and the tray is scrolled back to its start.
struct UnexplainedMoveCase {
  const char* name;
  int32_t follow;  // percent of the pointer's move
  int32_t animateWidth;
};

void PrintTo(const UnexplainedMoveCase& c, std::ostream* os) { *os << c.name; }

class UnexplainedMoveTest
    : public TrayScanningTest,
      public testing::WithParamInterface<UnexplainedMoveCase> {};

TEST_P(UnexplainedMoveTest, EndsAsNotSettledAndScrollsBack) {
  ScrollingTray tray;
  tray.contentWidth = 3 * tray.width;
  tray.follow = GetParam().follow;
  tray.animateWidth = GetParam().animateWidth;
  tray.offset = tray.shownOffset = GetParam().follow < 0 ? tray.width : 0;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  EXPECT_EQ(ScanTray(), ReadOutcome::TrayDoesNotSettle);

  EXPECT_TRUE(trayScrollSteps.empty());
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
  if (GetParam().follow > 0) {
    EXPECT_EQ(tray.offset, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, UnexplainedMoveTest,
    testing::Values(UnexplainedMoveCase{"FurtherThanTheDrag", 150, 0},
                    UnexplainedMoveCase{"TheWrongWay", -100, 0},
                    // Wider than the quarter pitch that may blink.
                    UnexplainedMoveCase{"ChangingWhereItStands", 100, 16}),
    NamedByPrintout{});

// The drags back after the scan are checked by sight: a tray that did not
// follow them is dragged right, measured, as the scan does; one that never
// comes back ends the reading with its own outcome, the button up.
struct ComingBackCase {
  const char* name;
  int32_t stuckDragsBack;
  ReadOutcome outcome;
};

void PrintTo(const ComingBackCase& c, std::ostream* os) { *os << c.name; }

class ComingBackTest : public TrayScanningTest,
                       public testing::WithParamInterface<ComingBackCase> {};

TEST_P(ComingBackTest, ChecksTheTrayReachedItsStart) {
  ScrollingTray tray;
  tray.contentWidth = 2 * tray.width + 130;
  tray.stuckDragsBack = GetParam().stuckDragsBack;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  EXPECT_EQ(ScanTray(), GetParam().outcome);

  ASSERT_EQ(trayFrame.width, tray.contentWidth);
  if (GetParam().outcome == ReadOutcome::Read) {
    EXPECT_EQ(tray.offset, 0);
  }
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
}

INSTANTIATE_TEST_SUITE_P(
    Trays, ComingBackTest,
    testing::Values(ComingBackCase{"FollowsTheDragsBack", 0, ReadOutcome::Read},
                    // The first long drag back is lost; the measured drags
                    // bring it back.
                    ComingBackCase{"MissesOneDragBack", 1, ReadOutcome::Read},
                    ComingBackCase{"NeverComesBack", 1000,
                                   ReadOutcome::TrayNotBack}),
    NamedByPrintout{});

TEST_F(TrayScanningTest, PacesEachScrollingPassAndEachDragBack) {
  ScrollingTray tray;
  tray.contentWidth = tray.width + 200;  // one step, then settled
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  ASSERT_EQ(ScanTray(), ReadOutcome::Read);

  using K = InputRecord::Kind;
  struct Step {
    K kind;
    int32_t x;
    int64_t pauseBefore;  // virtual microseconds since the previous record
  };
  // After each release the strip is looked at twice, 12 ms apart; after a
  // drag that moved nothing, 78 times more, 12 ms apart, for a late answer.
  constexpr int64_t kLateWatch = 78 * 12000;
  const std::vector<Step> pass = {{K::Move, 210, 74000},
                                  {K::Press, 210, 62000},
                                  {K::Move, 10, 62000},
                                  {K::Release, 10, 62000}};
  const std::vector<Step> back = {{K::Move, 10, 4000},
                                  {K::Press, 10, 4000},
                                  {K::Move, 1870, 4000},
                                  {K::Release, 1870, 4000}};
  // First one drag to the right, which finds the tray at its start.
  std::vector<Step> expected = {{K::Move, 10, 0},
                                {K::Move, 10, 12000},
                                {K::Press, 10, 62000},
                                {K::Move, 210, 62000},
                                {K::Release, 210, 62000}};
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected[5].pauseBefore += kLateWatch;
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.push_back({K::Move, 10, 74000 + kLateWatch});
  expected.insert(expected.end(), back.begin() + 1, back.end());
  expected.insert(expected.end(), back.begin(), back.end());

  const std::vector<InputRecord>& log = sim::InputLog();
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].kind, expected[i].kind) << "record " << i;
    EXPECT_EQ(log[i].x, expected[i].x) << "record " << i;
    EXPECT_EQ(log[i].y, 138) << "record " << i;
    if (i > 0) {
      EXPECT_EQ(log[i].timeUs - log[i - 1].timeUs, expected[i].pauseBefore)
          << "record " << i;
    }
  }
}

// A short screen with a small pitch over a tray of a hundred screens.
ScrollingTray EndlessTray(int32_t screenWidth) {
  ScrollingTray tray;
  tray.width = screenWidth;
  tray.height = 240;
  tray.cell = 16;
  tray.pitch = 20;
  tray.boardLeft = 200;
  tray.boardTop = 20;
  tray.stripTop = 60;
  tray.stripBottom = 160;
  tray.contentWidth = 100 * tray.width;
  return tray;
}

TEST_F(TrayScanningTest, ATrayThatNeverEndsStopsAtTheBoundAndScrollsBack) {
  ScrollingTray tray = EndlessTray(300);  // 64 screens within the 60 s bound
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  EXPECT_EQ(ScanTray(), ReadOutcome::TrayDoesNotSettle);

  EXPECT_EQ(dragStep, 100);
  const int64_t stitched = std::accumulate(trayScrollSteps.begin(),
                                           trayScrollSteps.end(), int64_t{0});
  EXPECT_GT(stitched, (kMaxTrayScreens - 1) * tray.width);
  EXPECT_LE(stitched, kMaxTrayScreens * tray.width);
  EXPECT_EQ(tray.offset, 0);
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
  ExpectPointerRestsAfterScrollBack(tray.width);
}

TEST_F(TrayScanningTest, ATrayThatNeverEndsIsScannedForSixtySecondsAtMost) {
  // A wide screen and a small pitch: the width bound would take minutes.
  ScrollingTray tray = EndlessTray(3840);
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  EXPECT_EQ(ScanTray(), ReadOutcome::TrayDoesNotSettle);

  // The last drag to the left began within the bound from the first; the
  // tray is back.
  int64_t firstScanPressUs = -1;
  int64_t lastScanPressUs = 0;
  for (const InputRecord& record : sim::InputLog())
    if (record.kind == InputRecord::Kind::Press && record.x > trayProbeX) {
      if (firstScanPressUs < 0) firstScanPressUs = record.timeUs;
      lastScanPressUs = record.timeUs;
    }
  const int64_t scanning = lastScanPressUs - firstScanPressUs;
  EXPECT_LE(scanning, kMaxTrayScanSeconds * 1'000'000);
  EXPECT_GT(scanning, (kMaxTrayScanSeconds - 1) * 1'000'000);
  EXPECT_LT(std::accumulate(trayScrollSteps.begin(), trayScrollSteps.end(),
                            int64_t{0}),
            int64_t{kMaxTrayScreens} * tray.width / 4);
  EXPECT_EQ(tray.offset, 0);
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST_F(TrayScanningTest, ATrayWithNoStartInReachIsNotReadAtAll) {
  // 100 strips, scrolled 96.7 along (a piece in view); 64 rewound at most.
  ScrollingTray tray = EndlessTray(300);
  tray.offset = tray.shownOffset = 29000;
  Attach(tray);
  ASSERT_GT(boardMeanArea = ReadBoard(), 0);

  EXPECT_EQ(ScanTray(), ReadOutcome::TrayNotAtStart);

  EXPECT_TRUE(trayScrollSteps.empty());
  EXPECT_EQ(trayFrame.width, 0);
  EXPECT_GT(std::accumulate(trayScrollBackSteps.begin(),
                            trayScrollBackSteps.end(), 0),
            (kMaxTrayScreens - 1) * tray.width);
  EXPECT_EQ(Count(InputRecord::Kind::Release), Count(InputRecord::Kind::Press));
  EXPECT_FALSE(sim::LeftButtonDown());
}

TEST_F(TrayScanningTest, NoWhiteEndOfTheStripIsNoTrayAndSendsNothing) {
  ScrollingTray tray;
  tray.whiteBand = false;
  Attach(tray);

  EXPECT_EQ(ReadPuzzle(), ReadOutcome::NoTray);

  EXPECT_TRUE(sim::InputLog().empty());
}

TEST_F(TrayScanningTest, NoBoardSendsNothing) {
  ScrollingTray tray;
  tray.cell = 0;  // no board cells at all
  Attach(tray);

  EXPECT_EQ(ReadPuzzle(), ReadOutcome::NoBoard);

  EXPECT_TRUE(sim::InputLog().empty());
}

TEST_F(TrayScanningTest, ABoardTooLargeForMasksSendsNothing) {
  ScrollingTray tray;
  Attach(tray);
  // 33 columns of cells across the top of the screen.
  sim::SetApplication(sim::Application{
      [&tray](const InputRecord& input) { tray.OnPointer(input); },
      [&tray](const desktop::PixelTarget& screen) {
        tray.Render(screen);
        for (int32_t k = 0; k < 33; ++k)
          Fill(screen, 20 + k * 40, 10, 36, 36, kWhite);
      }});
  sim::MarkScreenChanged();

  EXPECT_EQ(ReadPuzzle(), ReadOutcome::BoardTooLarge);

  EXPECT_TRUE(sim::InputLog().empty());
}

}  // namespace
