#include "vision/still_reading.h"

#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"
#include "vision/tray_scanning.h"

ReadOutcome ReadStillPicture(const ScreenFrame* stitchedTray) {
  boardMeanArea = ReadCapturedBoard();
  const ReadOutcome boardOutcome = BoardOutcome(boardMeanArea);
  if (boardOutcome != ReadOutcome::Read) return boardOutcome;
  boardPitch = cellPitch;  // the pieces' scans will overwrite cellPitch
  TrayGeometry geometry;
  if (!LocateTrayStrip(screenFrame.width, geometry)) return ReadOutcome::NoTray;
  if (stitchedTray != nullptr) {
    AssignFrame(trayFrame, *stitchedTray);
  } else {
    SetFrameSize(trayFrame, geometry.trayWidth, trayEndRow - trayTopRow);
    CopyFrame(trayFrame, 0, 0, trayFrame.width, trayFrame.height, screenFrame,
              0, trayTopRow);
  }
  return ExtractPieces(boardMeanArea, trayTopRow);
}

bool PieceReachesTrayEnd(size_t piece) {
  return pieceSightings[piece].colour.maxX >= trayFrame.width - 1;
}
