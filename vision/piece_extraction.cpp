#include "vision/piece_extraction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "solver/shapes.h"
#include "vision/lattice.h"

std::vector<PieceSighting> pieceSightings;

namespace {

constexpr long double kSamePitchShare = 0.02L;

PieceSighting SightingOf(const StripPiece& piece, long double trayPitch) {
  PieceSighting seen{ColourEntry{piece.blue, piece.green, piece.red, 0,
                                 piece.minX, piece.minY, piece.maxX,
                                 piece.maxY},
                     INT32_MAX, INT32_MAX, trayPitch, piece.cellCentres};
  for (const PixelPosition& centre : piece.cellCentres) {
    seen.firstCentreX = std::min(seen.firstCentreX, centre.x);
    seen.firstCentreY = std::min(seen.firstCentreY, centre.y);
  }
  return seen;
}

}  // namespace

void CopyLeftEdge(ScreenFrame& frame) {
  if (frame.width < 2) return;
  for (int32_t y = 0; y < frame.height; ++y)
    std::memcpy(PixelAt(frame, 0, y), PixelAt(frame, 1, y), 3);
}

bool StripShowsAPiece(const ScreenFrame& strip, long double meanArea,
                      long double pitch) {
  return !FindStripPieces(strip, meanArea, pitch).pieces.empty();
}

ReadOutcome ExtractPieces(long double meanArea, int32_t stripTopRow,
                          int32_t stripLeftColumn) {
  CopyLeftEdge(trayFrame);
  const StripPieces found = ReadStripPieces(trayFrame, meanArea, boardPitch);
  pieces.clear();
  pieceSightings.clear();
  for (const StripPiece& piece : found.pieces) {
    pieces.push_back(piece.shape);
    pieceSightings.push_back(SightingOf(piece, found.trayPitch));
  }
  if (!pieceSightings.empty()) {
    trayLeftX = pieceSightings[0].firstCentreX + stripLeftColumn;
    trayTopY = pieceSightings[0].firstCentreY + stripTopRow;
    // Within what the centres' rounding leaves, a tray at the board's pitch:
    // its drags stay exactly the prescribed ones.
    trayPiecePitch =
        std::fabs(found.trayPitch - boardPitch) <= kSamePitchShare * boardPitch
            ? boardPitch
            : found.trayPitch;
  }
  if (found.pieceTooLarge) return ReadOutcome::PieceTooLarge;
  return pieces.empty() ? ReadOutcome::NoPieces : ReadOutcome::Read;
}
