#include "actuation/dragging.h"

#include "pacing/desktop_area.h"
#include "pacing/guarded_input.h"
#include "pacing/pacing.h"
#include "pacing/rounding.h"
#include "pacing/run_stop.h"
#include "pacing/screen_anchors.h"
#include "platform/desktop.h"
#include "solver/search.h"

namespace {
constexpr int32_t kGlideSteps = 40;
constexpr int32_t kPressPause = 30;     // periods around the press
constexpr int32_t kReleasePause = 200;  // periods around the release

// A board cell shows pure white while it is free: a drop the puzzle refused
// leaves the target cell so, and every later drag would take the wrong
// piece.
bool DropTaken(const DragPoints& points) {
  uint8_t pixel[3] = {};
  uint8_t* rows[1] = {pixel};
  if (!CopyDesktopRect({rows, 1, 1}, 0, 0, 1, 1, points.targetX,
                       points.targetY))
    throw RunStopped{RunStop::ScreenUnreadable};
  return pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255;
}

}  // namespace

int32_t GrabCellBit(const elem& piece) {
  const auto row = static_cast<uint32_t>(piece.masks[0]);
  int32_t bit = 0;
  while (bit < 31 && (row & (uint32_t{1} << bit)) == 0) ++bit;
  return bit;
}

DragPoints DragPointsFor(const elem& piece, const Tplace& placement) {
  const int32_t t = GrabCellBit(piece);
  const int32_t columnsFromLeft = piece.cols - t - 1;
  const int32_t columnsFromBoardRight = t + placement.shift;
  DragPoints points;
  points.grabX = RoundHalfUp(columnsFromLeft * boardPitch + trayLeftX);
  points.grabY = trayTopY;
  points.targetX =
      RoundHalfUp(boardRightX - columnsFromBoardRight * boardPitch);
  points.targetY = RoundHalfUp(placement.row * boardPitch + boardTopY);
  return points;
}

void DragPieces(PieceProgress beforePiece) {
  for (size_t level = 0; level < searchStack.size(); ++level) {
    if (beforePiece != nullptr) beforePiece(level, searchStack.size());
    const elem& piece = pieces[level];
    const Tplace& placement = piece.placements[searchStack[level].current];
    const DragPoints points = DragPointsFor(piece, placement);
    MoveCursor(points.grabX, points.grabY);
    WaitTicks(kPressPause);
    PressButton();
    WaitTicks(kPressPause);
    GlideCursor(points.targetX, points.targetY, kGlideSteps);
    WaitTicks(kReleasePause);
    ReleaseButton();
    WaitTicks(kReleasePause);
    if (!DropTaken(points)) throw RunStopped{RunStop::DropIgnored};
  }
}
