#include "vision/piece_extraction.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "pacing/rounding.h"
#include "solver/shapes.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"

std::vector<PieceSighting> pieceSightings;

namespace {

uint32_t PackedColour(const uint8_t* pixel) {
  return pixel[0] | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
}

ColourEntry NewEntry(const uint8_t* pixel, int32_t x, int32_t y) {
  return ColourEntry{pixel[0], pixel[1], pixel[2], 1, x, y, x, y};
}

void CountPixel(ColourEntry& entry, int32_t x, int32_t y) {
  ++entry.count;
  entry.minX = std::min(entry.minX, x);
  entry.maxX = std::max(entry.maxX, x);
  entry.minY = std::min(entry.minY, y);
  entry.maxY = std::max(entry.maxY, y);
}

// A frame whose rows are a rectangle of another frame's rows; writes through
// it change the other frame.
ScreenFrame FrameView(const ScreenFrame& frame, int32_t x0, int32_t y0,
                      int32_t width, int32_t height) {
  ScreenFrame view;
  view.width = width;
  view.height = height;
  view.rowTable.resize(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    view.rowTable[static_cast<size_t>(y)] = PixelAt(frame, x0, y0 + y);
  return view;
}

// The lattice scan of one colour over its box and the black frame of lines
// around it, which holds every pixel of the colour, so it finds what a scan of
// the whole frame would; the centres come back in frame coordinates.
long double ScanColourBox(const ScreenFrame& frame, const ColourEntry& entry) {
  const int32_t x0 = std::max(entry.minX - 1, 0);
  const int32_t y0 = std::max(entry.minY - 1, 0);
  const int32_t x1 = std::min(entry.maxX + 1, frame.width - 1);
  const int32_t y1 = std::min(entry.maxY + 1, frame.height - 1);
  const ScreenFrame view = FrameView(frame, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  const long double meanArea =
      ScanLattice(entry.red, entry.green, entry.blue, view);
  if (meanArea > 0 && !latticeGrid.empty()) {
    centreMinX += x0;
    centreMaxX += x0;
    centreMinY += y0;
    centreMaxY += y0;
  }
  return meanArea;
}

elem PieceFromLattice() {
  elem piece;
  piece.rows = static_cast<uint8_t>(latticeGrid.size());
  piece.cols = static_cast<uint8_t>(latticeGrid.front().size());
  piece.masks.reserve(latticeGrid.size());
  for (const std::vector<uint8_t>& row : latticeGrid)
    piece.masks.push_back(LatticeRowMask(row, 1));
  return piece;
}

// Whether the entry reads as a piece: enough pixels, a box that divides into
// cells, and square cells at the lattice scan.
bool ReadsAsPiece(ScreenFrame& frame, const ColourEntry& entry,
                  long double meanArea, long double pitch) {
  if (!IsPieceArea(entry.count, meanArea)) return false;
  if (!DrawDivisionLines(frame, entry, pitch)) return false;
  if (!(ScanColourBox(frame, entry) > 0)) return false;
  // Squares that all differ too much from their mean give no lattice.
  return !latticeGrid.empty();
}

// The lattice scan's results, put back as they were when this goes.
class LatticeResultsKept {
 public:
  LatticeResultsKept()
      : pitch_(cellPitch),
        grid_(latticeGrid),
        minX_(centreMinX),
        minY_(centreMinY),
        maxX_(centreMaxX),
        maxY_(centreMaxY) {}
  ~LatticeResultsKept() {
    cellPitch = pitch_;
    latticeGrid = std::move(grid_);
    centreMinX = minX_;
    centreMinY = minY_;
    centreMaxX = maxX_;
    centreMaxY = maxY_;
  }
  LatticeResultsKept(const LatticeResultsKept&) = delete;
  LatticeResultsKept& operator=(const LatticeResultsKept&) = delete;

 private:
  long double pitch_;
  std::vector<std::vector<uint8_t>> grid_;
  int32_t minX_, minY_, maxX_, maxY_;
};

enum class PieceRead { Read, Skipped, TooLarge };

PieceRead ReadPiece(const ColourEntry& entry, long double meanArea,
                    int32_t stripTopRow) {
  if (!ReadsAsPiece(trayFrame, entry, meanArea, boardPitch))
    return PieceRead::Skipped;
  if (LatticeTooLarge()) return PieceRead::TooLarge;
  pieces.push_back(PieceFromLattice());
  pieceSightings.push_back({entry, centreMinX, centreMinY});
  if (pieces.size() == 1) {
    trayLeftX = centreMinX;
    trayTopY = centreMinY + stripTopRow;
  }
  return PieceRead::Read;
}

}  // namespace

void CopyLeftEdge(ScreenFrame& frame) {
  if (frame.width < 2) return;
  for (int32_t y = 0; y < frame.height; ++y)
    std::memcpy(PixelAt(frame, 0, y), PixelAt(frame, 1, y), 3);
}

void BlackenLightPixels(ScreenFrame& frame) {
  for (int32_t y = 0; y < frame.height; ++y) {
    uint8_t* p = PixelAt(frame, 0, y);
    for (int32_t x = 0; x < frame.width; ++x, p += 3)
      if (IsLightPixel(p))
        p[0] = p[1] = p[2] = 0;
  }
}

std::vector<ColourEntry> TakeColourInventory(const ScreenFrame& frame) {
  std::vector<ColourEntry> inventory;
  std::unordered_map<uint32_t, size_t> entryOf;
  // Pieces are flat blocks, so most pixels repeat the colour just met.
  uint32_t lastColour = 0;
  size_t lastEntry = 0;
  for (int32_t x = 0; x < frame.width; ++x) {
    for (int32_t y = 0; y < frame.height; ++y) {
      const uint8_t* pixel = PixelAt(frame, x, y);
      const uint32_t colour = PackedColour(pixel);
      if (colour == 0) continue;
      if (colour == lastColour) {
        CountPixel(inventory[lastEntry], x, y);
        continue;
      }
      const auto [found, isNew] = entryOf.try_emplace(colour, inventory.size());
      if (isNew)
        inventory.push_back(NewEntry(pixel, x, y));
      else
        CountPixel(inventory[found->second], x, y);
      lastColour = colour;
      lastEntry = found->second;
    }
  }
  return inventory;
}

bool IsPieceArea(int32_t count, long double meanArea) {
  return meanArea > 0 && count / meanArea > pieceAreaRatio;
}

bool DrawDivisionLines(ScreenFrame& frame, const ColourEntry& entry,
                       long double pitch) {
  if (!(pitch > 0)) return false;
  const long double w = entry.maxX - entry.minX + 2;
  const long double h = entry.maxY - entry.minY + 2;
  const int32_t t = RoundHalfUp(w / pitch);
  const int32_t u = RoundHalfUp(h / pitch);
  if (t < 1 || u < 1) return false;
  const long double sx = w / t;
  const long double sy = h / u;
  for (int32_t v = 0; v <= t; ++v) {
    const int32_t x = RoundHalfUp(v * sx) + entry.minX - 1;
    DrawLine(frame, x, entry.minY - 1, x, entry.maxY + 2);
  }
  for (int32_t v = 0; v <= u; ++v) {
    const int32_t y = RoundHalfUp(v * sy) + entry.minY - 1;
    DrawLine(frame, entry.minX - 1, y, entry.maxX + 2, y);
  }
  return true;
}

bool StripShowsAPiece(const ScreenFrame& strip, long double meanArea,
                      long double pitch) {
  const LatticeResultsKept kept;
  ScreenFrame copy;
  SetFrameSize(copy, strip.width, strip.height);
  CopyFrame(copy, 0, 0, strip.width, strip.height, strip, 0, 0);
  BlackenLightPixels(copy);
  for (const ColourEntry& entry : TakeColourInventory(copy))
    if (ReadsAsPiece(copy, entry, meanArea, pitch)) return true;
  return false;
}

ReadOutcome ExtractPieces(long double meanArea, int32_t stripTopRow) {
  CopyLeftEdge(trayFrame);
  BlackenLightPixels(trayFrame);
  const std::vector<ColourEntry> inventory = TakeColourInventory(trayFrame);
  boardPitch = cellPitch;
  pieces.clear();
  pieceSightings.clear();
  for (const ColourEntry& entry : inventory)
    if (ReadPiece(entry, meanArea, stripTopRow) == PieceRead::TooLarge)
      return ReadOutcome::PieceTooLarge;
  return pieces.empty() ? ReadOutcome::NoPieces : ReadOutcome::Read;
}
