// Random solvable puzzles from a seed: a board cut into fixed-orientation
// pieces (3 to 6 cells unless told otherwise), shuffled into a tray order.
#pragma once

#include <cstdint>

#include "puzzles/puzzle.h"

struct GeneratorSettings {
  int width = 10;
  int height = 6;
  uint64_t seed = 1;
  // Share of lattice positions without a cell (holes, outline); the free
  // cells stay connected and every outer row and column keeps a cell.
  double blockedFraction = 0.0;
  int spareCells = 0;      // free cells left uncovered by the pieces
  bool colours = true;     // every piece its own colour (not with `colours N`)
  PuzzleStyle style = {};  // written into the puzzle as it is
  // Cells per piece, kept to 1..kMaxPieceCells with smallest <= largest.
  int smallestPiece = 3;
  int largestPiece = 6;
};

constexpr int kMaxPieceCells = 10;

// The same settings give the same puzzle on every run and platform. Width is
// kept to 1..32 and height to 1..255. A board too small for one piece (fewer
// than smallestPiece free cells after the spare ones) gets no pieces.
Puzzle GeneratePuzzle(const GeneratorSettings& settings);
