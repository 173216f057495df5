#include "vision/reading_outcome.h"

const char* ReadingWords(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::Read:
      return "";
    case ReadOutcome::NoBoard:
      return "no board found";
    case ReadOutcome::BoardTooLarge:
      return "board too large";
    case ReadOutcome::PieceTooLarge:
      return "piece too large";
    case ReadOutcome::NoTray:
      return "no tray found";
    case ReadOutcome::TrayTooNarrow:
      return "tray too narrow";
    case ReadOutcome::TrayNotAtStart:
      return "tray not at its start";
    case ReadOutcome::TrayDoesNotSettle:
      return "tray does not settle";
    case ReadOutcome::TrayNotBack:
      return "tray did not come back";
    case ReadOutcome::NoPieces:
      return "no pieces found";
  }
  return "";
}

bool BoardWasRead(ReadOutcome outcome) {
  return outcome != ReadOutcome::NoBoard &&
         outcome != ReadOutcome::BoardTooLarge;
}

bool StripWasFound(ReadOutcome outcome) {
  return BoardWasRead(outcome) && outcome != ReadOutcome::NoTray &&
         outcome != ReadOutcome::TrayTooNarrow;
}
