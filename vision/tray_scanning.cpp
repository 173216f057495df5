#include "vision/tray_scanning.h"

#include <algorithm>

#include "pacing/guarded_input.h"
#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "pacing/rounding.h"
#include "platform/desktop.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"
#include "vision/scroll_measurement.h"

long double boardMeanArea = 0;
int32_t trayTopRow = 0;
int32_t trayEndRow = 0;
int32_t dragStep = 0;
int32_t sliceX = 0;
std::vector<int32_t> trayScrollSteps;

namespace {

constexpr int32_t kDragPause = 30;       // ticks around each scrolling step
constexpr int32_t kScrollBackPause = 1;  // ticks around each drag back
// The drag back ends this far from the screen's right edge.
constexpr int32_t kScrollBackMargin = 50;
// The right-most screen columns are read only once the tray has stopped.
constexpr int32_t kRightColumnsKept = 31;
// Some trays ease into place after the release: the strip is looked at
// again this many ticks later until two looks agree, at most kMaxLooks times.
constexpr int32_t kLookPause = 5;
constexpr int32_t kMaxLooks = 25;

int32_t ScreenWidth() { return desktop::GetScreenSize().width; }

// The strip as the screen shows it now, and its column fingerprints.
struct StripLook {
  ScreenFrame pixels;
  std::vector<uint64_t> columns;
};

void LookAtStrip(StripLook& look, int32_t screenWidth) {
  SetFrameSize(look.pixels, screenWidth, trayEndRow - trayTopRow);
  CopyFromScreen(look.pixels, 0, 0, screenWidth, look.pixels.height, 0,
                 trayTopRow);
  look.columns = ColumnFingerprints(look.pixels);
}

// Looks until two looks in a row agree; false when the strip kept changing.
// Exactly: a tray easing into place may move a pixel between looks, which
// changes only the few columns at its pieces' edges.
bool LookAtSettledStrip(StripLook& look, StripLook& spare,
                        int32_t screenWidth) {
  LookAtStrip(look, screenWidth);
  for (int32_t i = 1; i < kMaxLooks; ++i) {
    WaitTicks(kLookPause);
    LookAtStrip(spare, screenWidth);
    if (spare.columns == look.columns) return true;
    std::swap(look, spare);
  }
  return false;
}

// In quick pace, how long the pause after a drag's release waits for the
// strip to move: no longer than the prescribed pause and the looks that
// follow it would last, so a late puzzle still shows its move.
constexpr int32_t kQuickMoveBound =
    kDragPause + (kMaxLooks - 2) * (kLookPause + 1);

int32_t ScrollTolerance();
int32_t LargestScroll();

// One drag of dragStep pixels to the left, pressing on the strip's top row.
// In quick pace the pauses after the move and the release end once the
// strip shows the whole move from `before`: a puzzle part way through
// drawing it (a busy one can pause half way) shows no one scroll yet.
// `spare` is scratch.
void DragTrayOneStep(const StripLook& before, StripLook& spare,
                     int32_t screenWidth) {
  const Answered moved = [&] {
    LookAtStrip(spare, screenWidth);
    const ScrollMeasurement scroll = MeasureScroll(
        before.columns, spare.columns, LargestScroll(), ScrollTolerance());
    return scroll.consistent && scroll.shift > 0;
  };
  MoveCursor(dragStep + trayProbeX, trayTopRow);
  PauseWithoutAnswer(kDragPause);
  PressButton();
  PauseWithoutAnswer(kDragPause);
  MoveCursor(trayProbeX, trayTopRow);
  PauseUntilAnswered(kDragPause, moved);
  ReleaseButton();
  PauseUntilAnswered(kDragPause, moved, kQuickMoveBound);
}

// The stitched tray while it grows: column c holds the tray content that
// stood at screen column c before the first drag. Slices are kept apart and
// joined once, so a long tray is not copied again at every drag.
struct StitchedTray {
  std::vector<ScreenFrame> slices;  // after the capture's columns, in order
  int32_t filled = 0;               // content columns known so far
  int64_t scrolled = 0;             // content column at screen column 0
};

// Appends the content columns from `filled` up to `screenEnd` screen columns
// of the look, as it stands `scrolled` columns along.
void AppendColumns(StitchedTray& tray, const ScreenFrame& look,
                   int32_t screenEnd) {
  const int32_t firstScreenColumn =
      static_cast<int32_t>(tray.filled - tray.scrolled);
  const int32_t width = screenEnd - firstScreenColumn;
  if (width <= 0) return;
  ScreenFrame& slice = tray.slices.emplace_back();
  SetFrameSize(slice, width, look.height);
  CopyFrame(slice, 0, 0, width, look.height, look, firstScreenColumn, 0);
  tray.filled += width;
}

// Column c of trayFrame is the tray content at screen column c before any
// drag: the capture's columns first, then every slice in order.
void JoinStitchedTray(const StitchedTray& tray, int32_t captureWidth) {
  const int32_t stripHeight = trayEndRow - trayTopRow;
  SetFrameHeight(trayFrame, stripHeight);
  SetFrameWidth(trayFrame, tray.filled);
  CopyFrame(trayFrame, 0, 0, captureWidth, stripHeight, screenFrame, 0,
            trayTopRow);
  int32_t x = captureWidth;
  for (const ScreenFrame& slice : tray.slices) {
    CopyFrame(trayFrame, x, 0, slice.width, slice.height, slice, 0, 0);
    x += slice.width;
  }
}

bool TrayTooWide(int64_t width, int32_t screenWidth) {
  return width > int64_t{kMaxTrayScreens} * screenWidth;
}

bool ScanOutOfTime(int64_t startCount) {
  const int64_t elapsed = desktop::ReadPerformanceCounter() - startCount;
  return elapsed >= kMaxTrayScanSeconds * desktop::ReadPerformanceFrequency();
}

// Columns of a look that may disagree with the last one under the true
// scroll (a blinking mark, say): a quarter of a pitch. A tray may also move
// that much more than the drag: one that eases into place can still creep
// a pixel or two after two looks agreed, and its next move shows that.
int32_t ScrollTolerance() { return RoundHalfUp(cellPitch / 4); }
int32_t LargestScroll() { return dragStep + ScrollTolerance(); }

struct DragResult {
  bool settled;
  int32_t movingDrags;  // drags that moved the tray
};

// Drags until a drag no longer moves the tray, stitching after each drag
// exactly the columns it brought on screen, by how far the tray really moved.
// The right-most columns join once the tray has stopped, so that the tray's
// very end is read.
DragResult DragTrayToEnd(StitchedTray& tray, int32_t screenWidth) {
  StripLook before;
  StripLook after;
  StripLook spare;
  DragResult result{false, 0};
  const int64_t startCount = desktop::ReadPerformanceCounter();
  if (!LookAtSettledStrip(before, spare, screenWidth)) return result;
  const int32_t keptEnd = screenWidth - kRightColumnsKept;
  while (true) {
    DragTrayOneStep(before, spare, screenWidth);
    if (!LookAtSettledStrip(after, spare, screenWidth)) return result;
    const ScrollMeasurement scroll = MeasureScroll(
        before.columns, after.columns, LargestScroll(), ScrollTolerance());
    if (!scroll.consistent) return result;
    if (scroll.shift == 0) break;
    ++result.movingDrags;
    trayScrollSteps.push_back(scroll.shift);
    tray.scrolled += scroll.shift;
    AppendColumns(tray, after.pixels, keptEnd);
    if (TrayTooWide(tray.filled, screenWidth) || ScanOutOfTime(startCount))
      return result;
    std::swap(before, after);
  }
  AppendColumns(tray, after.pixels, screenWidth);
  result.settled = true;
  return result;
}

void ScrollTrayBack(int64_t draggedDistance) {
  const int32_t w = ScreenWidth();
  const int32_t drags =
      ScrollBackDragCount(trayFrame.width, w, draggedDistance);
  for (int32_t i = 0; i < drags; ++i) {
    MoveCursor(trayProbeX, trayTopRow);
    WaitTicks(kScrollBackPause);
    PressButton();
    WaitTicks(kScrollBackPause);
    MoveCursor(w - kScrollBackMargin, trayTopRow);
    WaitTicks(kScrollBackPause);
    ReleaseButton();
    WaitTicks(kScrollBackPause);
  }
}

}  // namespace

