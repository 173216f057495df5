#include "vision/piece_finding.h"

#include <cstdlib>
#include <optional>

#include "pacing/run_stop.h"
#include "pacing/screen_anchors.h"
#include "vision/strip_pieces.h"
#include "vision/tray_scanning.h"

namespace {

bool SameShape(const elem& a, const elem& b) {
  return a.rows == b.rows && a.cols == b.cols && a.masks == b.masks;
}

bool Looks(const StripPiece& seen, const PieceLook& piece) {
  return std::array<uint8_t, 3>{seen.blue, seen.green, seen.red} ==
             piece.colour &&
         SameShape(seen.shape, *piece.shape);
}

// Which edges of the strip are known to be the tray's own ends: the last
// scroll that way did not move it.
struct TrayEnds {
  bool left = false;
  bool right = false;
};

// A piece cut by the strip's edge may still be scrolled into view whole; one
// that touches an edge where the tray ends is whole (a tray with no margin
// after its last piece).
bool WhollyInView(const StripPiece& seen, int32_t stripWidth, TrayEnds ends) {
  return (seen.minX > 0 || ends.left) &&
         (seen.maxX < stripWidth - 1 || ends.right);
}

// Its left-most column's and top row's cell centres, in the strip.
PixelPosition FirstCentres(const StripPiece& seen) {
  PixelPosition first{INT32_MAX, INT32_MAX};
  for (const PixelPosition& centre : seen.cellCentres) {
    first.x = std::min(first.x, centre.x);
    first.y = std::min(first.y, centre.y);
  }
  return first;
}

// Where the first piece lay when the tray was read, within a pixel.
bool AtTheFirstSpot(const StripPiece& seen) {
  const PixelPosition first = FirstCentres(seen);
  return std::abs(first.x + stripLeftColumn - trayLeftX) <= 1 &&
         std::abs(first.y + trayTopRow - trayTopY) <= 1;
}

// The screen centre of the top-row cell grabColumn columns from the left:
// cellCentres run row-major, so it comes after the top row's cells left of
// it.
desktop::Point GrabCentre(const StripPiece& seen, int32_t grabColumn) {
  const elem& shape = seen.shape;
  size_t index = 0;
  for (int32_t column = 0; column < grabColumn; ++column)
    index += ColumnBit(shape.masks[0], shape.cols, column) ? 1 : 0;
  const PixelPosition centre = seen.cellCentres[index];
  return {centre.x + stripLeftColumn, centre.y + trayTopRow};
}

// The prescribed grab point counts the piece's columns at the board's
// pitch: kept where it lies within a quarter of the tray's pitch of the
// grabbed cell's centre (a tray at the board's pitch), the cell's own centre
// otherwise.
desktop::Point Prescribed(desktop::Point own, desktop::Point prescribed,
                          long double trayPitch) {
  const long double near = trayPitch / 4;
  if (std::abs(own.x - prescribed.x) <= near &&
      std::abs(own.y - prescribed.y) <= near)
    return prescribed;
  return own;
}

// The piece in the strip as it shows now, if it is there. One look is
// enough where the piece lies at the first piece's spot (the tray closed
// up); anything else is judged on a strip that has stopped changing (a tray
// may still be sliding its pieces into their places).
std::optional<desktop::Point> FindInView(const PieceLook& piece,
                                         int32_t grabColumn,
                                         desktop::Point prescribed,
                                         TrayEnds ends) {
  ScreenFrame strip;
  LookAtTrayStripOnce(strip);
  for (const bool settled : {false, true}) {
    if (settled && !LookAtTrayStrip(strip)) return std::nullopt;
    const StripPieces found = FindStripPieces(strip, boardMeanArea, boardPitch);
    const StripPiece* leftMost = nullptr;
    for (const StripPiece& seen : found.pieces) {
      if (!Looks(seen, piece) || !WhollyInView(seen, strip.width, ends)) continue;
      if (AtTheFirstSpot(seen))
        return Prescribed(GrabCentre(seen, grabColumn), prescribed,
                          found.trayPitch);
      if (leftMost == nullptr) leftMost = &seen;
    }
    if (settled && leftMost != nullptr)
      return GrabCentre(*leftMost, grabColumn);
  }
  return std::nullopt;
}

}  // namespace

desktop::Point FindPieceInTray(const PieceLook& piece, int32_t grabColumn,
                               desktop::Point prescribed) {
  TrayEnds ends;
  for (const bool towardsEnd : {true, false}) {
    // A tray that never stops moving gives up as the scan does.
    for (int64_t scrolled = 0;
         scrolled <=
         int64_t{kMaxTrayScreens} * (stripRightColumn - stripLeftColumn);) {
      if (const std::optional<desktop::Point> grab =
              FindInView(piece, grabColumn, prescribed, ends))
        return *grab;
      const int32_t moved = ScrollTrayStep(towardsEnd);
      if (moved <= 0) {
        // At this end of the tray: a piece flush with it is whole.
        (towardsEnd ? ends.right : ends.left) = true;
        if (const std::optional<desktop::Point> grab =
                FindInView(piece, grabColumn, prescribed, ends))
          return *grab;
        break;
      }
      ends = {};
      scrolled += moved;
    }
  }
  throw RunStopped{RunStop::PieceMissing};
}
