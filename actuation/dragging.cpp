#include "actuation/dragging.h"

#include "pacing/desktop_area.h"
#include "pacing/guarded_input.h"
#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "pacing/rounding.h"
#include "pacing/run_stop.h"
#include "pacing/screen_anchors.h"
#include "solver/search.h"

namespace {
constexpr int32_t kGlideSteps = 40;
constexpr int32_t kPressPause = 30;     // periods around the press
constexpr int32_t kReleasePause = 200;  // periods around the release

ShownColour ScreenPixel(desktop::Point at) {
  ShownColour pixel{};
  uint8_t* rows[1] = {pixel.data()};
  if (!CopyDesktopRect({rows, 1, 1}, 0, 0, 1, 1, at.x, at.y))
    throw RunStopped{RunStop::ScreenUnreadable};
  return pixel;
}

// The board cells a piece covers once dropped, and what shows there once
// the drop is taken: the piece's colour, or (its colour unknown) anything
// but the free board's pure white.
struct DropSight {
  std::vector<desktop::Point> cells;
  const ShownColour* colour;
};

bool ShowsPiece(const DropSight& drop, const ShownColour& pixel) {
  if (drop.colour != nullptr) return pixel == *drop.colour;
  return pixel != ShownColour{255, 255, 255};
}

// Every target cell: one alone could show another piece, or the held one
// on its way.
bool DropShows(const DropSight& drop) {
  for (const desktop::Point& cell : drop.cells)
    if (!ShowsPiece(drop, ScreenPixel(cell))) return false;
  return true;
}

// One colour on every target cell, and not free board: the piece lies
// there, drawn otherwise (lighter while the pointer is over it, say).
bool ShowsOneColour(const DropSight& drop) {
  const ShownColour first = ScreenPixel(drop.cells.front());
  if (first == ShownColour{255, 255, 255}) return false;
  for (const desktop::Point& cell : drop.cells)
    if (ScreenPixel(cell) != first) return false;
  return true;
}

// A puzzle slower than the release's pause shows the drop only later: the
// target cells are watched this much longer before a drop counts as
// refused.
constexpr int32_t kLateDropTicks = 500;  // 1 s
constexpr int32_t kDropLookPause = 5;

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

// The press, the glide and the release of one piece. The quick pace waits
// for no sight of the piece in flight (many puzzles show none): it rests
// for a frame before the press and the release, and only the drop's answer
// ends its last pause early. True when the drop showed.
bool DragOnePiece(const DragPoints& points, const DropSight& drop) {
  MoveCursor(points.grabX, points.grabY);
  PauseWithoutAnswer(kPressPause);
  PressButton();
  PauseWithoutAnswer(kPressPause);
  const GlidePace glide = GlidePaceFor(kGlideSteps);
  GlideCursor(points.targetX, points.targetY, glide.steps, glide.stepTicks);
  PauseWithoutAnswer(kReleasePause);
  ReleaseButton();
  const int64_t releasedAt = desktop::ReadPerformanceCounter();
  const Answered shows = [&] { return DropShows(drop); };
  PauseUntilAnsweredAfterLag(kReleasePause, shows);
  WaitOutPuzzleLag(releasedAt);
  if (shows()) return true;
  // Some puzzles light the piece under the pointer: with the pointer a
  // pitch right of the board, the drop shows in the piece's own colour.
  if (drop.colour != nullptr && ShowsOneColour(drop)) {
    MoveCursor(RoundHalfUp(boardRightX + boardPitch), points.targetY);
    PauseUntilAnswered(kPressPause, shows);
  }
  return shows() || WatchForLateAnswer(kLateDropTicks, kDropLookPause, shows);
}

// Where the piece is grabbed: found by sight, or where the first piece lay.
DragPoints GrabbedWhereItLies(const elem& piece, const Tplace& placement,
                              size_t level, const TraySight* sight) {
  DragPoints points = DragPointsFor(piece, placement);
  if (sight == nullptr || !sight->findGrab) return points;
  const int32_t grabColumn = piece.cols - GrabCellBit(piece) - 1;
  const desktop::Point grab =
      sight->findGrab(level, grabColumn, {points.grabX, points.grabY});
  points.grabX = grab.x;
  points.grabY = grab.y;
  return points;
}

// The prescribed pace for the scope's life, whatever the run's pace.
class PrescribedPace {
 public:
  PrescribedPace() : saved_(runPace) { runPace = Pace::Prescribed; }
  ~PrescribedPace() { runPace = saved_; }
  PrescribedPace(const PrescribedPace&) = delete;
  PrescribedPace& operator=(const PrescribedPace&) = delete;

 private:
  Pace saved_;
};

void PlaceOnePiece(size_t level, const TraySight* sight) {
  const elem& piece = pieces[level];
  const Tplace& placement = piece.placements[searchStack[level].current];
  const DropSight drop{TargetCells(piece, placement),
                       sight != nullptr && level < sight->colours.size()
                           ? &sight->colours[level]
                           : nullptr};
  if (DragOnePiece(GrabbedWhereItLies(piece, placement, level, sight), drop))
    return;
  // A puzzle may refuse a hurried drop (one that wants the pointer to rest
  // longer, say): the piece went back, and is taken once more, unhurried.
  if (runPace == Pace::Quick) {
    const PrescribedPace unhurried;
    if (DragOnePiece(GrabbedWhereItLies(piece, placement, level, sight), drop))
      return;
  }
  throw RunStopped{RunStop::DropIgnored};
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
  const long double trayStep = trayPiecePitch > 0 ? trayPiecePitch : boardPitch;
  points.grabX = RoundHalfUp(columnsFromLeft * trayStep + trayLeftX);
  points.grabY = trayTopY;
  points.targetX =
      RoundHalfUp(boardRightX - columnsFromBoardRight * boardPitch);
  points.targetY = RoundHalfUp(placement.row * boardPitch + boardTopY);
  return points;
}

void DragPieces(PieceProgress beforePiece, const TraySight* sight) {
  for (size_t level = 0; level < searchStack.size(); ++level) {
    if (beforePiece != nullptr) beforePiece(level, searchStack.size());
    PlaceOnePiece(level, sight);
  }
}
