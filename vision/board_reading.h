// Reading the puzzle's board: a lattice of pure white square cells on the
// whole screen, turned into one row mask per lattice row.
#pragma once

#include <cstdint>
#include <vector>

#include "pacing/screen_anchors.h"  // boardRightX, boardTopY: set here
#include "vision/frame.h"
#include "vision/reading_outcome.h"

// Captures the whole screen into screenFrame, blackens its outer ring and
// scans it for white cells. Above 0 (the mean cell area): `board` and the
// anchors now describe the board on screen. Otherwise no board was found and
// only screenFrame and the lattice-scan results changed; squares none of which
// lies near their mean area count as no board (0), as they give no lattice. A
// board too large for row masks (see LatticeTooLarge) also leaves `board` and
// the anchors as they were, though the result is above 0.
long double ReadBoard();
// The two halves of ReadBoard: the capture, and the reading of screenFrame as
// it is, which also serves a saved screenshot loaded into it.
void CaptureScreen();
long double ReadCapturedBoard();
// ReadBoard's result for the run: NoBoard, BoardTooLarge, or Read when the
// board was set.
ReadOutcome BoardOutcome(long double meanArea);

// The last lattice scan found more columns or rows than a shape can hold.
bool LatticeTooLarge();

// Makes the top and bottom rows and the left and right columns black.
void BlackenOuterRing(ScreenFrame& frame);

// Row mask of one latticeGrid row: bit (cols - 1 - k) is set where entry k
// equals `marked` (0 marks the board's missing cells, 1 a piece's cells).
int32_t LatticeRowMask(const std::vector<uint8_t>& row, uint8_t marked);
