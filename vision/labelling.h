// Connected regions of one exact colour in a frame, found in one pass over
// the rows that keeps the labels of two rows: each region's pixels, the row
// it began in, and how many of its pixels have a neighbour of another
// colour.
#pragma once

#include <cstdint>
#include <vector>

#include "vision/frame.h"
#include "vision/scan_storage.h"

struct PixelPosition {
  int32_t x;
  int32_t y;
  bool operator==(const PixelPosition&) const = default;
};

using PixelList = std::vector<PixelPosition, ScanAllocator<PixelPosition>>;

// One region. A merged region keeps its entry: pixelCount 0, pixels empty,
// link naming the region it went into.
struct item {
  int32_t pixelCount = 0;
  int32_t borderCount = 0;
  PixelList pixels;
  int32_t firstRow = 0;
  int32_t link = 0;
};

using ZonaRosta = std::vector<int32_t>;

// Indexed by region number; entry 0 is a dummy meaning "no region".
extern std::vector<item> regionTable;

struct NeighbourOffset {
  int32_t dx;
  int32_t dy;
};
// The neighbours of the border test: left, lower left, below, lower right,
// right, upper right, above, upper left.
extern const NeighbourOffset neighbourOffsets[8];

// Expects regionTable empty. Pixels outside the frame count as another colour.
void LabelColourRegions(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame);
