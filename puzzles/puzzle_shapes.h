// Puzzles as the solver sees them: the one place where the puzzle-file
// world meets the solver's shapes.
#pragma once

#include <vector>

#include "puzzles/puzzle.h"
#include "solver/shapes.h"

// The solver's view: a set board bit where no cell is; a set piece bit where
// the piece has a cell. Callers keep within 32 x 255 (the reader does).
Tpole BoardOf(const Puzzle& puzzle);
elem PieceOf(const PuzzlePiece& piece);
Tfishki PiecesOf(const Puzzle& puzzle);
// The other way: a puzzle of the shapes as read, each piece in the colour at
// its index when `colours` has one.
Puzzle PuzzleOf(const Tpole& board, const Tfishki& pieces,
                const std::vector<Rgb>& colours);
