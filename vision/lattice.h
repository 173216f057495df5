// Square cells of one exact colour in a frame: their mean area, pitch,
// centre bounds and the lattice grid of occupied positions.
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"

// Valid after a scan whose result was above 0; a scan that finds no square
// leaves them as they were (latticeGrid is emptied).
extern long double cellPitch;
// [row][column], 1 where a kept centre lies.
extern std::vector<std::vector<uint8_t>> latticeGrid;
extern int32_t centreMinX;
extern int32_t centreMinY;
extern int32_t centreMaxX;
extern int32_t centreMaxY;
// Each kept centre and the lattice position it took in latticeGrid.
struct LatticeCentre {
  int32_t x;
  int32_t y;
  int32_t row;
  int32_t column;
};
extern std::vector<LatticeCentre> latticeCentres;

// A square region must hold more pixels than this: the board's cells do.
constexpr int32_t kBoardMinSquarePixels = 200;

// Mean pixel count of all square regions found (before the 10% area filter);
// 0 when there is none. Squares of minSquarePixels or fewer are not counted.
long double ScanLattice(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame,
                        int32_t minSquarePixels = kBoardMinSquarePixels);
