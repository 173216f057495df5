// Plays a packing: drags every piece, in tray order, from where it lies in
// the tray to the board cells its chosen placement gives, and checks by
// sight that each drop stayed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/desktop.h"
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
// The grab point where the first piece lay when the tray was read, as if
// the tray closed up behind every placed piece and aligned their top rows;
// its cells lie the tray's pitch apart.
DragPoints DragPointsFor(const elem& piece, const Tplace& placement);

// A colour as the screen shows it: blue, green, red.
using ShownColour = std::array<uint8_t, 3>;

// What the dragging needs to see of the tray, given by the caller (the
// reading knows the tray). Without it every piece is grabbed at its
// prescribed point, and a drop counts as taken where no target cell shows
// free board.
struct TraySight {
  // Where piece `level` lies on screen now: the centre of its top row's cell
  // `grabColumn` columns right of its left-most column, looked for in the
  // tray right before it is taken (scrolling it into view when needed);
  // `prescribed` when the piece lies where the first piece lay. Throws
  // RunStopped{RunStop::PieceMissing} when it is nowhere in the tray. Empty:
  // the prescribed grab point.
  std::function<desktop::Point(size_t level, int32_t grabColumn,
                               desktop::Point prescribed)>
      findGrab;
  std::vector<ShownColour> colours;  // each piece's colour, by level
};

// Called before each piece is taken up, with its index and the count.
using PieceProgress = void (*)(size_t piece, size_t count);

// Every level of searchStack: find the piece, jump, press, glide, release,
// all through the run's guard, the button up again after every piece. The
// prescribed pace pauses as prescribed (40 glide steps); the quick pace
// rests briefly before the press and the release, glides in fewer steps,
// and after the release waits only until the drop shows (pacing/pace.h).
// A drop counts as taken once every target cell shows the piece's colour;
// one the quick pace sees refused is made once more at the prescribed
// pace. Throws RunStopped{RunStop::DropIgnored} when a drop is refused.
void DragPieces(PieceProgress beforePiece = nullptr,
                const TraySight* sight = nullptr);
