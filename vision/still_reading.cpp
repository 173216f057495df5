#include "vision/still_reading.h"

#include <algorithm>

#include "pacing/rounding.h"
#include "pacing/screen_anchors.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"
#include "vision/tray_scanning.h"

ReadOutcome ReadStillPicture(const ScreenFrame& picture,
                             const ScreenFrame* stitchedTray) {
  AssignFrame(screenFrame, picture);
  boardMeanArea = ReadCapturedBoard();
  const ReadOutcome boardOutcome = BoardOutcome(boardMeanArea);
  if (boardOutcome != ReadOutcome::Read) return boardOutcome;
  boardPitch = cellPitch;  // the pieces' scans will overwrite cellPitch
  TrayGeometry geometry;
  if (!LocateTrayStrip(screenFrame.width, geometry)) return ReadOutcome::NoTray;
  if (stitchedTray != nullptr) {
    AssignFrame(trayFrame, *stitchedTray);
  } else {
    // From the picture itself: the board's reading blackened screenFrame's
    // outer ring, which would hide a piece cut by the picture's right edge.
    SetFrameSize(trayFrame, picture.width, trayEndRow - trayTopRow);
    CopyFrame(trayFrame, 0, 0, trayFrame.width, trayFrame.height, picture, 0,
              trayTopRow);
  }
  return ExtractPieces(boardMeanArea, trayTopRow);
}

bool PieceReachesTrayEnd(size_t piece) {
  return pieceSightings[piece].colour.maxX >= trayFrame.width - 1;
}

bool PiecesWereRead(ReadOutcome outcome) {
  return outcome == ReadOutcome::Read || outcome == ReadOutcome::NoPieces ||
         outcome == ReadOutcome::PieceTooLarge;
}

bool TrayMayContinue() {
  if (pieceSightings.empty()) return false;
  int32_t widestGap = RoundHalfUp(boardPitch);
  int32_t lastEnd = pieceSightings.front().colour.maxX;
  for (const PieceSighting& sighting : pieceSightings) {
    widestGap = std::max(widestGap, sighting.colour.minX - lastEnd - 1);
    lastEnd = std::max(lastEnd, sighting.colour.maxX);
  }
  return trayFrame.width - 1 - lastEnd <= widestGap;
}
