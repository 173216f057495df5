#include "vision/lattice.h"

#include <cmath>

#include "pacing/rounding.h"
#include "vision/labelling.h"

long double cellPitch = 0.0L;
std::vector<std::vector<uint8_t>> latticeGrid;
int32_t centreMinX = 0;
int32_t centreMinY = 0;
int32_t centreMaxX = 0;
int32_t centreMaxY = 0;
std::vector<LatticeCentre> latticeCentres;

namespace {

constexpr long double kSquareTolerance = 0.01L;
constexpr long double kAreaTolerance = 0.1L;
constexpr int32_t kFarAway = 2147483647;

struct CellCentre {
  int32_t x;
  int32_t y;
};

struct SquareRegion {
  int32_t number;  // index in regionTable
  CellCentre centre;
};

// A filled square of side s has 4s - 4 border pixels; a region whose ratio
// of pixels to border pixels is within 1% of that is taken for one.
bool IsFilledSquare(const item& region, int32_t minSquarePixels) {
  const int32_t c = region.pixelCount;
  const int32_t b = region.borderCount;
  // A region without border pixels is no filled square (and would divide
  // by zero below).
  if (c <= minSquarePixels || b <= 0) return false;
  const long double s = std::sqrt(static_cast<long double>(c));
  const long double q = c / ((2.0L * s - 2.0L) * 2.0L);
  const long double d = std::fabs(static_cast<long double>(c) / b - q) / q;
  return d < kSquareTolerance;
}

CellCentre CentreOf(const item& region) {
  // 64-bit sums: a large region far to the right overflows 32 bits.
  int64_t sumX = 0;
  int64_t sumY = 0;
  for (const PixelPosition& p : region.pixels) {
    sumX += p.x;
    sumY += p.y;
  }
  const auto count = static_cast<long double>(region.pixels.size());
  return {RoundHalfUp(sumX / count), RoundHalfUp(sumY / count)};
}

void ResetBounds() {
  cellPitch = 2147483647.0L;
  centreMinX = kFarAway;
  centreMinY = kFarAway;
  centreMaxX = 0;
  centreMaxY = 0;
}

void WidenBounds(CellCentre centre) {
  if (centre.x < centreMinX) centreMinX = centre.x;
  if (centre.y < centreMinY) centreMinY = centre.y;
  if (centre.x > centreMaxX) centreMaxX = centre.x;
  if (centre.y > centreMaxY) centreMaxY = centre.y;
}

// The smallest distance over all pairs. The square root is monotone, so the
// smallest squared distance gives it; squares are summed in 64 bits, as
// centres of a wide frame can lie further apart than 32 bits allow.
void MeasurePitch(const std::vector<CellCentre>& kept) {
  if (kept.size() < 2) return;
  int64_t nearest = INT64_MAX;
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    for (size_t j = i + 1; j < kept.size(); ++j) {
      const int64_t dx = int64_t{kept[i].x} - kept[j].x;
      const int64_t dy = int64_t{kept[i].y} - kept[j].y;
      const int64_t squared = dx * dx + dy * dy;
      if (squared < nearest) nearest = squared;
    }
  }
  const long double distance = std::sqrt(static_cast<long double>(nearest));
  if (distance < cellPitch) cellPitch = distance;
}

int32_t LatticeIndex(int64_t offset) {
  return RoundHalfUp(static_cast<long double>(offset) / cellPitch);
}

void BuildGrid(const std::vector<CellCentre>& kept) {
  const int32_t lastRow = LatticeIndex(int64_t{centreMaxY} - centreMinY);
  const int32_t lastColumn = LatticeIndex(int64_t{centreMaxX} - centreMinX);
  if (lastRow < 0 || lastColumn < 0) return;  // nothing kept
  latticeGrid.assign(static_cast<size_t>(lastRow) + 1,
                     std::vector<uint8_t>(static_cast<size_t>(lastColumn) + 1));
  for (const CellCentre& centre : kept) {
    const int32_t row = LatticeIndex(int64_t{centre.y} - centreMinY);
    const int32_t column = LatticeIndex(int64_t{centre.x} - centreMinX);
    latticeGrid[static_cast<size_t>(row)][static_cast<size_t>(column)] = 1;
    latticeCentres.push_back({centre.x, centre.y, row, column});
  }
}

}  // namespace

long double ScanLattice(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame, int32_t minSquarePixels) {
  std::vector<SquareRegion> squares;
  int32_t squareCount = 0;
  long double areaSum = 0.0L;
  regionTable.clear();
  latticeGrid.clear();
  latticeCentres.clear();
  LabelColourRegions(red, green, blue, frame);

  for (size_t i = 1; i < regionTable.size(); ++i) {
    const item& region = regionTable[i];
    if (!IsFilledSquare(region, minSquarePixels)) continue;
    squareCount += 1;
    areaSum += region.pixelCount;
    squares.push_back({static_cast<int32_t>(i), CentreOf(region)});
  }
  if (squareCount == 0) {
    regionTable.clear();
    return 0.0L;
  }
  const long double meanArea = areaSum / squareCount;

  std::vector<CellCentre> kept;
  for (const SquareRegion& square : squares) {
    const int32_t c =
        regionTable[static_cast<size_t>(square.number)].pixelCount;
    if (std::fabs(c - meanArea) / meanArea < kAreaTolerance)
      kept.push_back(square.centre);
  }
  ResetBounds();
  for (const CellCentre& centre : kept) WidenBounds(centre);
  MeasurePitch(kept);
  BuildGrid(kept);
  regionTable.clear();
  return meanArea;
}
