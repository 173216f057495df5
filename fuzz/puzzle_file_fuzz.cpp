// The puzzle-file reader on any text. What it accepts must be a puzzle the
// rest of the program can hold (the documented limits, trimmed pieces,
// usable colours, a drawing style in its ranges), must turn into solver
// shapes within their limits, and
// must read back unchanged from its own formatting. What it rejects must
// name a line of the text.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_target.h"
#include "puzzles/puzzle.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/shapes.h"

namespace {

constexpr size_t kMaxCols = 32;
constexpr size_t kMaxRows = 255;
constexpr int kLightLevel = 210;

bool OnlyOf(const std::string& row, const char* allowed) {
  return row.find_first_not_of(allowed) == std::string::npos;
}

// Rows of one width from 1 to 32, 1 to 255 of them, of the allowed marks.
bool WellShaped(const std::vector<std::string>& rows, const char* allowed) {
  if (rows.empty() || rows.size() > kMaxRows) return false;
  const size_t width = rows.front().size();
  if (width == 0 || width > kMaxCols) return false;
  return std::all_of(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.size() == width && OnlyOf(row, allowed);
  });
}

// A cell in the first and last row and in the first and last column.
bool Trimmed(const std::vector<std::string>& rows) {
  const auto columnHasCell = [&](size_t k) {
    return std::any_of(rows.begin(), rows.end(),
                       [k](const std::string& row) { return row[k] == 'X'; });
  };
  return rows.front().find('X') != std::string::npos &&
         rows.back().find('X') != std::string::npos && columnHasCell(0) &&
         columnHasCell(rows.front().size() - 1);
}

bool UsableColour(const Rgb& colour) {
  const bool light = colour.red > kLightLevel && colour.green > kLightLevel &&
                     colour.blue > kLightLevel;
  return !light && !(colour == Rgb{});
}

// Each setting either left to the front end or within its range.
bool StyleInRange(const PuzzleStyle& style) {
  return (style.pitch == 0 || (style.pitch >= 10 && style.pitch <= 80)) &&
         style.trayMargin >= -1 && style.trayMargin <= 2000;
}

void CheckAccepted(const Puzzle& puzzle) {
  FuzzCheck(WellShaped(puzzle.board, ".#"), "board rows out of shape");
  FuzzCheck(StyleInRange(puzzle.style), "a style setting out of range");
  // Pieces may share a colour: trays repeat colours.
  for (const PuzzlePiece& piece : puzzle.pieces) {
    FuzzCheck(WellShaped(piece.rows, "X."), "piece rows out of shape");
    FuzzCheck(Trimmed(piece.rows), "piece not trimmed");
    if (piece.hasColour)
      FuzzCheck(UsableColour(piece.colour), "light or black piece colour");
  }
}

void CheckShapes(const Puzzle& puzzle) {
  const Tpole board = BoardOf(puzzle);
  Tfishki shapes = PiecesOf(puzzle);
  FuzzCheck(BoardWithinLimits(board), "board shape outside its limits");
  for (const elem& piece : shapes)
    FuzzCheck(PieceWithinLimits(piece), "piece shape outside its limits");
  EnumeratePlacements(board, shapes);
}

void CheckRoundTrip(const Puzzle& puzzle) {
  Puzzle again;
  PuzzleError error;
  FuzzCheck(ParsePuzzle(FormatPuzzle(puzzle), again, error),
            "a formatted puzzle does not read back");
  FuzzCheck(again == puzzle, "a formatted puzzle reads back changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Puzzle puzzle;
  PuzzleError error;
  if (!ParsePuzzle(text, puzzle, error)) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    FuzzCheck(!error.message.empty(), "an error without a message");
    FuzzCheck(error.line >= 0 && error.line <= lines,
              "an error naming a line the text does not have");
    return 0;
  }
  CheckAccepted(puzzle);
  CheckShapes(puzzle);
  CheckRoundTrip(puzzle);
  return 0;
}
