#include "shell/solve_run.h"

#include <atomic>
#include <new>
#include <string_view>
#include <vector>

#include "actuation/dragging.h"
#include "pacing/guarded_input.h"
#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "pacing/run_stop.h"
#include "shell/run_record.h"
#include "shell/window_report.h"
#include "solver/shapes.h"
#include "vision/piece_extraction.h"
#include "vision/piece_finding.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

desktop::Handle mainWindow = 0;
char decimalSeparator = '.';
bool keepEveryRun = false;

std::string TitleForReading(ReadOutcome outcome) {
  if (outcome == ReadOutcome::Read) return "";
  return std::string("solver: ") + ReadingWords(outcome);
}

std::string TitleForStop(RunStop stop) {
  switch (stop) {
    case RunStop::ByUser:
      return "solver: stopped by the user";
    case RunStop::ScreenUnreadable:
      return "solver: screen cannot be read";
    case RunStop::ModifiersHeld:
      return "solver: release Ctrl and Alt";
    case RunStop::DropIgnored:
      return "solver: a piece did not stay on the board";
    case RunStop::PieceMissing:
      return "solver: a piece is missing from the tray";
  }
  return "";
}

namespace {

long double ElapsedSeconds(int64_t start, int64_t end, int64_t frequency) {
  if (frequency <= 0) return 0.0L;
  return static_cast<long double>(end - start) /
         static_cast<long double>(frequency);
}

constexpr std::string_view kScanPhase = "scanning the tray";

struct PhaseSpan {
  const char* phase;
  int64_t start;  // performance counter
  int64_t end;
};

// Runs one phase between two reads of the counter, after showing its title
// when it has one.
template <typename Work>
void Timed(std::vector<PhaseSpan>& spans, const char* phase, const char* title,
           Work work) {
  if (title != nullptr) ShowTitle(mainWindow, title);
  spans.push_back({phase, desktop::ReadPerformanceCounter(), 0});
  work();
  spans.back().end = desktop::ReadPerformanceCounter();
}

// The search's progress in the window, about once a second: a timer marks
// it due, the search's next poll shows it.
constexpr uint32_t kProgressPeriodMs = 1000;
std::atomic<bool> progressDue{false};

struct SearchWatch {
  int64_t start = 0;  // performance counter
  desktop::Handle timer = 0;
};
SearchWatch searchWatch;

void MarkProgressDue() { progressDue = true; }

// Watches the search, started at the counter's `start`, for the scope's
// life.
class WatchedSearch {
 public:
  explicit WatchedSearch(int64_t start) {
    progressDue = false;
    searchWatch = {
        start, desktop::StartOneShotTimer(kProgressPeriodMs, MarkProgressDue)};
  }
  ~WatchedSearch() {
    desktop::StopTimer(searchWatch.timer);
    searchWatch = {};
  }
  WatchedSearch(const WatchedSearch&) = delete;
  WatchedSearch& operator=(const WatchedSearch&) = delete;
};

void ShowPlacing(size_t piece, size_t count) {
  ShowTitle(mainWindow, "solver: placing piece " + std::to_string(piece + 1) +
                            " of " + std::to_string(count));
}

// The reading half of the run: each stage timed, with its title where it
// has one, and what it saw kept in the record.
class RecordingWatcher : public ReadingWatcher {
 public:
  RecordingWatcher(RunRecord& record, std::vector<PhaseSpan>& spans)
      : record_(record), spans_(spans) {}

  void StageStarts(ReadingStage stage) override {
    static constexpr const char* kPhases[] = {
        "reading the board", kScanPhase.data(), "reading the pieces"};
    const char* phase = kPhases[static_cast<int>(stage)];
    // The pieces are read in a moment: their phase keeps the tray's title.
    if (stage != ReadingStage::Pieces)
      ShowTitle(mainWindow, std::string("solver: ") + phase);
    spans_.push_back({phase, desktop::ReadPerformanceCounter(), 0});
  }

  void Captured(const ScreenFrame& screen) override {
    AssignFrame(record_.screen, screen);
  }

  void StageEnds(ReadingStage stage, ReadOutcome outcome) override {
    spans_.back().end = desktop::ReadPerformanceCounter();
    if (stage == ReadingStage::Board && outcome == ReadOutcome::Read) {
      record_.boardRead = true;
      record_.puzzle = PuzzleAsRead(false);
    }
    // Any other outcome of the scan came before the first drag, with
    // nothing stitched.
    if (stage == ReadingStage::Tray &&
        (outcome == ReadOutcome::Read ||
         outcome == ReadOutcome::TrayDoesNotSettle ||
         outcome == ReadOutcome::TrayNotBack)) {
      AssignFrame(record_.tray, trayFrame);
      record_.scrollSteps = trayScrollSteps;
    }
    if (stage == ReadingStage::Pieces) record_.puzzle = PuzzleAsRead(true);
  }

