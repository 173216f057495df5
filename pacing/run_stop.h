// How a solve run can end before its report: thrown from wherever the run
// finds it, caught once by the run itself, so that no reading, search or
// dragging code has to carry it back by hand.
#pragma once

enum class RunStop {
  ByUser,            // the mouse moved away, Esc, or the window was closed
  ScreenUnreadable,  // the platform refused a screen copy
  ModifiersHeld,     // Ctrl or Alt still held when the wait for them ran out
  DropIgnored,       // a dropped piece did not stay on the board
  PieceMissing,      // a piece to be taken is nowhere in the tray
};

struct RunStopped {
  RunStop reason;
};
