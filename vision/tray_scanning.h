// Tray scanning: the tray strip below the board is found with its own left
// and right edges, brought to its start (dragged right until it no longer
// moves), then dragged to the left one step at a time, and the columns each
// drag brought into the strip are stitched onto trayFrame by how far the
// tray really moved, until it stops moving; then it is dragged back to its
// start. Coordinates are those of screenFrame (the desktop's top-left pixel
// is (0, 0)).
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"
#include "vision/reading_outcome.h"

// Board pitches from the lowest row of cell centres down to the strip.
constexpr long double trayGapFactor = 0.74L;
// Columns from the strip's left edge to the white search and to where each
// scrolling drag is released (and each drag back pressed).
constexpr int32_t trayProbeX = 10;
// The strip's right-most columns, held back from the stitching until the
// tray has stopped.
constexpr int32_t kHeldBackColumns = 30;
// Each drag back ends this far from the strip's right edge; it moves the
// tray kScrollBackMargin + trayProbeX pixels less than the strip's width.
constexpr int32_t kScrollBackMargin = 50;
// A tray still moving once stitched wider than this many strips never
// settles, and one dragged right this far has no start.
constexpr int32_t kMaxTrayScreens = 64;
// Nor does one still moving after this many seconds of dragging (a 4K screen
// with a small pitch would take minutes to reach the width bound).
constexpr int64_t kMaxTrayScanSeconds = 60;

extern long double boardMeanArea;  // the board's mean cell area in this run
extern int32_t trayTopRow;         // first row of the tray strip
extern int32_t trayEndRow;         // first row below the strip
extern int32_t stripLeftColumn;    // the strip's first column
extern int32_t stripRightColumn;   // the first column right of the strip
extern int32_t dragStep;           // pixels per scrolling drag
// How far each scrolling drag of this run moved the tray, in pixels, in
// order; the drag that found the tray at rest is not listed.
extern std::vector<int32_t> trayScrollSteps;
// Likewise for the drags to the right that brought the tray to its start.
extern std::vector<int32_t> trayScrollBackSteps;

// The strip's top row and the drag step that follow from the board's pitch
// and lowest row of cell centres.
struct TrayGeometry {
  int32_t trayTopRow;
  int32_t dragStep;
};
TrayGeometry TrayGeometryFor(long double pitch, int32_t lowestCentreY);
// False when the strip's top row has no row below it on a screen of this
// size, or the drag step is wider than the screen. Checked before
// TrayGeometryFor, whose roundings need values of a screen's size.
bool TrayGeometryFits(long double pitch, int32_t lowestCentreY,
                      int32_t screenWidth, int32_t screenHeight);

// Columns [left, right) of one row.
struct ColumnSpan {
  int32_t left;
  int32_t right;
  int32_t Width() const { return right - left; }
};
// The run of light tray background along `row` through column `through`:
// the strip's extent, bounded by whatever is not tray (a window frame, the
// desktop). Empty when that pixel is not light.
ColumnSpan FindStripColumns(const ScreenFrame& frame, int32_t row,
                            int32_t through);
// A strip this wide holds a scrolling drag (pressed at trayProbeX + step,
// released at trayProbeX) and a drag back of at least a step.
bool StripHoldsADrag(int32_t stripWidth, int32_t step);

// Sets the strip's rows and columns and the drag step from the board just
// read in screenFrame. NoTray when there is no light strip under the board
// ending in white; TrayTooNarrow when it cannot hold a drag.
ReadOutcome LocateTrayStrip();

// First row below topRow whose pixel in `column` is pure white, searched no
// further than the row above the frame's last; -1 when none.
int32_t FindTrayEndRow(const ScreenFrame& frame, int32_t topRow,
                       int32_t column);

// The strip as the screen shows it now, sized to it: one look, or looked at
// until two looks agree (false when it kept changing).
void LookAtTrayStripOnce(ScreenFrame& look);
bool LookAtTrayStrip(ScreenFrame& look);

// One scrolling drag of the strip found by the last scan, made and measured
// as the scan makes them: towards the tray's end (to the left) or its
// start. How far the tray moved, 0 when it was at that end already; -1 when
// the strip kept changing or moved in a way no drag explains.
int32_t ScrollTrayStep(bool towardsEnd);

// Left-to-right drags of stripWidth - kScrollBackMargin - trayProbeX pixels
// that bring the tray back to its start: one more than the stitched width in
// strips, and never fewer than cover the distance it was dragged.
int32_t ScrollBackDragCount(int32_t trayWidth, int32_t stripWidth,
                            int64_t draggedDistance);

// The tray half, after the board was read: finds the strip below it and,
// before any input is sent, checks from the capture that it is a tray
// (NoTray, TrayTooNarrow; NoPieces when it shows no piece). Then it brings
// the tray to its start, drags and stitches it into trayFrame (column 0 is
// the strip's left column) up to the strip's last column once it stopped,
// and scrolls it back to its start. Rows that moved otherwise than the tray
// (a scroll bar) are left out of trayFrame as light background. Read once
// the tray settled; TrayNotAtStart when dragging it right never stopped
// moving it within the bounds below (nothing is stitched then);
// TrayDoesNotSettle when it was still moving at kMaxTrayScreens or after
// kMaxTrayScanSeconds, kept changing, or moved in a way no drag explains
// (further than the drag, or against it): such a tray is not stitched
// blindly. Dragged back to its start, the tray is checked by sight (and
// dragged right, measured, if it did not follow): TrayNotBack when it is
// still elsewhere. Input goes through the run's guard: a stop throws RunStopped
// and leaves the tray where it is.
ReadOutcome ScanTray();
