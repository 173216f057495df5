// Random solvable puzzles from a seed: a board cut into fixed-orientation
// pieces of 3 to 6 cells, shuffled into a tray order.
#pragma once

#include <cstdint>

#include "practice/puzzle.h"

struct GeneratorSettings {
  int width = 10;
  int height = 6;
  uint64_t seed = 1;
  double blockedFraction = 0.0;  // lattice positions without a cell (holes, outline)
  int spareCells = 0;            // free cells left uncovered by the pieces
  bool colours = true;           // give every piece its own distinct colour
};

Puzzle GeneratePuzzle(const GeneratorSettings& settings);
