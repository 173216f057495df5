#include "vision/piece_extraction.h"

#include <algorithm>
#include <cmath>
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

// Whether the entry reads as a piece: enough pixels, a box that divides into
// cells, and square cells of about the board cells' size at the lattice
// scan.
bool ReadsAsPiece(ScreenFrame& frame, const ColourEntry& entry,
                  long double meanArea, long double pitch) {
  if (!IsPieceArea(entry.count, meanArea)) return false;
  if (!DrawDivisionLines(frame, entry, pitch)) return false;
  const long double cellArea = ScanColourBox(frame, entry);
  if (!(cellArea > 0) || !IsBoardCellSize(cellArea, meanArea, pitch))
    return false;
  // Squares that all differ too much from their mean give no lattice; cells
  // closer or further apart than the board's are not a piece's (a label cut
  // at the pitch leaves squares about as far apart as it is high).
  if (latticeGrid.empty()) return false;
  const bool oneCell = latticeGrid.size() == 1 && latticeGrid[0].size() == 1;
  return oneCell ||
         std::fabs(cellPitch - pitch) <= kPiecePitchTolerance * pitch;
}

// Cells of latticeGrid that touch side by side: one piece. Its grid starts
// at lattice row `top` and column `left`.
struct CellGroup {
  int32_t top = 0;
  int32_t left = 0;
  std::vector<std::vector<uint8_t>> grid;
};

using LatticeCell = std::pair<int32_t, int32_t>;  // row, column

