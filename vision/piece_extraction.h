// Piece extraction: the pieces of the stitched tray (see strip_pieces.h),
// kept as the puzzle's pieces in tray order, whatever their colours, with
// where each was seen.
#pragma once

#include <cstdint>
#include <vector>

#include "pacing/screen_anchors.h"  // trayLeftX, trayTopY: set here
#include "vision/frame.h"
#include "vision/reading_outcome.h"
#include "vision/strip_pieces.h"

// Where each piece of `pieces` was seen in trayFrame, in the same order.
struct PieceSighting {
  ColourEntry colour;    // its colour, and its box in trayFrame
  int32_t firstCentreX;  // centre of its left-most column of cells
  int32_t firstCentreY;  // centre of its top row of cells
  long double trayPitch;  // the pitch the tray draws its pieces at
  // Each cell's centre in trayFrame, in the shape's row-major cell order.
  std::vector<PixelPosition> cellCentres;
};
extern std::vector<PieceSighting> pieceSightings;

// Column 0 takes the pixels of column 1 (it came black from the capture).
void CopyLeftEdge(ScreenFrame& frame);

// Whether the strip shows at least one piece by the test the reading
// applies, worked on a copy: none of the reading's results change.
bool StripShowsAPiece(const ScreenFrame& strip, long double meanArea,
                      long double pitch);

// Reads the pieces of trayFrame (stitched, its column 0 and row 0 at screen
// column stripLeftColumn and row stripTopRow) into `pieces`, in tray order
// (by the first column each piece's colour shows in), at boardPitch (the
// board's, set where the board is read), and sets trayLeftX, trayTopY from
// the first piece and trayPiecePitch from the tray. Read, NoPieces, or
// PieceTooLarge for a piece over 32 columns or 255 rows (the pieces before
// it kept). trayFrame is left with its background black.
ReadOutcome ExtractPieces(long double meanArea, int32_t stripTopRow,
                          int32_t stripLeftColumn = 0);
