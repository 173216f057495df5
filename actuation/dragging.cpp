#include "actuation/dragging.h"

#include "pacing/pacing.h"
#include "pacing/rounding.h"
#include "pacing/screen_anchors.h"
#include "platform/desktop.h"
#include "solver/search.h"

namespace {
constexpr int32_t kGlideSteps = 40;
constexpr int32_t kPressPause = 30;     // periods around the press
constexpr int32_t kReleasePause = 200;  // periods around the release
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
    desktop::SetCursor(points.grabX, points.grabY);
    WaitTicks(kPressPause);
    desktop::PressLeft();
    WaitTicks(kPressPause);
    GlideCursor(points.targetX, points.targetY, kGlideSteps);
    WaitTicks(kReleasePause);
    desktop::ReleaseLeft();
    WaitTicks(kReleasePause);
  }
}
