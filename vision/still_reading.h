// Reading a still picture: a screenshot read by the solve run's own code,
// without scrolling or any other input. The tray is read as far as the
// picture shows it, or from a stitched tray picture.
#pragma once

#include <cstddef>

#include "vision/frame.h"
#include "vision/reading_outcome.h"

// Reads the picture as the run reads its capture (in screenFrame): the
// board, the tray strip below it, and the pieces of the whole strip, as a
// tray that does not scroll is read; with stitchedTray, the pieces of that
// picture instead. Leaves what the run leaves: board, pieces,
// pieceSightings, the anchors and the strip's rows (trayTopRow, trayEndRow),
// each as far as reading got.
ReadOutcome ReadStillPicture(const ScreenFrame& picture,
                             const ScreenFrame* stitchedTray);

// A still reading that ended with this outcome extracted the pieces: all of
// them for Read, those before the large one for PieceTooLarge, none for
// NoPieces. (A solve run also ends with NoPieces when the strip in view shows
// no piece, before any extraction.)
bool PiecesWereRead(ReadOutcome outcome);

// The piece's cells reach the last column of the tray picture: the picture
// may end inside the piece, and more of it may lie beyond.
bool PieceReachesTrayEnd(size_t piece);

// The tray may go on past the picture's right edge: a piece reaches that
// edge, or the tray background after the last piece is no wider than the
// widest gap between two pieces (at least a pitch), so the next piece may
// start just beyond. Only a stitched tray is known to be whole.
bool TrayMayContinue();