// Sets the strip's rows and the scanning sizes from the board just read;
// false when there is no strip ending in white on this screen.
bool LocateTrayStrip(int32_t screenWidth, TrayGeometry& geometry) {
  if (!TrayGeometryFits(cellPitch, centreMaxY, screenWidth, screenFrame.height))
    return false;
  geometry = TrayGeometryFor(cellPitch, centreMaxY, screenWidth);
  const int32_t endRow = FindTrayEndRow(screenFrame, geometry.trayTopRow);
  if (endRow < 0) return false;
  trayTopRow = geometry.trayTopRow;
  trayEndRow = endRow;
  dragStep = geometry.dragStep;
  sliceX = geometry.sliceX;
  return true;
}

namespace {

bool IsTrayBackground(const ScreenFrame& frame, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return false;
  return IsLightPixel(PixelAt(frame, x, y));
}

// Before the first press, from the capture alone: the scrolling drags press
// and release on tray background, and the strip shows at least one piece.
// Anything else is not a puzzle, and is not touched.
ReadOutcome LookBeforePressing(int32_t screenWidth) {
  if (!IsTrayBackground(screenFrame, dragStep + trayProbeX, trayTopRow) ||
      !IsTrayBackground(screenFrame, trayProbeX, trayTopRow))
    return ReadOutcome::NoTray;
  ScreenFrame strip;
  SetFrameSize(strip, screenWidth, trayEndRow - trayTopRow);
  CopyFrame(strip, 0, 0, screenWidth, strip.height, screenFrame, 0, trayTopRow);
  if (!StripShowsAPiece(strip, boardMeanArea, cellPitch))
    return ReadOutcome::NoPieces;
  return ReadOutcome::Read;
}

}  // namespace

