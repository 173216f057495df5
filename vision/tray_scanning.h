// Tray scanning: the tray strip below the board is dragged to the left one
// step at a time, and the columns each drag brought on screen are stitched
// onto trayFrame by how far the tray really moved, until it stops moving;
// then it is dragged back to its start.
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"
#include "vision/reading_outcome.h"

// Board pitches from the lowest row of cell centres down to the strip.
constexpr long double trayGapFactor = 0.74L;
// Screen column of the white search and of the cursor.
constexpr int32_t trayProbeX = 10;
// The strip's right-most columns, held back from the stitching until the
// tray has stopped.
constexpr int32_t kHeldBackColumns = 30;
// Each drag back ends this far from the screen's right edge; it moves the
// tray kScrollBackMargin + trayProbeX pixels less than the screen's width.
constexpr int32_t kScrollBackMargin = 50;
// A tray still moving once stitched wider than this many screens never settles.
constexpr int32_t kMaxTrayScreens = 64;
// Nor does one still moving after this many seconds of dragging (a 4K screen
// with a small pitch would take minutes to reach the width bound).
constexpr int64_t kMaxTrayScanSeconds = 60;

extern long double boardMeanArea;  // ReadBoard's result in this run
extern int32_t trayTopRow;         // first screen row of the tray strip
extern int32_t trayEndRow;         // first row below the strip
extern int32_t dragStep;           // pixels per scrolling drag
// How far each scrolling drag of this run moved the tray, in pixels, in
// order; the drag that found the tray at rest is not listed.
extern std::vector<int32_t> trayScrollSteps;

// Positions and sizes that follow from the board's pitch and lowest row of
// cell centres on a screen `screenWidth` pixels wide.
struct TrayGeometry {
  int32_t trayTopRow;
  int32_t dragStep;
  int32_t trayWidth;  // the capture's columns that start the stitched tray
};
TrayGeometry TrayGeometryFor(long double pitch, int32_t lowestCentreY,
                             int32_t screenWidth);
// False when the strip's top row has no row below it on the screen, or a
// scrolling drag (pressed dragStep right of where it is released) does not
// fit on the screen. Checked before TrayGeometryFor, whose roundings need
// values of a screen's size.
bool TrayGeometryFits(long double pitch, int32_t lowestCentreY,
                      int32_t screenWidth, int32_t screenHeight);

// Sets the strip's rows and the scanning sizes from the board just read in
// screenFrame; false when there is no strip ending in white on this screen.
bool LocateTrayStrip();

// First row below topRow whose pixel in column trayProbeX is pure white,
// searched no further than the row above the frame's last; -1 when none.
int32_t FindTrayEndRow(const ScreenFrame& frame, int32_t topRow);

// Left-to-right drags of screenWidth - kScrollBackMargin - trayProbeX pixels
// that bring the tray back to
// its start: one more than the stitched width in screens, and never fewer
// than cover the distance it was dragged.
int32_t ScrollBackDragCount(int32_t trayWidth, int32_t screenWidth,
                            int64_t draggedDistance);

// The tray half, after ReadBoard found a board that fits the masks: finds the
// strip below it and, before any input is sent, checks from the capture that
// it is a tray (NoTray when there is no strip, or its drag points are not
// light tray background; NoPieces when it shows no piece). Then it drags
// and stitches the tray into trayFrame up to the screen's last column once it
// stopped, and scrolls it back to its start. Read once the tray settled;
// TrayDoesNotSettle when it was still moving at kMaxTrayScreens or after
// kMaxTrayScanSeconds, kept changing, or moved in a way no drag explains
// (further than the drag, or to the right): such a tray is not stitched
// blindly. Input goes through the run's guard: a stop throws RunStopped and
// leaves the tray where it is.
ReadOutcome ScanTray();
