// How reading the screen ended; anything but Read ends the solve run with
// its own title before any search.
#pragma once

enum class ReadOutcome {
  Read,               // board and pieces read, tray scrolled back
  NoBoard,            // no white square cells: the pointer was not moved
  BoardTooLarge,      // board lattice over 32 columns or 255 rows
  PieceTooLarge,      // a piece lattice over 32 columns or 255 rows
  NoTray,             // no light strip under the board ending in white
  TrayTooNarrow,      // a strip too narrow for a scrolling drag: untouched
  TrayNotAtStart,     // dragged right, the tray never stopped: not read
  TrayDoesNotSettle,  // the tray kept moving; it was scrolled back
  TrayNotBack,        // read, but dragged back it did not reach its start
  NoPieces,           // no colour in the tray read as a piece
};

// The words that report an outcome, as the window title shows them after
// "solver: "; empty for Read.
const char* ReadingWords(ReadOutcome outcome);

// The board was set before the reading ended with this outcome (a reading
// that fails later keeps it).
bool BoardWasRead(ReadOutcome outcome);

// The tray strip's rows and columns were set before the reading ended with
// this outcome.
bool StripWasFound(ReadOutcome outcome);