std::vector<LatticeCell> CellsTouching(std::vector<std::vector<uint8_t>>& grid,
                                       LatticeCell start) {
  std::vector<LatticeCell> cells{start};
  grid[static_cast<size_t>(start.first)][static_cast<size_t>(start.second)] = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto [row, col] = cells[i];
    const LatticeCell around[] = {
        {row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
    for (const auto& [r, c] : around) {
      if (r < 0 || c < 0 || r >= static_cast<int32_t>(grid.size()) ||
          c >= static_cast<int32_t>(grid[0].size()))
        continue;
      uint8_t& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (cell == 0) continue;
      cell = 0;
      cells.push_back({r, c});
    }
  }
  return cells;
}

CellGroup GroupOf(const std::vector<LatticeCell>& cells) {
  CellGroup group;
  int32_t bottom = 0;
  int32_t right = 0;
  group.top = group.left = INT32_MAX;
  for (const auto& [row, col] : cells) {
    group.top = std::min(group.top, row);
    group.left = std::min(group.left, col);
    bottom = std::max(bottom, row);
    right = std::max(right, col);
  }
  group.grid.assign(
      static_cast<size_t>(bottom - group.top + 1),
      std::vector<uint8_t>(static_cast<size_t>(right - group.left + 1)));
  for (const auto& [row, col] : cells)
    group.grid[static_cast<size_t>(row - group.top)]
              [static_cast<size_t>(col - group.left)] = 1;
  return group;
}

// The groups of latticeGrid, in the order their first cells appear column
// by column, each column top to bottom.
std::vector<CellGroup> SideBySideGroups() {
  std::vector<std::vector<uint8_t>> unseen = latticeGrid;
  std::vector<CellGroup> groups;
  const size_t columns = unseen.empty() ? 0 : unseen[0].size();
  for (size_t col = 0; col < columns; ++col)
    for (size_t row = 0; row < unseen.size(); ++row)
      if (unseen[row][col] != 0)
        groups.push_back(GroupOf(CellsTouching(
            unseen, {static_cast<int32_t>(row), static_cast<int32_t>(col)})));
  return groups;
}

bool GroupTooLarge(const CellGroup& group) {
  return group.grid.size() > static_cast<size_t>(kMaxShapeRows) ||
         group.grid[0].size() > static_cast<size_t>(kMaxShapeCols);
}

elem PieceOf(const CellGroup& group) {
  elem piece;
  piece.rows = static_cast<uint8_t>(group.grid.size());
  piece.cols = static_cast<uint8_t>(group.grid.front().size());
  piece.masks.reserve(group.grid.size());
  for (const std::vector<uint8_t>& row : group.grid)
    piece.masks.push_back(LatticeRowMask(row, 1));
  return piece;
}

// Where the group was seen: the entry's box when the colour held this one
// piece only, otherwise its cells' box, a cell's half pitch around their
// centres.
PieceSighting SightingOf(const ColourEntry& entry, const CellGroup& group,
                         bool alone) {
  PieceSighting seen{entry, RoundHalfUp(centreMinX + group.left * cellPitch),
                     RoundHalfUp(centreMinY + group.top * cellPitch)};
  if (alone) return seen;
  const int32_t half = RoundHalfUp(cellPitch / 2);
  const auto lastColumn = static_cast<int32_t>(group.grid[0].size()) - 1;
  const auto lastRow = static_cast<int32_t>(group.grid.size()) - 1;
  seen.colour.minX = std::max(entry.minX, seen.firstCentreX - half);
  seen.colour.minY = std::max(entry.minY, seen.firstCentreY - half);
  seen.colour.maxX =
      std::min(entry.maxX,
               RoundHalfUp(seen.firstCentreX + lastColumn * cellPitch) + half);
  seen.colour.maxY = std::min(
      entry.maxY, RoundHalfUp(seen.firstCentreY + lastRow * cellPitch) + half);
  return seen;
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

// Colours that leave a gap of half a pitch or more are separate pieces.
int32_t PieceGap(long double pitch) {
  return std::max(RoundHalfUp(pitch / 2), 1);
}

struct PieceRead {
  elem piece;
  PieceSighting seen;
};

// The pieces of one inventory entry, appended to `read`; false at a piece
// over the shape limits.
bool ReadPiecesOf(const ColourEntry& entry, long double meanArea,
                  std::vector<PieceRead>& read) {
  if (!ReadsAsPiece(trayFrame, entry, meanArea, boardPitch)) return true;
  const std::vector<CellGroup> groups = SideBySideGroups();
  for (const CellGroup& group : groups) {
    if (GroupTooLarge(group)) return false;
    read.push_back(
        {PieceOf(group), SightingOf(entry, group, groups.size() == 1)});
  }
  return true;
}

// Tray order: by the first column a piece shows in; pieces that start in
// the same column keep the inventory's order.
void KeepInTrayOrder(std::vector<PieceRead>& read, int32_t stripLeftColumn,
                     int32_t stripTopRow) {
  std::stable_sort(read.begin(), read.end(),
                   [](const PieceRead& a, const PieceRead& b) {
                     return a.seen.colour.minX < b.seen.colour.minX;
                   });
  for (PieceRead& one : read) {
    pieces.push_back(std::move(one.piece));
    pieceSightings.push_back(one.seen);
  }
  if (!pieceSightings.empty()) {
    trayLeftX = pieceSightings[0].firstCentreX + stripLeftColumn;
    trayTopY = pieceSightings[0].firstCentreY + stripTopRow;
  }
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
      if (IsLightPixel(p)) p[0] = p[1] = p[2] = 0;
  }
}

std::vector<ColourEntry> TakeColourInventory(const ScreenFrame& frame,
                                             int32_t splitGap) {
  std::vector<ColourEntry> inventory;
  std::unordered_map<uint32_t, size_t> entryOf;  // each colour's latest entry
  const auto reappears = [splitGap](const ColourEntry& entry, int32_t x) {
    return int64_t{x} - entry.maxX > splitGap;
  };
  // Pieces are flat blocks, so most pixels repeat the colour just met.
  uint32_t lastColour = 0;
  size_t lastEntry = 0;
  for (int32_t x = 0; x < frame.width; ++x) {
    for (int32_t y = 0; y < frame.height; ++y) {
      const uint8_t* pixel = PixelAt(frame, x, y);
      const uint32_t colour = PackedColour(pixel);
      if (colour == 0) continue;
      if (colour == lastColour && !reappears(inventory[lastEntry], x)) {
        CountPixel(inventory[lastEntry], x, y);
        continue;
      }
      const auto [found, isNew] = entryOf.try_emplace(colour, inventory.size());
      if (isNew || reappears(inventory[found->second], x)) {
        found->second = inventory.size();
        inventory.push_back(NewEntry(pixel, x, y));
      } else {
        CountPixel(inventory[found->second], x, y);
      }
      lastColour = colour;
      lastEntry = found->second;
    }
  }
  return inventory;
}

bool IsPieceArea(int32_t count, long double meanArea) {
  return meanArea > 0 && count / meanArea > pieceAreaRatio;
}

bool IsBoardCellSize(long double cellArea, long double boardArea,
                     long double pitch) {
  const long double largest =
      std::max(kPieceCellLargest * boardArea, pitch * pitch);
  return cellArea >= kPieceCellSmallest * boardArea && cellArea <= largest;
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
  for (const ColourEntry& entry : TakeColourInventory(copy, PieceGap(pitch)))
    if (ReadsAsPiece(copy, entry, meanArea, pitch)) return true;
  return false;
}

ReadOutcome ExtractPieces(long double meanArea, int32_t stripTopRow,
                          int32_t stripLeftColumn) {
  CopyLeftEdge(trayFrame);
  BlackenLightPixels(trayFrame);
  boardPitch = cellPitch;
  const std::vector<ColourEntry> inventory =
      TakeColourInventory(trayFrame, PieceGap(boardPitch));
  pieces.clear();
  pieceSightings.clear();
  std::vector<PieceRead> read;
  bool tooLarge = false;
  for (const ColourEntry& entry : inventory)
    if (!ReadPiecesOf(entry, meanArea, read)) {
      tooLarge = true;
      break;
    }
  KeepInTrayOrder(read, stripLeftColumn, stripTopRow);
  if (tooLarge) return ReadOutcome::PieceTooLarge;
  return pieces.empty() ? ReadOutcome::NoPieces : ReadOutcome::Read;
}
