// Plays a packing: drags every piece, in tray order, from the tray spot of
// the first piece to the board cell its chosen placement gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/shapes.h"

// Index of the lowest set bit of a piece's first row: its right-most top cell.
int32_t GrabCellBit(const elem& piece);

// Screen points of one drag: where the grabbed cell lies in the tray, and
// the centre of the board cell it belongs on.
struct DragPoints {
  int32_t grabX;
  int32_t grabY;
  int32_t targetX;
  int32_t targetY;
};
DragPoints DragPointsFor(const elem& piece, const Tplace& placement);

// Called before each piece is taken up, with its index and the count.
using PieceProgress = void (*)(size_t piece, size_t count);

// Every level of searchStack: jump, press, glide 40 steps, release, with the
// fixed pauses between, all through the run's guard; in quick pace a
// shorter glide, and pauses that end once the screen shows the puzzle's
// answer (pacing/pace.h). The button is up again after every piece. Throws
// RunStopped{RunStop::DropIgnored} when the target cell still shows free
// board (pure white) after a drop.
void DragPieces(PieceProgress beforePiece = nullptr);
