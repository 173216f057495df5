#include "vision/tray_scanning.h"

#include <algorithm>

#include "actuation/pacing.h"
#include "actuation/rounding.h"
#include "platform/desktop.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"

long double boardMeanArea = 0;
int32_t trayTopRow = 0;
int32_t trayEndRow = 0;
int32_t probeSide = 0;
int32_t dragStep = 0;
int32_t sliceX = 0;
std::vector<int32_t> trayScrollSteps;

namespace {

constexpr int32_t kDragPause = 30;       // ticks around each scrolling step
constexpr int32_t kScrollBackPause = 1;  // ticks around each drag back
// The drag back ends this far from the screen's right edge.
constexpr int32_t kScrollBackMargin = 50;

int32_t ScreenWidth() { return desktop::GetScreenSize().width; }

void SizeProbes() {
  SetFrameWidth(probeFrameA, probeSide);
  SetFrameHeight(probeFrameA, probeFrameA.width);
  SetFrameWidth(probeFrameB, probeFrameA.width);
  SetFrameHeight(probeFrameB, probeFrameA.width);
}

// Column c of trayFrame is the tray content at screen column c before any
// drag; the capture gives the first screen width less 30 columns.
void StartStitchedTray(int32_t trayWidth) {
  const int32_t stripHeight = trayEndRow - trayTopRow;
  SetFrameHeight(trayFrame, stripHeight);
  SetFrameWidth(trayFrame, trayWidth);
  CopyFrame(trayFrame, 0, 0, trayWidth, stripHeight, screenFrame, 0,
            trayTopRow);
}

// One drag of dragStep pixels to the left, pressing on the strip's top row.
void DragTrayOneStep() {
  desktop::SetCursor(dragStep + trayProbeX, trayTopRow);
  WaitTicks(kDragPause);
  desktop::PressLeft();
  WaitTicks(kDragPause);
  desktop::SetCursor(trayProbeX, trayTopRow);
  WaitTicks(kDragPause);
  desktop::ReleaseLeft();
  WaitTicks(kDragPause);
}

// The newly shown slice continues the stitched tray; its first column
// replaces the white last column of the previous width.
void AppendTraySlice() {
  SetFrameWidth(trayFrame, trayFrame.width + dragStep);
  CopyFromScreen(trayFrame, trayFrame.width - dragStep - 1, 0, dragStep,
                 trayFrame.height, sliceX, trayTopRow);
}

bool TrayTooWide(int32_t width, int32_t screenWidth) {
  return int64_t{width} > int64_t{kMaxTrayScreens} * screenWidth;
}

struct DragResult {
  bool settled;
  int32_t widenings;
};

// Drags until the probe square shows the same picture before and after a
// drag; odd passes grab into probeFrameB, even ones into probeFrameA.
DragResult DragTrayToEnd(int32_t screenWidth) {
  DragResult result{false, 0};
  for (int32_t pass = 1;; ++pass) {
    DragTrayOneStep();
    GrabScreenRegion(pass % 2 == 1 ? probeFrameB : probeFrameA, trayProbeX,
                     trayTopRow);
    if (FramesMatch()) {
      result.settled = true;
      return result;
    }
    AppendTraySlice();
    trayScrollSteps.push_back(dragStep);
    ++result.widenings;
    if (TrayTooWide(trayFrame.width, screenWidth)) return result;
  }
}

void ScrollTrayBack(int64_t draggedDistance) {
  const int32_t w = ScreenWidth();
  const int32_t drags =
      ScrollBackDragCount(trayFrame.width, w, draggedDistance);
  for (int32_t i = 0; i < drags; ++i) {
    desktop::SetCursor(trayProbeX, trayTopRow);
    WaitTicks(kScrollBackPause);
    desktop::PressLeft();
    WaitTicks(kScrollBackPause);
    desktop::SetCursor(w - kScrollBackMargin, trayTopRow);
    WaitTicks(kScrollBackPause);
    desktop::ReleaseLeft();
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
  probeSide = geometry.probeSide;
  dragStep = geometry.dragStep;
  sliceX = geometry.sliceX;
  return true;
}

TrayGeometry TrayGeometryFor(long double pitch, int32_t lowestCentreY,
                             int32_t screenWidth) {
  TrayGeometry geometry;
  geometry.trayTopRow = RoundHalfUp(lowestCentreY + pitch * trayGapFactor);
  geometry.probeSide = RoundHalfUp(pitch * 3);
  geometry.dragStep = 5 * RoundHalfUp(pitch);
  geometry.trayWidth = screenWidth - 30;
  geometry.sliceX = screenWidth - geometry.dragStep - 31;
  return geometry;
}

bool TrayGeometryFits(long double pitch, int32_t lowestCentreY,
                      int32_t screenWidth, int32_t screenHeight) {
  // A pitch over a third of the screen (or none at all, from a single cell)
  // cannot give a probe square on it; this also keeps the roundings in range.
  if (!(pitch > 0) || pitch * 3 > screenWidth || pitch * 3 > screenHeight)
    return false;
  const TrayGeometry g = TrayGeometryFor(pitch, lowestCentreY, screenWidth);
  return g.trayTopRow >= 0 && g.trayTopRow + g.probeSide <= screenHeight &&
         trayProbeX + g.probeSide <= screenWidth && g.sliceX >= 0;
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
  const int32_t w = ScreenWidth();
  TrayGeometry geometry;
  if (!LocateTrayStrip(w, geometry)) return ReadOutcome::NoTray;
  SizeProbes();
  trayScrollSteps.clear();
  StartStitchedTray(geometry.trayWidth);
  GrabScreenRegion(probeFrameA, trayProbeX, trayTopRow);
  desktop::SetCursor(trayProbeX, trayTopRow);
  const DragResult drag = DragTrayToEnd(w);
  ScrollTrayBack(int64_t{drag.widenings} * dragStep);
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