TrayGeometry TrayGeometryFor(long double pitch, int32_t lowestCentreY,
                             int32_t screenWidth) {
  TrayGeometry geometry;
  geometry.trayTopRow = RoundHalfUp(lowestCentreY + pitch * trayGapFactor);
  geometry.dragStep = 5 * RoundHalfUp(pitch);
  geometry.trayWidth = screenWidth - 30;
  geometry.sliceX = screenWidth - geometry.dragStep - 31;
  return geometry;
}

bool TrayGeometryFits(long double pitch, int32_t lowestCentreY,
                      int32_t screenWidth, int32_t screenHeight) {
  // A drag step wider than the screen (or no pitch at all, from a single
  // cell) cannot scroll it; this also keeps the roundings in range.
  if (!(pitch > 0) || pitch * 5 > screenWidth) return false;
  const TrayGeometry g = TrayGeometryFor(pitch, lowestCentreY, screenWidth);
  // The strip needs its top row and a row below it for the white band.
  return g.trayTopRow >= 0 && g.trayTopRow + 1 < screenHeight &&
         trayProbeX + g.dragStep < screenWidth && g.sliceX >= 0;
}

int32_t FindTrayEndRow(const ScreenFrame& frame, int32_t topRow) {
  if (frame.width <= trayProbeX) return -1;
  for (int32_t y = std::max(topRow + 1, 0); y < frame.height - 1; ++y) {
    const uint8_t* p = PixelAt(frame, trayProbeX, y);
    if (p[0] == 255 && p[1] == 255 && p[2] == 255) return y;
  }
  return -1;
}

int32_t ScrollBackDragCount(int32_t trayWidth, int32_t screenWidth,
                            int64_t draggedDistance) {
  const int32_t screens =
      RoundHalfUp(static_cast<long double>(trayWidth) / screenWidth);
  // Each drag back moves screenWidth - 60 pixels, which for very long trays
  // falls short of one screen per drag.
  const int64_t perDrag = screenWidth - 60;
  const int64_t covering =
      perDrag > 0 ? (draggedDistance + perDrag - 1) / perDrag : 0;
  return static_cast<int32_t>(std::max<int64_t>(screens + 1, covering));
}

ReadOutcome ScanTray() {
  trayScrollSteps.clear();
  const int32_t w = ScreenWidth();
  TrayGeometry geometry;
  if (!LocateTrayStrip(w, geometry)) return ReadOutcome::NoTray;
  const ReadOutcome look = LookBeforePressing(w);
  if (look != ReadOutcome::Read) return look;
  StitchedTray tray;
  tray.filled = geometry.trayWidth;
  MoveCursor(trayProbeX, trayTopRow);
  const DragResult drag = DragTrayToEnd(tray, w);
  JoinStitchedTray(tray, geometry.trayWidth);
  // Each drag moved the tray at most LargestScroll, so this is enough to get
  // back whatever the measured steps added up to; the tray stops at its
  // start.
  ScrollTrayBack(int64_t{drag.movingDrags + 1} * LargestScroll());
  return drag.settled ? ReadOutcome::Read : ReadOutcome::TrayDoesNotSettle;
}

ReadOutcome ReadTray() {
  boardMeanArea = ReadBoard();
  if (!(boardMeanArea > 0)) return ReadOutcome::NoBoard;
  if (LatticeTooLarge()) return ReadOutcome::BoardTooLarge;
  const ReadOutcome scan = ScanTray();
  if (scan != ReadOutcome::Read) return scan;
  return ExtractPieces(boardMeanArea, trayTopRow);
}
