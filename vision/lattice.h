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

// Mean pixel count of all square regions found (before the 10% area filter);
// 0 when there is none.
long double ScanLattice(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame);
