#include "vision/strip_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "pacing/rounding.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"

namespace {

// The scale of one reading: the board's cells and the tray's pitch.
struct TrayScale {
  long double boardArea = 0;
  long double boardPitch = 0;
  long double trayPitch = 0;

  long double Shrink() const { return trayPitch / boardPitch; }
  // The area of a board cell drawn at the tray's pitch.
  long double CellArea() const { return boardArea * Shrink() * Shrink(); }
  int32_t MinSquarePixels() const {
    return RoundHalfUp(kBoardMinSquarePixels * Shrink() * Shrink());
  }
};

// The lattice scan's results, put back as they were when this goes.
class LatticeResultsKept {
 public:
  LatticeResultsKept()
      : pitch_(cellPitch),
        grid_(latticeGrid),
        centres_(latticeCentres),
        minX_(centreMinX),
        minY_(centreMinY),
        maxX_(centreMaxX),
        maxY_(centreMaxY) {}
  ~LatticeResultsKept() {
    cellPitch = pitch_;
    latticeGrid = std::move(grid_);
    latticeCentres = std::move(centres_);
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
  std::vector<LatticeCentre> centres_;
  int32_t minX_, minY_, maxX_, maxY_;
};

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

// The lattice scan of one colour over its box and the ring around it, which
// holds every pixel of the colour, so it finds what a scan of the whole
// frame would; the centres come back in frame coordinates.
long double ScanColourBox(const ScreenFrame& frame, const ColourEntry& entry,
                          int32_t minSquarePixels) {
  const int32_t x0 = std::max(entry.minX - 1, 0);
  const int32_t y0 = std::max(entry.minY - 1, 0);
  const int32_t x1 = std::min(entry.maxX + 1, frame.width - 1);
  const int32_t y1 = std::min(entry.maxY + 1, frame.height - 1);
  const ScreenFrame view = FrameView(frame, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  const long double meanArea = ScanLattice(entry.red, entry.green, entry.blue,
                                           view, minSquarePixels);
  if (meanArea > 0 && !latticeGrid.empty()) {
    centreMinX += x0;
    centreMaxX += x0;
    centreMinY += y0;
    centreMaxY += y0;
    for (LatticeCentre& centre : latticeCentres) {
      centre.x += x0;
      centre.y += y0;
    }
  }
  return meanArea;
}

// --- The tray's pitch -------------------------------------------------------

// What one colour tells of the tray's pitch: its separate square cells lie
// `measured` apart (cells drawn apart, bevelled or outlined), or, drawn as
// one solid block, its box is a whole number of cells wide and high.
struct PitchEvidence {
  long double weight = 0;    // its pixels
  long double measured = 0;  // 0: one block
  int32_t width = 0;
  int32_t height = 0;
};

// Candidate pitches are tried this far apart (pixels), a little beyond the
// range at both ends, and a measured pitch matches within this share.
constexpr long double kPitchStep = 0.05L;
constexpr long double kPitchRangeSlack = 0.03L;
constexpr long double kMeasuredTolerance = 0.05L;

// How far a solid block of whole cells at the pitch lies from the extent
// (pixels): k pitches, or k pitches less the gap between cells when the
// block leaves it at its ends.
long double ExtentMisfit(int32_t extent, long double pitch, long double gap) {
  long double misfit = pitch;
  for (const long double drawn : {extent * 1.0L, extent + gap}) {
    const long double cells = std::max(std::round(drawn / pitch), 1.0L);
    misfit = std::min(misfit, std::fabs(drawn - cells * pitch));
  }
  return misfit;
}

// How far the evidence lies from the pitch (pixels), or -1 when it does not
// fit it.
long double EvidenceMisfit(const PitchEvidence& e, long double pitch,
                           long double cellShare) {
  if (e.measured > 0) {
    const long double misfit = std::fabs(pitch - e.measured);
    return misfit <= kMeasuredTolerance * e.measured ? misfit : -1;
  }
  const long double gap = (1 - cellShare) * pitch;
  const long double tolerance = std::max(1.5L, 0.02L * pitch);
  const long double across = ExtentMisfit(e.width, pitch, gap);
  const long double down = ExtentMisfit(e.height, pitch, gap);
  return across <= tolerance && down <= tolerance ? across + down : -1;
}

std::vector<PitchEvidence> GatherEvidence(const ScreenFrame& frame,
                                          const std::vector<ColourEntry>& all,
                                          const TrayScale& smallest) {
  const long double fewest = kPieceCellSmallest * smallest.CellArea();
  const long double thinnest = std::sqrt(fewest);
  std::vector<PitchEvidence> evidence;
  for (const ColourEntry& entry : all) {
    PitchEvidence e{static_cast<long double>(entry.count), 0,
                    entry.maxX - entry.minX + 1, entry.maxY - entry.minY + 1};
    if (e.weight < fewest || e.width < thinnest || e.height < thinnest)
      continue;
    ScanColourBox(frame, entry, smallest.MinSquarePixels());
    if (latticeCentres.size() >= 2 &&
        cellPitch >= kTrayPitchSmallest * smallest.boardPitch *
                         (1 - kPitchRangeSlack) &&
        cellPitch <= (1 + kPitchRangeSlack) * smallest.boardPitch)
      e.measured = cellPitch;
    evidence.push_back(e);
  }
  return evidence;
}

// How well one candidate pitch agrees with the tray's colours.
struct PitchFit {
  long double weight = 0;  // pixels of the colours that fit it
  long double misfit = 0;  // their mean misfit, pixels
};

// Of two fits, the one with more pixels, or as many and a misfit this much
// smaller.
constexpr long double kMisfitMargin = 0.3L;
bool Beats(const PitchFit& a, const PitchFit& b) {
  return a.weight > b.weight ||
         (a.weight == b.weight && a.misfit < b.misfit - kMisfitMargin);
}

// Every candidate pitch, kPitchStep apart across the range, with its fit.
struct PitchGrid {
  long double low = 0;
  std::vector<PitchFit> fits;
  long double PitchAt(size_t i) const { return low + i * kPitchStep; }
};

PitchGrid FitPitches(const std::vector<PitchEvidence>& evidence,
                     long double boardArea, long double boardPitch) {
  const long double cellShare =
      std::clamp(std::sqrt(boardArea) / boardPitch, 0.0L, 1.0L);
  PitchGrid grid;
  grid.low = kTrayPitchSmallest * boardPitch * (1 - kPitchRangeSlack);
  const long double high =
      kTrayPitchLargest * boardPitch * (1 + kPitchRangeSlack);
  grid.fits.resize(static_cast<size_t>((high - grid.low) / kPitchStep) + 1);
  for (size_t i = 0; i < grid.fits.size(); ++i) {
    PitchFit& fit = grid.fits[i];
    for (const PitchEvidence& e : evidence) {
      const long double misfit = EvidenceMisfit(e, grid.PitchAt(i), cellShare);
      if (misfit < 0) continue;
      fit.weight += e.weight;
      fit.misfit += e.weight * misfit;
    }
    if (fit.weight > 0) fit.misfit /= fit.weight;
  }
  return grid;
}

// A candidate must fit this share of the pixels that the best one fits;
// candidates lie this share of a pitch apart at least.
constexpr long double kCandidateWeightShare = 0.5L;
constexpr long double kCandidateSpacing = 0.1L;
constexpr size_t kMostCandidates = 3;

// The pitches worth reading the tray at: the one that the most pixels agree
// with, and closest (of equal ones the largest: a tray at the board's pitch
// fits half of it as well), in the middle of the span of pitches that agree
// as well; then the next best away from it. The board's pitch when nothing
// fits.
std::vector<long double> CandidatePitches(
    const std::vector<PitchEvidence>& evidence, long double boardArea,
    long double boardPitch) {
  const PitchGrid grid = FitPitches(evidence, boardArea, boardPitch);
  const std::vector<PitchFit>& fits = grid.fits;
  const size_t count = fits.size();
  long double heaviest = 0;
  for (const PitchFit& fit : fits) heaviest = std::max(heaviest, fit.weight);
  std::vector<bool> taken(count);
  const auto open = [&](size_t i) {
    return !taken[i] && fits[i].weight > 0 &&
           fits[i].weight >= kCandidateWeightShare * heaviest;
  };
  const auto better = [&](size_t i, size_t than) {
    return fits[i].weight > fits[than].weight ||
           (fits[i].weight == fits[than].weight &&
            fits[i].misfit < fits[than].misfit);
  };
  std::vector<long double> picks;
  while (picks.size() < kMostCandidates) {
    size_t best = count;
    for (size_t i = count; i-- > 0;)
      if (open(i) && (best == count || better(i, best))) best = i;
    if (best == count) break;
    const auto asGood = [&](size_t i) {
      return open(i) && !Beats(fits[best], fits[i]);
    };
    size_t top = best;
    while (top + 1 < count && asGood(top + 1)) ++top;
    size_t bottom = best;
    while (bottom > 0 && asGood(bottom - 1)) --bottom;
    const long double pitch = grid.low + (bottom + top) / 2.0L * kPitchStep;
    picks.push_back(pitch);
    for (size_t i = 0; i < count; ++i)
      if (std::fabs(grid.PitchAt(i) - pitch) <= kCandidateSpacing * pitch)
        taken[i] = true;
  }
  if (picks.empty()) picks.push_back(boardPitch);
  return picks;
}

// --- One colour's pieces ----------------------------------------------------

// A cell's own drawn edge (a bevel, an outline) beyond its flat square:
// pixels of other colours, not black, that end within `limit` at black (or
// the picture's edge), or within twice that at the piece's colour (the next
// cell's edge follows its own: half of them count).
struct EdgeWalk {
  int32_t flat = 0;  // pixels of the colour after the start
  long double edge = 0;
};

bool IsColour(const uint8_t* p, const ColourEntry& c) {
  return p[0] == c.blue && p[1] == c.green && p[2] == c.red;
}

bool IsBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

EdgeWalk WalkOut(const ScreenFrame& frame, int32_t x, int32_t y, int32_t dx,
                 int32_t dy, const ColourEntry& colour, int32_t limit) {
  const auto inside = [&frame](int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < frame.width && py < frame.height;
  };
  EdgeWalk walk;
  for (x += dx, y += dy; inside(x, y) && IsColour(PixelAt(frame, x, y), colour);
       x += dx, y += dy)
    ++walk.flat;
  int32_t edge = 0;
  for (; inside(x, y) && edge <= 2 * limit; x += dx, y += dy, ++edge) {
    const uint8_t* p = PixelAt(frame, x, y);
    if (IsBlack(p)) break;
    if (IsColour(p, colour)) {
      walk.edge = edge / 2.0L;
      return walk;
    }
  }
  if (edge <= limit) walk.edge = edge;
  return walk;
}

// How wide a cell's drawn edges are beyond its flat square, across and
// down, as the picture shows them before any division line: the widest that
// each side of the first cells shows where the colour is separate squares
// already (bevelled or outlined cells). None for solid blocks.
struct EdgeWidths {
  long double across = 0;
  long double down = 0;
};

constexpr size_t kCellsMeasured = 16;

EdgeWidths DrawnEdges(const ScreenFrame& frame, const ColourEntry& colour,
                      const TrayScale& scale) {
  ScanColourBox(frame, colour, scale.MinSquarePixels());
  const int32_t limit = RoundHalfUp(0.15L * scale.trayPitch);
  const auto widest = [&](int32_t dx, int32_t dy) {
    long double before = 0;
    long double after = 0;
    const size_t cells = std::min(latticeCentres.size(), kCellsMeasured);
    for (size_t i = 0; i < cells; ++i) {
      const LatticeCentre& c = latticeCentres[i];
      after = std::max(after,
                       WalkOut(frame, c.x, c.y, dx, dy, colour, limit).edge);
      before = std::max(
          before, WalkOut(frame, c.x, c.y, -dx, -dy, colour, limit).edge);
    }
    return before + after;
  };
  return {widest(1, 0), widest(0, 1)};
}

// The first found cell with its drawn edges: its sides, and its area from
// the mean area of the flat squares.
struct DrawnCell {
  long double width = 0;
  long double height = 0;
  long double area = 0;
};

DrawnCell CellWithEdges(const ScreenFrame& frame, const ColourEntry& colour,
                        long double meanArea, const EdgeWidths& edges) {
  const LatticeCentre& c = latticeCentres.front();
  const auto flat = [&](int32_t dx, int32_t dy) {
    return WalkOut(frame, c.x, c.y, dx, dy, colour, 0).flat +
           WalkOut(frame, c.x, c.y, -dx, -dy, colour, 0).flat + 1.0L;
  };
  const long double flatWidth = flat(1, 0);
  const long double flatHeight = flat(0, 1);
  const long double width = flatWidth + edges.across;
  const long double height = flatHeight + edges.down;
  return {width, height,
          meanArea * (width * height) / (flatWidth * flatHeight)};
}

// The lattice scan's square test lets a rectangle a tenth longer than it is
// high pass; a piece's cells are square to a pixel or two.
bool IsSquare(const DrawnCell& cell) {
  return std::fabs(cell.width - cell.height) <=
         std::max(1.5L, 0.06L * std::max(cell.width, cell.height));
}

// The pixels of an entry's box and the ring around it, where its division
// lines go, put back as they were when this goes: each colour is read with
// its own lines only (another's, a bevel's say, would cut its cells).
class BoxKept {
 public:
  BoxKept(ScreenFrame& frame, const ColourEntry& entry)
      : frame_(frame),
        x_(std::max(entry.minX - 1, 0)),
        y_(std::max(entry.minY - 1, 0)) {
    const int32_t right = std::min(entry.maxX + 1, frame.width - 1);
    const int32_t bottom = std::min(entry.maxY + 1, frame.height - 1);
    SetFrameSize(kept_, right - x_ + 1, bottom - y_ + 1);
    CopyFrame(kept_, 0, 0, kept_.width, kept_.height, frame, x_, y_);
  }
  ~BoxKept() {
    CopyFrame(frame_, x_, y_, kept_.width, kept_.height, kept_, 0, 0);
  }
  BoxKept(const BoxKept&) = delete;
  BoxKept& operator=(const BoxKept&) = delete;

 private:
  ScreenFrame& frame_;
  int32_t x_;
  int32_t y_;
  ScreenFrame kept_;
};

// Whether the entry reads as a piece: a box that divides into cells, square
// cells of about the board cells' size at the tray's scale, the tray's pitch
// apart.
bool ReadsAsPiece(ScreenFrame& frame, const ColourEntry& entry,
                  const TrayScale& scale) {
  const long double pitch = scale.trayPitch;
  const EdgeWidths edges = DrawnEdges(frame, entry, scale);
  const BoxKept kept(frame, entry);
  if (!DrawDivisionLines(frame, entry, pitch)) return false;
  const long double meanArea =
      ScanColourBox(frame, entry, scale.MinSquarePixels());
  if (!(meanArea > 0) || latticeGrid.empty()) return false;
  const DrawnCell cell = CellWithEdges(frame, entry, meanArea, edges);
  // The pitch chosen may lie a little off the one drawn: a solid block's
  // cell, a whole drawn pitch square, is measured against a pitch square
  // that much larger.
  if (!IsSquare(cell) ||
      !IsBoardCellSize(cell.area, scale.CellArea(),
                       (1 + kPitchRangeSlack) * pitch))
    return false;
  // Squares that all differ too much from their mean give no lattice; cells
  // closer or further apart than the pitch are not a piece's (a label cut
  // at the pitch leaves squares about as far apart as it is high).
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

elem ShapeOf(const CellGroup& group) {
  elem shape;
  shape.rows = static_cast<uint8_t>(group.grid.size());
  shape.cols = static_cast<uint8_t>(group.grid.front().size());
  shape.masks.reserve(group.grid.size());
  for (const std::vector<uint8_t>& row : group.grid)
    shape.masks.push_back(LatticeRowMask(row, 1));
  return shape;
}

// The scanned centre of each of the group's cells, row-major.
std::vector<PixelPosition> CentresOf(const CellGroup& group) {
  std::vector<PixelPosition> centres;
  for (size_t r = 0; r < group.grid.size(); ++r)
    for (size_t c = 0; c < group.grid[r].size(); ++c) {
      if (group.grid[r][c] == 0) continue;
      const auto row = group.top + static_cast<int32_t>(r);
      const auto column = group.left + static_cast<int32_t>(c);
      for (const LatticeCentre& centre : latticeCentres)
        if (centre.row == row && centre.column == column) {
          centres.push_back({centre.x, centre.y});
          break;
        }
    }
  return centres;
}

// The piece of one group: its box is the colour's when the colour holds
// this one piece only, otherwise its cells' box, half a pitch around their
// centres.
StripPiece PieceOf(const ColourEntry& entry, const CellGroup& group,
                   bool alone, long double pitch) {
  StripPiece piece;
  piece.red = entry.red;
  piece.green = entry.green;
  piece.blue = entry.blue;
  piece.shape = ShapeOf(group);
  piece.cellCentres = CentresOf(group);
  piece.minX = entry.minX;
  piece.minY = entry.minY;
  piece.maxX = entry.maxX;
  piece.maxY = entry.maxY;
  if (alone) return piece;
  const int32_t half = RoundHalfUp(pitch / 2);
  int32_t left = INT32_MAX, top = INT32_MAX, right = 0, bottom = 0;
  for (const PixelPosition& c : piece.cellCentres) {
    left = std::min(left, c.x);
    top = std::min(top, c.y);
    right = std::max(right, c.x);
    bottom = std::max(bottom, c.y);
  }
  piece.minX = std::max(entry.minX, left - half);
  piece.minY = std::max(entry.minY, top - half);
  piece.maxX = std::min(entry.maxX, right + half);
  piece.maxY = std::min(entry.maxY, bottom + half);
  return piece;
}

// The pieces of one entry, appended, their cells counted; false at a piece
// over the shape limits.
bool ReadPiecesOf(ScreenFrame& frame, const ColourEntry& entry,
                  const TrayScale& scale, std::vector<StripPiece>& read,
                  size_t& cells) {
  if (!ReadsAsPiece(frame, entry, scale)) return true;
  const std::vector<CellGroup> groups = SideBySideGroups();
  for (const CellGroup& group : groups) {
    for (const std::vector<uint8_t>& row : group.grid)
      cells += static_cast<size_t>(std::count(row.begin(), row.end(), 1));
    if (GroupTooLarge(group)) return false;
    read.push_back(PieceOf(entry, group, groups.size() == 1, scale.trayPitch));
  }
  return true;
}

// The pitch as the pieces' own cells show it: their centres' spread over
// the cells it spans, over all pieces; `chosen` when every piece is one cell.
long double MeasuredPitch(const std::vector<StripPiece>& read,
                          long double chosen) {
  long double pixels = 0;
  long double cells = 0;
  for (const StripPiece& piece : read) {
    const auto [left, right] = std::minmax_element(
        piece.cellCentres.begin(), piece.cellCentres.end(),
        [](const PixelPosition& a, const PixelPosition& b) {
          return a.x < b.x;
        });
    const auto [top, bottom] = std::minmax_element(
        piece.cellCentres.begin(), piece.cellCentres.end(),
        [](const PixelPosition& a, const PixelPosition& b) {
          return a.y < b.y;
        });
    pixels += (right->x - left->x) + (bottom->y - top->y);
    cells += piece.shape.cols - 1 + piece.shape.rows - 1;
  }
  return cells > 0 ? pixels / cells : chosen;
}

// Columns of a colour that leave a gap of half a pitch or more between them
// are separate pieces; within a piece, its cells' drawn edges and the gaps
// between them leave less.
int32_t PieceGap(long double pitch) {
  return std::max(RoundHalfUp(pitch / 2), 1);
}

// The inventory taken apart at the smallest pitch's gap, its entries of one
// colour joined again where they lie less than `gap` columns apart. Each
// colour's latest entry is found by its key: a picture in the strip (a
// photo, a gradient) brings hundreds of thousands of colours.
std::vector<ColourEntry> JoinedAtGap(const std::vector<ColourEntry>& apart,
                                     int32_t gap) {
  std::vector<ColourEntry> joined;
  std::unordered_map<uint32_t, size_t> latest;
  for (const ColourEntry& entry : apart) {
    const uint32_t key = uint32_t{entry.red} << 16 |
                         uint32_t{entry.green} << 8 | entry.blue;
    const auto [at, first] = latest.try_emplace(key, joined.size());
    if (!first && int64_t{entry.minX} - joined[at->second].maxX <= gap) {
      ColourEntry& same = joined[at->second];
      same.count += entry.count;
      same.minX = std::min(same.minX, entry.minX);
      same.minY = std::min(same.minY, entry.minY);
      same.maxX = std::max(same.maxX, entry.maxX);
      same.maxY = std::max(same.maxY, entry.maxY);
      continue;
    }
    at->second = joined.size();
    joined.push_back(entry);
  }
  return joined;
}

// The tray's pieces at one pitch, and the area their cells cover (a piece
// too large to hold included), in pitch squares' pixels.
struct PitchReading {
  StripPieces found;
  long double covered = 0;
};

PitchReading ReadAtPitch(ScreenFrame& picture,
                         const std::vector<ColourEntry>& apart,
                         const TrayScale& scale) {
  PitchReading reading;
  StripPieces& found = reading.found;
  std::vector<StripPiece>& read = found.pieces;
  size_t cells = 0;
  // Too few pixels for one square: not a piece, and no look at it (a
  // picture in the strip brings countless such colours).
  const int32_t fewest = scale.MinSquarePixels();
  for (const ColourEntry& entry :
       JoinedAtGap(apart, PieceGap(scale.trayPitch))) {
    if (entry.count < fewest) continue;
    if (!ReadPiecesOf(picture, entry, scale, read, cells)) {
      found.pieceTooLarge = true;
      break;
    }
  }
  // Tray order: by the first column a piece shows in; pieces that start in
  // the same column keep the inventory's order.
  std::stable_sort(
      read.begin(), read.end(),
      [](const StripPiece& a, const StripPiece& b) { return a.minX < b.minX; });
  if (!read.empty()) found.trayPitch = MeasuredPitch(read, scale.trayPitch);
  reading.covered =
      static_cast<long double>(cells) * scale.trayPitch * scale.trayPitch;
  return reading;
}

// A larger pitch is taken when its pieces cover this share of the most that
// any pitch's cover: what fits a pitch fits half of it too, and marks that
// happen to fit a smaller pitch must not turn the tray's pieces into
// clusters of small cells.
constexpr long double kLargerPitchShare = 2.0L / 3.0L;

}  // namespace

StripPieces ReadStripPieces(ScreenFrame& picture, long double boardArea,
                            long double boardPitch) {
  if (!(boardArea > 0) || !(boardPitch > 0)) return {};
  // Not even the smallest tray cell fits the picture: nothing to read (and
  // no span of candidate pitches sized by a pitch that makes no sense).
  if (kTrayPitchSmallest * boardPitch >
      std::min(picture.width, picture.height))
    return {};
  BlackenLightPixels(picture);
  const std::vector<ColourEntry> inventory = TakeColourInventory(
      picture, PieceGap(kTrayPitchSmallest * boardPitch));
  const TrayScale smallest{boardArea, boardPitch,
                           kTrayPitchSmallest * boardPitch};
  std::vector<long double> pitches =
      CandidatePitches(GatherEvidence(picture, inventory, smallest),
                       boardArea, boardPitch);
  std::sort(pitches.rbegin(), pitches.rend());
  std::vector<PitchReading> readings;
  long double most = 0;
  for (const long double pitch : pitches) {
    readings.push_back(
        ReadAtPitch(picture, inventory, {boardArea, boardPitch, pitch}));
    most = std::max(most, readings.back().covered);
  }
  size_t chosen = 0;
  while (readings[chosen].covered < kLargerPitchShare * most) ++chosen;
  return readings[chosen].found;
}

StripPieces FindStripPieces(const ScreenFrame& strip, long double boardArea,
                            long double boardPitch) {
  const LatticeResultsKept kept;
  ScreenFrame picture;
  AssignFrame(picture, strip);
  return ReadStripPieces(picture, boardArea, boardPitch);
}
