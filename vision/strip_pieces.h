// The pieces on one picture of the tray strip. A piece is a group of whole
// square cells of one colour touching side by side, one cell and up. All the
// pieces of one tray share one pitch of the tray's own, from half the
// board's to the board's, and their cells are the same share of it as the
// board's cells are of the board's pitch. A cell may be drawn flat,
// bevelled (a lighter top and left edge, a darker bottom and right one) or
// outlined. Labels, bars, text and buttons do not divide into such cells
// and are not pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/shapes.h"
#include "vision/frame.h"
#include "vision/labelling.h"
#include "vision/piece_cells.h"

// The tray's own pitch lies between these shares of the board's.
constexpr long double kTrayPitchSmallest = 0.5L;
constexpr long double kTrayPitchLargest = 1.0L;

struct StripPiece {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  // Its box, in the picture's pixels.
  int32_t minX = 0;
  int32_t minY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
  // Its cells as the solver holds a piece (trimmed; no placements).
  elem shape;
  // The centre of each of its cells in the picture's pixels, in the
  // shape's row-major cell order.
  std::vector<PixelPosition> cellCentres;
};

struct StripPieces {
  long double trayPitch = 0;  // the tray's own pitch; 0 when no piece
  // Left to right by the first column each shows in.
  std::vector<StripPiece> pieces;
  // A piece over 32 columns or 255 rows was met; it and the pieces read
  // after it are left out.
  bool pieceTooLarge = false;
};

// Finds the pieces of the picture, given the board's mean cell area and
// pitch. Changes neither the picture nor any result of an earlier lattice
// scan. No piece without a board area and pitch above 0.
StripPieces FindStripPieces(const ScreenFrame& strip, long double boardArea,
                            long double boardPitch);

// The same reading on a picture of the caller's, whose light pixels it makes
// black, leaving the last lattice scan's results behind.
StripPieces ReadStripPieces(ScreenFrame& picture, long double boardArea,
                            long double boardPitch);
