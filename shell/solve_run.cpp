#include "shell/solve_run.h"

#include "actuation/dragging.h"
#include "pacing/pacing.h"
#include "shell/window_report.h"
#include "solver/seconds_text.h"
#include "solver/shapes.h"
#include "vision/tray_scanning.h"

desktop::Handle mainWindow = 0;
char decimalSeparator = '.';

std::string TitleForReading(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::Read:
      return "";
    case ReadOutcome::NoBoard:
      return "solver: no board found";
    case ReadOutcome::BoardTooLarge:
      return "solver: board too large";
    case ReadOutcome::PieceTooLarge:
      return "solver: piece too large";
    case ReadOutcome::NoTray:
      return "solver: no tray found";
    case ReadOutcome::TrayDoesNotSettle:
      return "solver: tray does not settle";
    case ReadOutcome::NoPieces:
      return "solver: no pieces found";
  }
  return "";
}

std::string SearchReport(long double seconds, int64_t steps,
                         PackingOutcome outcome) {
  if (outcome == PackingOutcome::OutOfLimits) return "solver: too many pieces";
  std::string report = "solver time=" + SecondsText(seconds, decimalSeparator) +
                       " " + std::to_string(steps);
  if (outcome == PackingOutcome::NoPacking) report += " no packing";
  return report;
}

namespace {

long double ElapsedSeconds(int64_t start, int64_t end, int64_t frequency) {
  if (frequency <= 0) return 0.0L;
  return static_cast<long double>(end - start) /
         static_cast<long double>(frequency);
}

}  // namespace

void RunSolve() {
  // The hot key itself holds Ctrl and Alt; a drag sent while the user still
  // holds them would reach the puzzle as a modified click.
  WaitForModifiersReleased(modifierReleaseBoundTicks);

  const ReadOutcome reading = ReadTray();
  if (reading != ReadOutcome::Read) {
    ShowTitle(mainWindow, TitleForReading(reading));
    return;
  }
  EnumeratePlacements(board, pieces);

  const int64_t searchStart = desktop::ReadPerformanceCounter();
  const PackingOutcome packing = SolvePacking(board, pieces);
  const int64_t searchEnd = desktop::ReadPerformanceCounter();
  const int64_t frequency = desktop::ReadPerformanceFrequency();

  if (packing == PackingOutcome::Found) DragPieces();
  ShowTitle(mainWindow,
            SearchReport(ElapsedSeconds(searchStart, searchEnd, frequency),
                         stepCount, packing));
}
