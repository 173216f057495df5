// How reading the screen ended; anything but Read ends the solve run with
// its own title before any search.
#pragma once

enum class ReadOutcome {
  Read,               // board and pieces read, tray scrolled back
  NoBoard,            // no white square cells: the pointer was not moved
  BoardTooLarge,      // board lattice over 32 columns or 255 rows
  PieceTooLarge,      // a piece lattice over 32 columns or 255 rows
  NoTray,             // no pure white end of the tray strip in column 10
  TrayDoesNotSettle,  // the tray kept moving; it was scrolled back
  NoPieces,           // no colour in the tray read as a piece
};

// The words that report an outcome, as the window title shows them after
// "solver: "; empty for Read.
const char* ReadingWords(ReadOutcome outcome);

// How far a reading got before it ended with this outcome: the board was set
// (a reading that fails later keeps it), and the pieces were extracted (all
// of them for Read, those before the large one for PieceTooLarge).
bool BoardWasRead(ReadOutcome outcome);
bool PiecesWereRead(ReadOutcome outcome);