 private:
  RunRecord& record_;
  std::vector<PhaseSpan>& spans_;
};

// What the dragging sees of the tray: each piece's colour as it was read,
// and where it lies on screen when its turn comes.
TraySight SightOfTray() {
  TraySight sight;
  for (const PieceSighting& seen : pieceSightings)
    sight.colours.push_back(
        {seen.colour.blue, seen.colour.green, seen.colour.red});
  sight.findGrab = [colours = sight.colours](size_t level, int32_t grabColumn,
                                             desktop::Point prescribed) {
    return FindPieceInTray({&pieces[level], colours[level]}, grabColumn,
                           prescribed);
  };
  return sight;
}

// The run up to its final title and report, in `ending`; true when it ended
// solved.
bool ReadSolveAndPlay(RunRecord& record, std::vector<PhaseSpan>& spans,
                      WindowText& ending) {
  RecordingWatcher watcher(record, spans);
  const ReadOutcome reading = ReadPuzzle({}, watcher);
  if (reading != ReadOutcome::Read) {
    ending = TextForTitle(TitleForReading(reading));
    return false;
  }
  EnumeratePlacements(board, pieces);
  PackingOutcome packing = PackingOutcome::NoPacking;
  Timed(spans, "searching", "solver: searching", [&] {
    const WatchedSearch watch(spans.back().start);
    packing = SolvePacking(board, pieces);
  });
  const PhaseSpan search = spans.back();
  if (packing == PackingOutcome::Found) {
    const TraySight sight = SightOfTray();
    Timed(spans, kPlacingPhase, nullptr,
          [&] { DragPieces(ShowPlacing, &sight); });
    record.piecesPlaced = static_cast<int64_t>(pieces.size());
  }
  const SearchOutcome outcome{
      packing,
      ElapsedSeconds(search.start, search.end,
                     desktop::ReadPerformanceFrequency()),
      stepCount, handoverStepCount};
  ending = SearchText(outcome, decimalSeparator);
  return packing == PackingOutcome::Found;
}

std::vector<PhaseTime> PhaseTimes(const std::vector<PhaseSpan>& spans) {
  const int64_t frequency = desktop::ReadPerformanceFrequency();
  std::vector<PhaseTime> times;
  for (const PhaseSpan& span : spans)
    times.push_back(
        {span.phase, ElapsedSeconds(span.start, span.end, frequency)});
  return times;
}

}  // namespace

void PollSearch() {
  CheckRunGoesOn();
  if (searchWatch.timer == 0 || !progressDue.exchange(false)) return;
  const int64_t frequency = desktop::ReadPerformanceFrequency();
  const int64_t ticks = desktop::ReadPerformanceCounter() - searchWatch.start;
  desktop::SetWindowReport(
      mainWindow, SearchProgressReport(frequency > 0 ? ticks / frequency : 0,
                                       SearchPassesSoFar(), decimalSeparator));
  searchWatch.timer =
      desktop::StartOneShotTimer(kProgressPeriodMs, MarkProgressDue);
}

namespace {

// A run that ended by a throw: the phase it was in ends now, and a scan
// left the tray where its drags took it.
void EndInterruptedPhase(std::vector<PhaseSpan>& spans, RunRecord& record) {
  if (spans.empty() || spans.back().end != 0) return;
  spans.back().end = desktop::ReadPerformanceCounter();
  if (spans.back().phase == kScanPhase) {
    record.scrollSteps = trayScrollSteps;
    record.trayLeftScrolled = true;
  }
}

// The record goes to the folder after the last mouse action; one that
// cannot be written, for whatever reason, leaves the title the run's own.
void KeepRecord(RunRecord& record, const std::vector<PhaseSpan>& spans) {
  try {
    record.phases = PhaseTimes(spans);
    WriteRunRecord(LastRunFolder(), record);
  } catch (...) {
  }
}

}  // namespace

RunResult RunSolve() {
  ResumeTimerPacing();
  RunRecord record;
  record.pace = runPace == Pace::Quick ? "quick" : "prescribed";
  std::vector<PhaseSpan> spans;
  WindowText ending;
  bool solved = false;
  RunResult end = RunResult::Ended;
  // Whatever ends the run, the guard's end has released the button and the
  // search has joined its threads before the title tells how it ended.
  try {
    const GuardedRun guard;
    // The hot key itself holds Ctrl and Alt; a drag sent while the user
    // still holds them would reach the puzzle as a modified click.
    if (!WaitForModifiersReleased(modifierReleaseBoundTicks))
      throw RunStopped{RunStop::ModifiersHeld};
    solved = ReadSolveAndPlay(record, spans, ending);
  } catch (const RunStopped& stop) {
    ending = TextForTitle(TitleForStop(stop.reason));
    if (stop.reason == RunStop::ByUser) end = RunResult::StoppedByUser;
    EndInterruptedPhase(spans, record);
  } catch (const std::bad_alloc&) {
    ending = TextForTitle(kOutOfMemoryTitle);
    EndInterruptedPhase(spans, record);
  } catch (...) {
    ending = TextForTitle(kInternalErrorTitle);
    EndInterruptedPhase(spans, record);
  }
  ShowText(mainWindow, ending);
  record.title = ending.title;
  if (!solved || keepEveryRun) KeepRecord(record, spans);
  return end;
}
