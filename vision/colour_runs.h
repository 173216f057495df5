// The runs of one exact colour in a row of a frame, found sixteen pixels
// (48 bytes) per step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Columns start to end - 1 of one row, all of the colour, with a pixel of
// another colour (or the frame's edge) on either side.
struct Run {
  int32_t start;
  int32_t end;
};

// The runs of one row: run k covers columns edges[2k] to edges[2k + 1] - 1.
// After the last run lies one that starts and ends past the row's end, so
// walks over a row's runs need no count of them.
struct RowRuns {
  std::vector<int32_t> edges;  // with room past the last edge
  size_t count = 0;
};

inline Run RunAt(const RowRuns& row, size_t k) {
  return {row.edges[2 * k], row.edges[2 * k + 1]};
}

// A row outside the frame.
void NoRuns(RowRuns& runs, int32_t width);

// The colour's bytes in a frame's order (blue, green, red), repeated over
// sixteen pixels.
struct ColourPattern {
  alignas(16) uint8_t bytes[48];
};

ColourPattern PatternOf(uint8_t red, uint8_t green, uint8_t blue);

// Fills `runs` with the runs of one row, left to right. A run's start is a
// pixel of the colour after one of another colour; its end the reverse.
// Reads up to 48 bytes past the row's end: frames keep that much slack.
// `laterRow` (the same width) is prefetched on the way.
void FindRuns(const uint8_t* row, const uint8_t* laterRow, int32_t width,
              const ColourPattern& pattern, RowRuns& runs);
