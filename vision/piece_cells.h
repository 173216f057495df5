// The steps that find pieces' cells in a picture of the tray: the light
// background made black, the colours taken stock of, each colour's box cut
// into cells at a pitch, and the test that such a cell is about the size of
// the board's.
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"

// A pixel whose three channels are all above this is tray background.
constexpr int32_t lightLevel = 210;
// A pixel (blue, green, red) of tray background: every channel light.
inline bool IsLightPixel(const uint8_t* p) {
  return p[0] > lightLevel && p[1] > lightLevel && p[2] > lightLevel;
}
// A piece's cells, between the division lines, are about the board cells'
// size (scaled to the tray's pitch): from this share of a board cell's area
// up to the larger of a whole pitch square (pieces drawn as solid blocks fill
// the board's gaps) and kPieceCellLargest board cells. Bars, tiny squares,
// text and buttons fall outside.
constexpr long double kPieceCellSmallest = 0.75L;
constexpr long double kPieceCellLargest = 1.25L;
// And they lie the pitch apart, within this share of it.
constexpr long double kPiecePitchTolerance = 0.1L;

// One colour of the tray; coordinates are the picture's pixels.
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

// Every pixel whose three channels are above lightLevel becomes black.
void BlackenLightPixels(ScreenFrame& frame);
// Every colour but black with its pixel count and box, in the order of first
// appearance walking column by column, each column top to bottom. A colour
// that reappears after `splitGap` or more columns without it starts a new
// entry there.
std::vector<ColourEntry> TakeColourInventory(const ScreenFrame& frame,
                                             int32_t splitGap = INT32_MAX);
// Square cells of this mean area are about the size of board cells of
// boardArea at the pitch (see kPieceCellSmallest).
bool IsBoardCellSize(long double cellArea, long double boardArea,
                     long double pitch);
// Frames the entry's box and cuts it into cells about one pitch wide and high
// with black lines. False, drawing nothing, when the box is less than about
// half a pitch wide or high and so holds no whole cell.
bool DrawDivisionLines(ScreenFrame& frame, const ColourEntry& entry,
                       long double pitch);
