#include "vision/tray_scanning.h"

#include <algorithm>
#include <cstring>

#include "pacing/guarded_input.h"
#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "pacing/rounding.h"
#include "platform/desktop.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"
#include "vision/scroll_measurement.h"

long double boardMeanArea = 0;
int32_t trayTopRow = 0;
int32_t trayEndRow = 0;
int32_t stripLeftColumn = 0;
int32_t stripRightColumn = 0;
int32_t dragStep = 0;
std::vector<int32_t> trayScrollSteps;
std::vector<int32_t> trayScrollBackSteps;

namespace {

constexpr int32_t kDragPause = 30;       // ticks around each scrolling step
constexpr int32_t kScrollBackPause = 1;  // ticks around each drag back
// Some trays ease into place after the release: the strip is looked at
// again this many ticks later until two looks agree, at most kMaxLooks times.
constexpr int32_t kLookPause = 5;
constexpr int32_t kMaxLooks = 25;

int32_t StripWidth() { return stripRightColumn - stripLeftColumn; }

// The strip as the screen shows it now.
void LookAtStrip(ScreenFrame& look) {
  SetFrameSize(look, StripWidth(), trayEndRow - trayTopRow);
  CopyFromScreen(look, 0, 0, look.width, look.height, stripLeftColumn,
                 trayTopRow);
}

bool SamePicture(const ScreenFrame& a, const ScreenFrame& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int32_t y = 0; y < a.height; ++y)
    if (std::memcmp(PixelAt(a, 0, y), PixelAt(b, 0, y),
                    3 * static_cast<size_t>(a.width)) != 0)
      return false;
  return true;
}

