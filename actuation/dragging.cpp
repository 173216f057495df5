#include "actuation/dragging.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pacing/desktop_area.h"
#include "pacing/guarded_input.h"
#include "pacing/pace.h"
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

using Pixel = std::array<uint8_t, 3>;  // blue, green, red

// A row of desktop pixels from frame pixel (x, y) to the desktop's right edge.
std::vector<uint8_t> ScreenRow(int32_t x, int32_t y) {
  const int32_t width = std::max(desktop::GetScreenRect().width - x, 1);
  std::vector<uint8_t> row(3 * static_cast<size_t>(width));
  uint8_t* rows[1] = {row.data()};
  if (!CopyDesktopRect({rows, width, 1}, 0, 0, width, 1, x, y))
    throw RunStopped{RunStop::ScreenUnreadable};
  return row;
}

Pixel ScreenPixel(int32_t x, int32_t y) {
  Pixel pixel{};
  uint8_t* rows[1] = {pixel.data()};
  if (!CopyDesktopRect({rows, 1, 1}, 0, 0, 1, 1, x, y))
    throw RunStopped{RunStop::ScreenUnreadable};
  return pixel;
}

// A board cell shows pure white while it is free.
bool ShowsFreeCell(const Pixel& pixel) { return pixel == Pixel{255, 255, 255}; }

// A drop the puzzle refused leaves the target cell free, and every later
// drag would take the wrong piece.
bool DropTaken(const DragPoints& points) {
  return !ShowsFreeCell(ScreenPixel(points.targetX, points.targetY));
}

// A puzzle slower than the release's pause (a busy one, say) shows the
// drop only later: the target cell is watched this much longer, every
// kDropLookPause ticks, before a drop counts as refused.
constexpr int32_t kLateDropTicks = 500;  // 1 s
constexpr int32_t kDropLookPause = 5;

bool DropTakenLate(const DragPoints& points) {
  for (int32_t i = 0; i < kLateDropTicks / (kDropLookPause + 1); ++i) {
    WaitTicks(kDropLookPause);
    if (DropTaken(points)) return true;
  }
  return false;
}

// The centres of the board cells the piece covers once dropped.
std::vector<desktop::Point> TargetCells(const elem& piece,
                                        const Tplace& placement) {
  std::vector<desktop::Point> cells;
  for (int32_t r = 0; r < piece.rows; ++r)
    for (int32_t bit = 0; bit < piece.cols; ++bit)
      if ((static_cast<uint32_t>(piece.masks[r]) >> bit) & 1u)
        cells.push_back(
            {RoundHalfUp(boardRightX - (bit + placement.shift) * boardPitch),
             RoundHalfUp((placement.row + r) * boardPitch + boardTopY)});
  return cells;
}

// The held piece lies over all its target cells: only within half a cell
// of its place, so a puzzle still drawing the glide shows no free target
// cell any more. One cell alone could be covered by another cell of the
// piece on its way.
bool CoversTargetCells(const std::vector<desktop::Point>& cells) {
  for (const desktop::Point& cell : cells)
    if (ShowsFreeCell(ScreenPixel(cell.x, cell.y))) return false;
  return true;
}

// What the quick pace looks at around one drop: the target cell, and the
// tray's top row of cells from the first piece's spot on, which closes up
// behind a placed piece or takes a refused one back.
struct DropScene {
  Pixel target;
  std::vector<uint8_t> trayRow;
};

DropScene LookAtDropScene(const DragPoints& points) {
  const int32_t trayFrom = RoundHalfUp(trayLeftX - boardPitch / 2);
  return {ScreenPixel(points.targetX, points.targetY),
          ScreenRow(std::max(trayFrom, 0), trayTopY)};
}

// The press, the glide and the release of one piece, each pause ended early
// in quick pace once the puzzle shows its answer.
void DragOnePiece(const DragPoints& points,
                  const std::vector<desktop::Point>& targetCells) {
  MoveCursor(points.grabX, points.grabY);
  PauseWithoutAnswer(kPressPause);
  const bool quick = runPace == Pace::Quick;
  const Pixel underPointer =
      quick ? ScreenPixel(points.grabX, points.grabY) : Pixel{};
  PressButton();
  // The piece was taken up: the picture under the pointer changed.
  PauseUntilAnswered(kPressPause, [&] {
    return ScreenPixel(points.grabX, points.grabY) != underPointer;
  });
  const GlidePace glide = GlidePaceFor(kGlideSteps);
  GlideCursor(points.targetX, points.targetY, glide.steps, glide.stepTicks);
  // The piece followed the pointer to its place.
  const bool caughtUp = PauseUntilAnswered(
      kReleasePause, [&] { return CoversTargetCells(targetCells); });
  DropScene held;
  if (caughtUp) held = LookAtDropScene(points);
  ReleaseButton();
  // The drop was answered: the tray closed up behind the piece or took it
  // back, or the target cell changed. A puzzle that shows neither, or was
  // still behind with the glide (any change could be the glide), gets the
  // whole pause.
  if (!caughtUp) {
    WaitTicks(kReleasePause);
    return;
  }
  PauseUntilAnswered(kReleasePause, [&] {
    const DropScene now = LookAtDropScene(points);
    return now.trayRow != held.trayRow || now.target != held.target;
  });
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
    DragOnePiece(points, TargetCells(piece, placement));
    if (!DropTaken(points) && !DropTakenLate(points))
      throw RunStopped{RunStop::DropIgnored};
  }
}
