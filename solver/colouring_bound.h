// Proofs of "no packing" by colouring, before any search.
//
// Colour the board's cells by a pattern that repeats every m rows and m
// columns. Wherever a piece goes, it covers between its fewest and its most
// coloured cells over the positions it has; the pieces together must cover
// no more coloured cells than are free, and leave no more uncovered than
// there are spare cells. Straight trominoes on a board less a corner, or
// more 2x2 squares than a board's odd rows and columns can hold, fail one
// of these at once, where a search would try a vast number of arrangements.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/shape_classes.h"

// True when some colouring (rows, columns, diagonals or single cells of
// every period from 2 to kMaxColouringPeriod) shows that the classes'
// copies cannot all be placed on the free cells of `taken` (TakenCells).
bool ColouringRulesOut(const std::vector<ShapeClass>& classes,
                       const std::vector<uint32_t>& taken);

constexpr int kMaxColouringPeriod = 4;
