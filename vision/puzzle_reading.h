// Reading the puzzle: the board, then the tray, then its pieces. The one
// sequence that the solve run, karvento-read and the tests all go through;
// its results stay in the reading's global state (board, pieces,
// pieceSightings, the anchors, the strip's rows and columns, trayFrame).
#pragma once

#include <cstddef>

#include "puzzles/puzzle.h"
#include "vision/frame.h"
#include "vision/reading_outcome.h"

enum class ReadingStage { Board, Tray, Pieces };

// What a reading tells as it goes; each does nothing unless overridden.
class ReadingWatcher {
 public:
  virtual ~ReadingWatcher() = default;
  virtual void StageStarts(ReadingStage) {}
  // The picture the board is read from, before the reading marks it.
  virtual void Captured(const ScreenFrame&) {}
  // The stage's own outcome; the reading goes on only after Read.
  virtual void StageEnds(ReadingStage, ReadOutcome) {}
};

// What is read. Without a screenshot, the screen: it is captured, and the
// tray is scrolled and stitched through the run's guarded input. With one,
// that still picture and no input at all: the tray as far as the picture
// shows it, or stitchedTray (a tray.png of a run's record) in its place.
struct PictureSource {
  const ScreenFrame* screenshot = nullptr;
  const ScreenFrame* stitchedTray = nullptr;
};

// The pointer is not moved unless a board of a usable size and a tray strip
// with a piece in view were found; the left button is up on return.
ReadOutcome ReadPuzzle(const PictureSource& source, ReadingWatcher& watcher);
ReadOutcome ReadPuzzle(const PictureSource& source = {});

// The puzzle the last reading left: its board, and with `withPieces` the
// pieces read, in the colours they were seen in.
Puzzle PuzzleAsRead(bool withPieces);

// A reading that ended with this outcome extracted the pieces: all of them
// for Read, those before the large one for PieceTooLarge, none for NoPieces.
// (A reading of the screen also ends with NoPieces when the strip in view
// shows no piece, before any extraction.)
bool PiecesWereRead(ReadOutcome outcome);

// The piece's cells reach the last column of the tray picture: the picture
// may end inside the piece, and more of it may lie beyond.
bool PieceReachesTrayEnd(size_t piece);

// The tray may go on past the picture's right edge: a piece reaches that
// edge (read, or too little of it shown to be read), or the tray background
// after the last piece is no wider than the widest gap between two pieces (at
// least a pitch), so the next piece may start just beyond. Only a stitched tray
// is known to be whole.
bool TrayMayContinue();
