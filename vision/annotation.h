// Pictures of what a reading found, drawn over the picture it read: the
// board's cells, the tray strip's rows, and each piece's box and cells,
// numbered in tray order.
#pragma once

#include <cstdint>

#include "vision/frame.h"
#include "vision/reading_outcome.h"

struct MarkColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Each free board cell: an outline and a dot on the centre the solver drags
// to. Each lattice position without a cell: a cross.
constexpr MarkColour kBoardCellMark{0, 170, 0};
constexpr MarkColour kMissingCellMark{230, 0, 0};
// Lines along the strip's first row and along the white row below it.
constexpr MarkColour kStripMark{0, 90, 255};
// Each piece's box; on each of its cells' centres a white dot in a black
// ring, which shows on a piece of any colour.
constexpr MarkColour kPieceMark{255, 0, 255};
constexpr MarkColour kPieceCellMark{255, 255, 255};
constexpr MarkColour kPieceCellRing{0, 0, 0};

// Draws over canvas, a picture in screen coordinates showing the tray at its
// start from trayTopRow down, what the last reading (ReadPuzzle)
// left, as far as its outcome says it got: board, boardRightX, boardTopY,
// boardPitch, trayTopRow, trayEndRow, pieces and pieceSightings.
void DrawReading(ScreenFrame& canvas, ReadOutcome outcome);
