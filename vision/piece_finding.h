// Finds a piece in the tray on screen right before it is taken: real trays
// close up behind a placed piece, leave the gap or refill it, align their
// pieces at the top, the middle or the bottom, and may have been scrolled.
#pragma once

#include <array>
#include <cstdint>

#include "platform/desktop.h"
#include "solver/shapes.h"

// What a piece looks like: its shape and its colour (blue, green, red).
struct PieceLook {
  const elem* shape;
  std::array<uint8_t, 3> colour;
};

// The screen centre of the piece's top-row cell `grabColumn` columns right of
// its left-most column, where a piece of that colour and shape lies in the
// tray strip now (the pieces of one colour and shape are interchangeable):
// `prescribed` when one lies where the first piece lay when the tray was
// read, or else the left-most in view. When none is in view, the tray is
// scrolled, measured as the scan does, towards its end and then towards its
// start until one is. Throws RunStopped{RunStop::PieceMissing} when there is
// none, and RunStopped as every look and drag of a run may.
desktop::Point FindPieceInTray(const PieceLook& piece, int32_t grabColumn,
                               desktop::Point prescribed);
