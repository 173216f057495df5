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
  for (const PhaseTime& phase : record.phases)
    text << "seconds " << phase.phase << ' ' << SecondsText(phase.seconds, '.')
         << '\n';
  text << "tray scroll steps";
  for (int32_t step : record.scrollSteps) text << ' ' << step;
  text << '\n';
  return text.str();
}

bool WriteRunRecord(const fs::path& folder, const RunRecord& record) {
  if (folder.empty()) return false;
  // Written beside the folder first, so a record that fails half way never
  // replaces the last whole one.
  fs::path partial = folder;
  partial += ".partial";
  std::error_code error;
  fs::remove_all(partial, error);
  if (!fs::create_directories(partial, error) || !WriteFiles(partial, record)) {
    fs::remove_all(partial, error);
    return false;
  }
  fs::remove_all(folder, error);
  fs::rename(partial, folder, error);
  if (!error) return true;
  fs::remove_all(partial, error);
  return false;
}

fs::path LastRunFolder() {
  const fs::path base = desktop::UserStateFolder();
  return base.empty() ? base : base / "last-run";
}
