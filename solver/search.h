// Depth-first search for one packing of all pieces, one level per piece in
// tray order, each piece's placements in enumeration order.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/shapes.h"

// One level of the search: the placement being tried and the board state
// (the board's blocked cells plus every piece of the lower levels).
struct Tcomb {
  uint16_t last = 0;
  uint16_t current = 0;
  Tpole pole;
};

extern std::vector<Tcomb> searchStack;
extern int64_t stepCount;  // 1 + the passes of the last search

enum class PackingOutcome {
  Found,         // searchStack[i].current indexes piece i's placement
  NoPacking,     // proved: no arrangement places every piece
  OutOfLimits,   // more than 65535 pieces or placements, or a shape too large
};

// The prescribed search within kPrescribedPassBudget passes; past it a
// complete search of our own takes over. stepCount counts both.
PackingOutcome SolvePacking(const Tpole& board, const Tfishki& pieces);
