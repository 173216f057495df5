#include "vision/board_reading.h"

#include <cstring>

#include "solver/bits.h"
#include "solver/shapes.h"
#include "vision/lattice.h"

namespace {

constexpr uint8_t kWhite = 255;

void SetBoardFromLattice() {
  board.rows = static_cast<uint8_t>(latticeGrid.size());
  board.cols = static_cast<uint8_t>(latticeGrid.front().size());
  board.masks.assign(board.rows, 0);
  boardRightX = centreMaxX;
  boardTopY = centreMinY;
  for (size_t j = 0; j < latticeGrid.size(); ++j)
    board.masks[j] = LatticeRowMask(latticeGrid[j], 0);
}

}  // namespace

bool LatticeTooLarge() {
  return latticeGrid.size() > static_cast<size_t>(kMaxShapeRows) ||
         (!latticeGrid.empty() &&
          latticeGrid.front().size() > static_cast<size_t>(kMaxShapeCols));
}

void BlackenOuterRing(ScreenFrame& frame) {
  const int32_t w = frame.width;
  const int32_t h = frame.height;
  if (w <= 0 || h <= 0) return;
  std::memset(PixelAt(frame, 0, 0), 0, 3 * static_cast<size_t>(w));
  std::memset(PixelAt(frame, 0, h - 1), 0, 3 * static_cast<size_t>(w));
  for (int32_t y = 1; y < h - 1; ++y) {
    SetPixel(frame, 0, y, 0, 0, 0);
    SetPixel(frame, w - 1, y, 0, 0, 0);
  }
}

int32_t LatticeRowMask(const std::vector<uint8_t>& row, uint8_t marked) {
  return static_cast<int32_t>(RowMask(row, marked));
}

void CaptureScreen() {
  CopyFromScreen(screenFrame, 0, 0, screenFrame.width, screenFrame.height, 0,
                 0);
}

long double ReadBoard() {
  CaptureScreen();
  return ReadCapturedBoard();
}

long double ReadCapturedBoard() {
  BlackenOuterRing(screenFrame);
  const long double meanArea = ScanLattice(kWhite, kWhite, kWhite, screenFrame);
  if (!(meanArea > 0)) return meanArea;
  // Squares were found but none near their mean area: no lattice to read.
  if (latticeGrid.empty()) return 0;
  if (!LatticeTooLarge()) SetBoardFromLattice();
  return meanArea;
}

ReadOutcome BoardOutcome(long double meanArea) {
  if (!(meanArea > 0)) return ReadOutcome::NoBoard;
  if (LatticeTooLarge()) return ReadOutcome::BoardTooLarge;
  return ReadOutcome::Read;
}
