#include "shell/run_record.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/desktop.h"
#include "puzzles/puzzle_file.h"
#include "solver/seconds_text.h"
#include "vision/png_file.h"

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return file.good();
}

bool WriteFiles(const fs::path& folder, const RunRecord& record) {
  if (record.screen.width > 0 &&
      !WritePngFile(folder / "screen.png", record.screen))
    return false;
  if (record.tray.width > 0 && !WritePngFile(folder / "tray.png", record.tray))
    return false;
  if (record.boardRead &&
      !WriteText(folder / "puzzle.txt", FormatPuzzle(record.puzzle)))
    return false;
  return WriteText(folder / "run.txt", RunText(record));
}

}  // namespace

std::string RunText(const RunRecord& record) {
  std::ostringstream text;
  text << "title " << record.title << '\n';
  if (!record.pace.empty()) text << "pace " << record.pace << '\n';
  for (const PhaseTime& phase : record.phases) {
    text << "seconds " << phase.phase << ' ' << SecondsText(phase.seconds, '.')
         << '\n';
    if (phase.phase == kPlacingPhase && record.piecesPlaced > 0)
      text << "seconds per piece "
           << SecondsText(phase.seconds / record.piecesPlaced, '.') << '\n';
  }
  text << "tray scroll steps";
  for (int32_t step : record.scrollSteps) text << ' ' << step;
  text << '\n';
  if (record.trayLeftScrolled)
    text << "tray left scrolled: the run stopped during the scan, before "
            "the tray was back at its start\n";
  return text.str();
}

void RenameFolder(const fs::path& from, const fs::path& to,
                  std::error_code& error) {
  fs::rename(from, to, error);
}

namespace {

// The record is written into `.partial`, renamed `.new` once whole, then
// swapped in: the old one moved to `.previous`, `.new` moved in, the old
// one removed. So at every instant one whole record lies in the folder,
// `.new` or `.previous`, whenever the process stops.
struct RecordPlaces {
  explicit RecordPlaces(const fs::path& folder)
      : folder(folder),
        partial(fs::path(folder) += ".partial"),
        whole(fs::path(folder) += ".new"),
        previous(fs::path(folder) += ".previous") {}
  fs::path folder, partial, whole, previous;
};

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

void Remove(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// Moves the whole new record in; on failure the old one stays (or is put
// back) and the new one is dropped, unless it is the only one left.
bool SwapIn(const RecordPlaces& places, FolderRename rename) {
  std::error_code error;
  const bool hadRecord = Exists(places.folder);
  if (hadRecord) {
    Remove(places.previous);
    rename(places.folder, places.previous, error);
  }
  if (!error) rename(places.whole, places.folder, error);
  if (error) {
    std::error_code ignored;
    if (hadRecord && !Exists(places.folder))
      rename(places.previous, places.folder, ignored);
    if (Exists(places.folder)) Remove(places.whole);
    return false;
  }
  Remove(places.previous);
  return true;
}

// Finishes what a stop half way through a write left: a whole new record
// goes in; the old one, moved aside, comes back when there is none.
void CompleteHalfDoneSwap(const RecordPlaces& places, FolderRename rename) {
  Remove(places.partial);
  if (Exists(places.whole)) {
    SwapIn(places, rename);
  } else if (!Exists(places.folder) && Exists(places.previous)) {
    std::error_code error;
    rename(places.previous, places.folder, error);
  }
  if (Exists(places.folder)) Remove(places.previous);
}

}  // namespace

bool WriteRunRecord(const fs::path& folder, const RunRecord& record,
                    FolderRename rename) {
  if (folder.empty()) return false;
  const RecordPlaces places(folder);
  CompleteHalfDoneSwap(places, rename);
  std::error_code error;
  if (!fs::create_directories(places.partial, error) ||
      !WriteFiles(places.partial, record)) {
    Remove(places.partial);
    return false;
  }
  rename(places.partial, places.whole, error);
  if (error) {
    Remove(places.partial);
    return false;
  }
  return SwapIn(places, rename);
}

fs::path LastRunFolder() {
  const fs::path base = desktop::UserStateFolder();
  return base.empty() ? base : base / "last-run";
}
