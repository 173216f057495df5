// The record of a run: what the solver saw, kept in a per-user folder so a
// failed run can be looked at (and read again with karvento-read) later.
//
//   screen.png   the capture
//   tray.png     the stitched tray, when the scan got that far
//   puzzle.txt   the board and pieces as read, when the board was read
//   run.txt      the final title, the pace, the seconds of each phase (and
//                per piece placed), the tray's scroll steps, and whether the
//                run left the tray scrolled
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "puzzles/puzzle.h"
#include "vision/frame.h"

// The phase in which the pieces are dragged; run.txt also gives its seconds
// per piece.
constexpr const char* kPlacingPhase = "placing";

struct PhaseTime {
  std::string phase;  // "reading the board", "searching", ...
  long double seconds;
};

struct RunRecord {
  ScreenFrame screen;  // empty until captured
  ScreenFrame tray;    // empty unless the tray was scanned
  bool boardRead = false;
  Puzzle puzzle;  // as read; pieces only once they were read
  std::string title;
  std::string pace;  // "prescribed" or "quick"
  std::vector<PhaseTime> phases;
  int64_t piecesPlaced = 0;  // set once every piece was dragged
  std::vector<int32_t> scrollSteps;
  bool trayLeftScrolled = false;  // stopped during the scan
};

// The text of run.txt.
std::string RunText(const RunRecord& record);

// Moves a folder, as std::filesystem::rename does; error is set on failure.
using FolderRename = void (*)(const std::filesystem::path& from,
                              const std::filesystem::path& to,
                              std::error_code& error);
void RenameFolder(const std::filesystem::path& from,
                  const std::filesystem::path& to, std::error_code& error);

// Replaces the folder's record with this one, so it holds the last record
// only; a record that cannot be written whole, or swapped in, leaves the
// previous one. False when nothing was written. Whenever the process stops,
// one whole record exists beside the folder if not in it, and the next call
// first completes the swap it was in. The renames go through `rename` (a
// test makes one fail, or stops there).
bool WriteRunRecord(const std::filesystem::path& folder,
                    const RunRecord& record,
                    FolderRename rename = RenameFolder);

// Where the solver keeps the record of its last run; empty when the desktop
// has no per-user folder.
std::filesystem::path LastRunFolder();
