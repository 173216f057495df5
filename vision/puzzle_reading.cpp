#include "vision/puzzle_reading.h"

#include <algorithm>

#include "pacing/rounding.h"
#include "pacing/screen_anchors.h"
#include "puzzles/puzzle_shapes.h"
#include "solver/shapes.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"
#include "vision/tray_scanning.h"

namespace {

ReadOutcome ReadTheBoard(const PictureSource& source, ReadingWatcher& watcher) {
  if (source.screenshot != nullptr)
    AssignFrame(screenFrame, *source.screenshot);
  else
    CaptureScreen();
  watcher.Captured(screenFrame);
  boardMeanArea = ReadCapturedBoard();
  const ReadOutcome outcome = BoardOutcome(boardMeanArea);
  // Kept for the dragging and the annotation: the pieces' scans overwrite
  // cellPitch.
  if (outcome == ReadOutcome::Read) boardPitch = cellPitch;
  return outcome;
}

// The tray of a still picture: the stitched one given, or the strip as the
// picture shows it. From the picture itself, not from screenFrame: the
// board's reading blackened screenFrame's outer ring, which would hide a
// piece cut by the picture's right edge.
ReadOutcome TakeStillTray(const PictureSource& source) {
  const ReadOutcome strip = LocateTrayStrip();
  if (strip != ReadOutcome::Read) return strip;
  if (source.stitchedTray != nullptr) {
    AssignFrame(trayFrame, *source.stitchedTray);
  } else {
    SetFrameSize(trayFrame, stripRightColumn - stripLeftColumn,
                 trayEndRow - trayTopRow);
    CopyFrame(trayFrame, 0, 0, trayFrame.width, trayFrame.height,
              *source.screenshot, stripLeftColumn, trayTopRow);
  }
  return ReadOutcome::Read;
}

template <typename Work>
ReadOutcome Stage(ReadingWatcher& watcher, ReadingStage stage, Work work) {
  watcher.StageStarts(stage);
  const ReadOutcome outcome = work();
  watcher.StageEnds(stage, outcome);
  return outcome;
}

}  // namespace

ReadOutcome ReadPuzzle(const PictureSource& source, ReadingWatcher& watcher) {
  ReadOutcome outcome = Stage(watcher, ReadingStage::Board,
                              [&] { return ReadTheBoard(source, watcher); });
  if (outcome != ReadOutcome::Read) return outcome;
  outcome = Stage(watcher, ReadingStage::Tray, [&] {
    return source.screenshot != nullptr ? TakeStillTray(source) : ScanTray();
  });
  if (outcome != ReadOutcome::Read) return outcome;
  return Stage(watcher, ReadingStage::Pieces, [] {
    return ExtractPieces(boardMeanArea, trayTopRow, stripLeftColumn);
  });
}

ReadOutcome ReadPuzzle(const PictureSource& source) {
  ReadingWatcher unwatched;
  return ReadPuzzle(source, unwatched);
}

Puzzle PuzzleAsRead(bool withPieces) {
  if (!withPieces) return PuzzleOf(board, {}, {});
  std::vector<Rgb> colours;
  for (const PieceSighting& sighting : pieceSightings)
    colours.push_back(
        Rgb{sighting.colour.red, sighting.colour.green, sighting.colour.blue});
  return PuzzleOf(board, pieces, colours);
}

bool PiecesWereRead(ReadOutcome outcome) {
  return outcome == ReadOutcome::Read || outcome == ReadOutcome::NoPieces ||
         outcome == ReadOutcome::PieceTooLarge;
}

bool PieceReachesTrayEnd(size_t piece) {
  return pieceSightings[piece].colour.maxX >= trayFrame.width - 1;
}

namespace {

// Something as tall as half a board cell in the strip's last column, where
// that is the picture's own: a piece the picture's edge cuts, however
// little of it shows (a scroll bar is thinner). The extraction has turned
// the tray's background black.
bool PieceCutByThePictureEdge() {
  if (stripRightColumn < screenFrame.width || trayFrame.width <= 0) return false;
  const int32_t tallEnough = std::max(1, RoundHalfUp(boardPitch / 2));
  const int32_t lastColumn = trayFrame.width - 1;
  int32_t run = 0;
  for (int32_t y = 0; y < trayFrame.height; ++y) {
    const uint8_t* p = PixelAt(trayFrame, lastColumn, y);
    run = (p[0] | p[1] | p[2]) == 0 ? 0 : run + 1;
    if (run >= tallEnough) return true;
  }
  return false;
}

}  // namespace

bool TrayMayContinue() {
  if (PieceCutByThePictureEdge()) return true;
  if (pieceSightings.empty()) return false;
  int32_t widestGap = RoundHalfUp(boardPitch);
  int32_t lastEnd = pieceSightings.front().colour.maxX;
  for (const PieceSighting& sighting : pieceSightings) {
    widestGap = std::max(widestGap, sighting.colour.minX - lastEnd - 1);
    lastEnd = std::max(lastEnd, sighting.colour.maxX);
  }
  return trayFrame.width - 1 - lastEnd <= widestGap;
}
