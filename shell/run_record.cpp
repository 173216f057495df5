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

bool WriteRunRecord(const fs::path& folder, const RunRecord& record,
                    FolderRename rename) {
  if (folder.empty()) return false;
  // Written beside the folder first, so a record that fails half way never
  // replaces the last whole one; the last one is moved aside, not removed,
  // until the new one is in its place.
  fs::path partial = folder;
  partial += ".partial";
  fs::path previous = folder;
  previous += ".previous";
  std::error_code error;
  fs::remove_all(partial, error);
  fs::remove_all(previous, error);
  if (!fs::create_directories(partial, error) || !WriteFiles(partial, record)) {
    fs::remove_all(partial, error);
    return false;
  }
  const bool hadRecord = fs::exists(folder, error);
  if (hadRecord) rename(folder, previous, error);
  if (!error) rename(partial, folder, error);
  if (error) {
    std::error_code ignored;
    if (hadRecord && !fs::exists(folder, ignored))
      rename(previous, folder, ignored);
    fs::remove_all(partial, ignored);
    return false;
  }
  fs::remove_all(previous, error);
  return true;
}

fs::path LastRunFolder() {
  const fs::path base = desktop::UserStateFolder();
  return base.empty() ? base : base / "last-run";
}