// Looks until two looks in a row agree; false when the strip kept changing.
// Exactly: a tray easing into place may move a pixel between looks, which
// changes only the few columns at its pieces' edges.
bool LookAtSettledStrip(ScreenFrame& look, ScreenFrame& spare) {
  LookAtStrip(look);
  for (int32_t i = 1; i < kMaxLooks; ++i) {
    WaitTicks(kLookPause);
    LookAtStrip(spare);
    if (SamePicture(spare, look)) return true;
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

// How far the tray moved from `before` to `after`: to the left, or
// (scrolling back) to the right.
ScrollMeasurement MeasureBetween(const ScreenFrame& before,
                                 const ScreenFrame& after, bool leftwards) {
  return leftwards
             ? MeasureScroll(before, after, LargestScroll(), ScrollTolerance())
             : MeasureScroll(after, before, LargestScroll(), ScrollTolerance());
}

// The pictures and what the drags taught about the strip's rows.
struct Scan {
  ScreenFrame start;  // the strip once the tray was at its start
  ScreenFrame before;
  ScreenFrame after;
  ScreenFrame spare;
  std::vector<uint8_t> movedOtherwise;  // per strip row: a decoration
  int64_t moveSentAt = 0;  // performance counter at the last drag's move
};

// One drag along the strip's top row (tray background), pressed `from`
// columns right of the strip's left edge and released at `to`, `pause`
// periods around each step. In quick pace the pauses after the move and the
// release end once `moved` holds (the second no later than `quickBound`).
// Sets moveSentAt to the performance counter at the move.
void DragAlongTopRow(int32_t from, int32_t to, int32_t pause,
                     const Answered& moved, int64_t& moveSentAt,
                     int32_t quickBound = -1) {
  MoveCursor(stripLeftColumn + from, trayTopRow);
  PauseWithoutAnswer(pause);
  PressButton();
  PauseWithoutAnswer(pause);
  moveSentAt = desktop::ReadPerformanceCounter();
  MoveCursor(stripLeftColumn + to, trayTopRow);
  PauseUntilAnswered(pause, moved);
  ReleaseButton();
  PauseUntilAnswered(pause, moved, quickBound);
}

// A scrolling drag from scan.before whose pauses, in quick pace, end once
// the strip shows the whole move, every row of it; how long that took the
// puzzle is noted (pacing/pace.h).
void DragTray(int32_t from, int32_t to, Scan& scan) {
  const bool leftwards = to < from;
  bool lagNoted = false;
  const Answered moved = [&] {
    LookAtStrip(scan.spare);
    const ScrollMeasurement move =
        MeasureBetween(scan.before, scan.spare, leftwards);
    const bool answered =
        move.consistent && move.shift > 0 &&
        (leftwards ? UnchangedRowsFitShift(scan.before, scan.spare, move.shift,
                                           ScrollTolerance())
                   : UnchangedRowsFitShift(scan.spare, scan.before, move.shift,
                                           ScrollTolerance()));
    if (answered && !lagNoted) {
      NotePuzzleLag(desktop::ReadPerformanceCounter() - scan.moveSentAt);
      lagNoted = true;
    }
    return answered;
  };
  DragAlongTopRow(from, to, kDragPause, moved, scan.moveSentAt,
                  kQuickMoveBound);
}

// The stitched tray while it grows: column c holds the tray content that
// stood at strip column c once the tray was at its start. Slices are kept
// apart and joined once, so a long tray is not copied again at every drag.
struct StitchedTray {
  std::vector<ScreenFrame> slices;  // in order, from the strip's column 0
  int32_t filled = 0;               // content columns known so far
  int64_t scrolled = 0;             // content column at strip column 0
};

// Appends the content columns from `filled` up to `stripEnd` strip columns
// of the look, as it stands `scrolled` columns along.
void AppendColumns(StitchedTray& tray, const ScreenFrame& look,
                   int32_t stripEnd) {
  const int32_t firstColumn = static_cast<int32_t>(tray.filled - tray.scrolled);
  const int32_t width = stripEnd - firstColumn;
  if (width <= 0) return;
  ScreenFrame& slice = tray.slices.emplace_back();
  SetFrameSize(slice, width, look.height);
  CopyFrame(slice, 0, 0, width, look.height, look, firstColumn, 0);
  tray.filled += width;
}

// Every slice in order into trayFrame; rows that moved otherwise than the
// tray show light tray background, which the reading leaves out.
void JoinStitchedTray(const StitchedTray& tray, const Scan& scan) {
  const int32_t stripHeight = trayEndRow - trayTopRow;
  SetFrameSize(trayFrame, 0, 0);
  SetFrameSize(trayFrame, tray.filled, stripHeight);  // white
  int32_t x = 0;
  for (const ScreenFrame& slice : tray.slices) {
    CopyFrame(trayFrame, x, 0, slice.width, slice.height, slice, 0, 0);
    x += slice.width;
  }
  for (int32_t y = 0; y < stripHeight; ++y)
    if (scan.movedOtherwise[static_cast<size_t>(y)] != 0)
      std::memset(PixelAt(trayFrame, 0, y), 255,
                  3 * static_cast<size_t>(trayFrame.width));
}

bool TrayTooWide(int64_t width) {
  return width > int64_t{kMaxTrayScreens} * StripWidth();
}

bool OutOfTime(int64_t startCount) {
  const int64_t elapsed = desktop::ReadPerformanceCounter() - startCount;
  return elapsed >= kMaxTrayScanSeconds * desktop::ReadPerformanceFrequency();
}

// Columns of a look that may disagree with the last one under the true
// scroll (a blinking mark, say): a quarter of a pitch. A tray may also move
// that much more than the drag: one that eases into place can still creep
// a pixel or two after two looks agreed, and its next move shows that.
int32_t ScrollTolerance() { return RoundHalfUp(cellPitch / 4); }
int32_t LargestScroll() { return dragStep + ScrollTolerance(); }

// How far the tray moved from scan.before to scan.after: to the left, or
// (scrolling back) to the right. Rows that moved otherwise are remembered.
ScrollMeasurement MeasureMove(Scan& scan, bool leftwards) {
  const ScrollMeasurement move =
      MeasureBetween(scan.before, scan.after, leftwards);
  if (move.consistent)
    for (const int32_t row : move.rowsMovedOtherwise)
      scan.movedOtherwise[static_cast<size_t>(row)] = 1;
  return move;
}

// A puzzle slower than a drag's pauses (a busy one, say) shows the drag's
// move only later: until this long after the release, the strip is watched
// every kLookPause ticks before a tray that seems not to have moved counts
// as stopped.
constexpr int32_t kLateMoveTicks = 500;  // 1 s

bool StripMovesLate(Scan& scan, bool leftwards) {
  const int32_t waited = runPace == Pace::Quick ? kQuickMoveBound : kDragPause;
  return WatchForLateAnswer(kLateMoveTicks - waited, kLookPause, [&] {
    LookAtStrip(scan.spare);
    const ScrollMeasurement move =
        MeasureBetween(scan.before, scan.spare, leftwards);
    if (!move.consistent || move.shift == 0) return false;
    NotePuzzleLag(desktop::ReadPerformanceCounter() - scan.moveSentAt);
    return true;
  });
}

// A desktop that sends its pictures only when something changed may show a
// redraw half done, and two looks at it agree until the rest comes: a move
// whose rows disagree is looked at again, for as long as a late move is
// watched for.
ScrollMeasurement MeasureOnceDrawn(Scan& scan, bool leftwards) {
  ScrollMeasurement move = MeasureMove(scan, leftwards);
  if (move.consistent) return move;
  WatchForLateAnswer(kLateMoveTicks, kLookPause, [&] {
    if (!LookAtSettledStrip(scan.after, scan.spare)) return false;
    move = MeasureMove(scan, leftwards);
    return move.consistent;
  });
  return move;
}

// How far the drag just made moved the tray, from scan.before to the settled
// strip in scan.after; inconsistent when the strip does not settle.
ScrollMeasurement MeasureDrag(Scan& scan, bool leftwards) {
  if (!LookAtSettledStrip(scan.after, scan.spare)) return {false, 0, {}};
  const ScrollMeasurement move = MeasureOnceDrawn(scan, leftwards);
  if (!move.consistent || move.shift != 0 || !StripMovesLate(scan, leftwards))
    return move;
  if (!LookAtSettledStrip(scan.after, scan.spare)) return {false, 0, {}};
  return MeasureOnceDrawn(scan, leftwards);
}

// Drags right until a drag no longer moves the tray; scan.before then shows
// the strip at its start.
ReadOutcome BringTrayToStart(Scan& scan) {
  const int64_t startCount = desktop::ReadPerformanceCounter();
  int64_t scrolledBack = 0;
  if (!LookAtSettledStrip(scan.before, scan.spare))
    return ReadOutcome::TrayDoesNotSettle;
  while (true) {
    DragTray(trayProbeX, trayProbeX + dragStep, scan);
    const ScrollMeasurement move = MeasureDrag(scan, false);
    if (!move.consistent) return ReadOutcome::TrayDoesNotSettle;
    std::swap(scan.before, scan.after);
    if (move.shift == 0) return ReadOutcome::Read;
    trayScrollBackSteps.push_back(move.shift);
    scrolledBack += move.shift;
    if (TrayTooWide(scrolledBack) || OutOfTime(startCount))
      return ReadOutcome::TrayNotAtStart;
  }
}

struct DragResult {
  bool settled;
  int32_t movingDrags;  // drags that moved the tray
};

// From the start shown in scan.before, drags until a drag no longer moves
// the tray, stitching after each drag exactly the columns it brought into
// the strip, by how far the tray really moved. The right-most columns join
// once the tray has stopped, so that the tray's very end is read.
DragResult DragTrayToEnd(StitchedTray& tray, Scan& scan) {
  DragResult result{false, 0};
  const int64_t startCount = desktop::ReadPerformanceCounter();
  const int32_t keptEnd = StripWidth() - kHeldBackColumns;
  AppendColumns(tray, scan.before, keptEnd);
  while (true) {
    DragTray(dragStep + trayProbeX, trayProbeX, scan);
    const ScrollMeasurement scroll = MeasureDrag(scan, true);
    if (!scroll.consistent) return result;
    if (scroll.shift == 0) break;
    ++result.movingDrags;
    trayScrollSteps.push_back(scroll.shift);
    tray.scrolled += scroll.shift;
    AppendColumns(tray, scan.after, keptEnd);
    if (TrayTooWide(tray.filled) || OutOfTime(startCount)) return result;
    std::swap(scan.before, scan.after);
  }
  AppendColumns(tray, scan.after, StripWidth());
  result.settled = true;
  return result;
}

// Long quick drags to the right, each nearly a strip wide, unmeasured.
void ScrollTrayBack(int64_t draggedDistance) {
  const int32_t drags =
      ScrollBackDragCount(trayFrame.width, StripWidth(), draggedDistance);
  const Answered unseen = [] { return false; };
  int64_t moveSentAt = 0;
  for (int32_t i = 0; i < drags; ++i)
    DragAlongTopRow(trayProbeX, StripWidth() - kScrollBackMargin,
                    kScrollBackPause, unseen, moveSentAt);
}

// The strip in scan.after shows the tray as it stood at its start.
bool BackAtStart(Scan& scan) {
  if (!LookAtSettledStrip(scan.after, scan.spare)) return false;
  const ScrollMeasurement move =
      MeasureScroll(scan.start, scan.after, LargestScroll(), ScrollTolerance());
  return move.consistent && move.shift == 0;
}

// A puzzle slower than the quick drags back shows them later: watched for
// as long as a scrolling drag that seems not to have moved the tray.
bool ComesBackLate(Scan& scan) {
  return BackAtStart(scan) ||
         WatchForLateAnswer(kLateMoveTicks, kLookPause,
                            [&] { return BackAtStart(scan); });
}

// Brings the tray back to its start after the scan and checks it by sight:
// a tray that did not follow the long drags is dragged right, measured as
// the scan does, until it stops; TrayNotBack when it is still elsewhere.
ReadOutcome ReturnTrayToStart(Scan& scan, int64_t draggedDistance) {
  ScrollTrayBack(draggedDistance);
  if (ComesBackLate(scan)) return ReadOutcome::Read;
  std::swap(scan.before, scan.after);
  if (BringTrayToStart(scan) == ReadOutcome::Read && BackAtStart(scan))
    return ReadOutcome::Read;
  return ReadOutcome::TrayNotBack;
}

// The board's reading blackened the capture's outer ring: a strip that
// reaches the ring reaches the screen's edge.
ColumnSpan ThroughTheRing(ColumnSpan strip, int32_t frameWidth) {
  if (strip.left == 1) strip.left = 0;
  if (strip.right == frameWidth - 1) strip.right = frameWidth;
  return strip;
}

// Before the first press, from the capture alone: the strip shows at least
// one piece. Anything else is not a puzzle, and is not touched.
ReadOutcome LookBeforePressing() {
  ScreenFrame strip;
  SetFrameSize(strip, StripWidth(), trayEndRow - trayTopRow);
  CopyFrame(strip, 0, 0, strip.width, strip.height, screenFrame,
            stripLeftColumn, trayTopRow);
  if (!StripShowsAPiece(strip, boardMeanArea, cellPitch))
    return ReadOutcome::NoPieces;
  return ReadOutcome::Read;
}

}  // namespace

TrayGeometry TrayGeometryFor(long double pitch, int32_t lowestCentreY) {
  TrayGeometry geometry;
  geometry.trayTopRow = RoundHalfUp(lowestCentreY + pitch * trayGapFactor);
  geometry.dragStep = 5 * RoundHalfUp(pitch);
  return geometry;
}

bool TrayGeometryFits(long double pitch, int32_t lowestCentreY,
                      int32_t screenWidth, int32_t screenHeight) {
  // A drag step wider than the screen (or no pitch at all, from a single
  // cell) cannot scroll it; this also keeps the roundings in range.
  if (!(pitch > 0) || pitch * 5 > screenWidth) return false;
  const TrayGeometry g = TrayGeometryFor(pitch, lowestCentreY);
  // The strip needs its top row and a row below it for the white band.
  return g.trayTopRow >= 0 && g.trayTopRow + 1 < screenHeight;
}

ColumnSpan FindStripColumns(const ScreenFrame& frame, int32_t row,
                            int32_t through) {
  if (row < 0 || row >= frame.height || through < 0 || through >= frame.width ||
      !IsLightPixel(PixelAt(frame, through, row)))
    return {through, through};
  ColumnSpan strip{through, through + 1};
  while (strip.left > 0 && IsLightPixel(PixelAt(frame, strip.left - 1, row)))
    --strip.left;
  while (strip.right < frame.width &&
         IsLightPixel(PixelAt(frame, strip.right, row)))
    ++strip.right;
  return strip;
}

bool StripHoldsADrag(int32_t stripWidth, int32_t step) {
  return stripWidth >= trayProbeX + step + kScrollBackMargin;
}

ReadOutcome LocateTrayStrip() {
  if (!TrayGeometryFits(cellPitch, centreMaxY, screenFrame.width,
                        screenFrame.height))
    return ReadOutcome::NoTray;
  const TrayGeometry geometry = TrayGeometryFor(cellPitch, centreMaxY);
  // Under the board's middle column.
  const auto middle =
      static_cast<int32_t>((int64_t{centreMinX} + centreMaxX) / 2);
  const ColumnSpan strip =
      ThroughTheRing(FindStripColumns(screenFrame, geometry.trayTopRow, middle),
                     screenFrame.width);
  if (strip.Width() <= 0) return ReadOutcome::NoTray;
  if (!StripHoldsADrag(strip.Width(), geometry.dragStep))
    return ReadOutcome::TrayTooNarrow;
  const int32_t endRow =
      FindTrayEndRow(screenFrame, geometry.trayTopRow, strip.left + trayProbeX);
  if (endRow < 0) return ReadOutcome::NoTray;
  trayTopRow = geometry.trayTopRow;
  trayEndRow = endRow;
  stripLeftColumn = strip.left;
  stripRightColumn = strip.right;
  dragStep = geometry.dragStep;
  return ReadOutcome::Read;
}

int32_t FindTrayEndRow(const ScreenFrame& frame, int32_t topRow,
                       int32_t column) {
  if (column < 0 || column >= frame.width) return -1;
  for (int32_t y = std::max(topRow + 1, 0); y < frame.height - 1; ++y) {
    const uint8_t* p = PixelAt(frame, column, y);
    if (p[0] == 255 && p[1] == 255 && p[2] == 255) return y;
  }
  return -1;
}

int32_t ScrollBackDragCount(int32_t trayWidth, int32_t stripWidth,
                            int64_t draggedDistance) {
  const int32_t strips =
      RoundHalfUp(static_cast<long double>(trayWidth) / stripWidth);
  // Each drag back falls short of the strip's width, which for very long
  // trays adds up to more than one drag.
  const int64_t perDrag = stripWidth - kScrollBackMargin - trayProbeX;
  const int64_t covering =
      perDrag > 0 ? (draggedDistance + perDrag - 1) / perDrag : 0;
  return static_cast<int32_t>(std::max<int64_t>(strips + 1, covering));
}

ReadOutcome ScanTray() {
  trayScrollSteps.clear();
  trayScrollBackSteps.clear();
  ForgetPuzzleLag();
  SetFrameSize(trayFrame, 0, 0);  // nothing stitched yet
  const ReadOutcome strip = LocateTrayStrip();
  if (strip != ReadOutcome::Read) return strip;
  const ReadOutcome look = LookBeforePressing();
  if (look != ReadOutcome::Read) return look;
  Scan scan;
  scan.movedOtherwise.assign(static_cast<size_t>(trayEndRow - trayTopRow), 0);
  MoveCursor(stripLeftColumn + trayProbeX, trayTopRow);
  const ReadOutcome start = BringTrayToStart(scan);
  if (start != ReadOutcome::Read) return start;
  AssignFrame(scan.start, scan.before);
  StitchedTray tray;
  const DragResult drag = DragTrayToEnd(tray, scan);
  JoinStitchedTray(tray, scan);
  // Each drag moved the tray at most LargestScroll, so this is enough to get
  // back whatever the measured steps added up to; the tray stops at its
  // start.
  const ReadOutcome back =
      ReturnTrayToStart(scan, int64_t{drag.movingDrags + 1} * LargestScroll());
  if (!drag.settled) return ReadOutcome::TrayDoesNotSettle;
  return back;
}

void LookAtTrayStripOnce(ScreenFrame& look) { LookAtStrip(look); }

bool LookAtTrayStrip(ScreenFrame& look) {
  ScreenFrame spare;
  return LookAtSettledStrip(look, spare);
}

int32_t ScrollTrayStep(bool towardsEnd) {
  Scan scan;
  scan.movedOtherwise.assign(static_cast<size_t>(trayEndRow - trayTopRow), 0);
  if (!LookAtSettledStrip(scan.before, scan.spare)) return -1;
  if (towardsEnd)
    DragTray(dragStep + trayProbeX, trayProbeX, scan);
  else
    DragTray(trayProbeX, trayProbeX + dragStep, scan);
  const ScrollMeasurement move = MeasureDrag(scan, towardsEnd);
  return move.consistent ? move.shift : -1;
}
