// Where the reading found the board and the tray on screen: what the
// reading leaves and the dragging reads, in screen pixels.
#pragma once

#include <cstdint>

// Screen centre of the right-most board cells (x) and of the top-most ones
// (y); set only by a reading that found a board.
extern int32_t boardRightX;
extern int32_t boardTopY;
// The board's cell pitch, kept from the reading for the dragging.
extern long double boardPitch;
// Screen centre of the first piece's left-most (x) and top-most (y) cells;
// set only when a piece was read.
extern int32_t trayLeftX;
extern int32_t trayTopY;
// The pitch the tray draws its pieces at, kept from the reading for the
// dragging: the board's for a tray at the board's pitch; 0 before any
// piece was read.
extern long double trayPiecePitch;
