// Piece extraction: the stitched tray's light background becomes black; each
// colour, taken apart where it leaves a gap of half a pitch or more, with
// more than two board cells' worth of pixels is cut into cells by black
// lines at the board's pitch; where those are square cells of about the
// board cells' size, each group of them that touch side by side is one
// piece. Pieces come in tray order, whatever their colours.
#pragma once

#include <cstdint>
#include <vector>

#include "pacing/screen_anchors.h"  // boardPitch, trayLeftX, trayTopY: set here
#include "vision/frame.h"
#include "vision/reading_outcome.h"

// A pixel whose three channels are all above this is tray background.
constexpr int32_t lightLevel = 210;
// A pixel (blue, green, red) of tray background: every channel light.
inline bool IsLightPixel(const uint8_t* p) {
  return p[0] > lightLevel && p[1] > lightLevel && p[2] > lightLevel;
}
// A piece's colour covers more than this many board cells' worth of pixels.
constexpr long double pieceAreaRatio = 2.0L;
// A piece's cells, between the division lines, are about the board cells'
// size: from this share of a board cell's area up to the larger of a whole
// pitch square (pieces drawn as solid blocks fill the board's gaps) and
// kPieceCellLargest board cells. Bars, tiny squares, text and buttons fall
// outside.
constexpr long double kPieceCellSmallest = 0.75L;
constexpr long double kPieceCellLargest = 1.25L;
// And they lie the board's pitch apart, within this share of it.
constexpr long double kPiecePitchTolerance = 0.1L;

// One colour of the tray; coordinates are trayFrame pixels.
struct ColourEntry {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  int32_t count;
  int32_t minX;
  int32_t minY;
  int32_t maxX;
  int32_t maxY;
};

// Where each piece of `pieces` was seen in trayFrame, in the same order.
struct PieceSighting {
  ColourEntry colour;    // its colour, and its box in trayFrame
  int32_t firstCentreX;  // centre of its left-most column of cells
  int32_t firstCentreY;  // centre of its top row of cells
};
extern std::vector<PieceSighting> pieceSightings;

// Column 0 takes the pixels of column 1 (it came black from the capture).
void CopyLeftEdge(ScreenFrame& frame);
// Every pixel whose three channels are above lightLevel becomes black.
void BlackenLightPixels(ScreenFrame& frame);
// Every colour but black with its pixel count and box, in the order of first
// appearance walking column by column, each column top to bottom. A colour
// that reappears after `splitGap` or more columns without it starts a new
// entry there.
std::vector<ColourEntry> TakeColourInventory(const ScreenFrame& frame,
                                             int32_t splitGap = INT32_MAX);
// More than pieceAreaRatio board cells' worth of pixels; never true without a
// board area above 0.
bool IsPieceArea(int32_t count, long double meanArea);
// Square cells of this mean area are about the size of board cells of
// boardArea at the pitch (see kPieceCellSmallest).
bool IsBoardCellSize(long double cellArea, long double boardArea,
                     long double pitch);
// Frames the entry's box and cuts it into cells about one pitch wide and high
// with black lines. False, drawing nothing, when the box is less than about
// half a pitch wide or high and so holds no whole cell.
bool DrawDivisionLines(ScreenFrame& frame, const ColourEntry& entry,
                       long double pitch);

// Whether the strip shows at least one piece by the test the reading applies
// (a flat colour that divides into square cells at the pitch), worked on a
// copy: none of the reading's results change.
bool StripShowsAPiece(const ScreenFrame& strip, long double meanArea,
                      long double pitch);

// Reads the pieces of trayFrame (stitched, its column 0 and row 0 at screen
// column stripLeftColumn and row stripTopRow) into `pieces`, in tray order
// (by the first column each piece's colour shows in), and sets boardPitch
// from cellPitch, and trayLeftX, trayTopY from the first piece. Read,
// NoPieces, or PieceTooLarge for a piece over 32 columns or 255 rows (the
// pieces before it kept).
ReadOutcome ExtractPieces(long double meanArea, int32_t stripTopRow,
                          int32_t stripLeftColumn = 0);
