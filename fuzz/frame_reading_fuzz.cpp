// The screen-reading pipeline on any picture: colour-region labelling
// (checked against its pixel-by-pixel model on pictures small enough for
// it), the lattice scan, board reading from the simulated desktop's screen,
// and piece extraction from a tray cut out of the same picture.
//
// Input: the colour to label (a picture colour), the tray's first row
// (2 bytes), a pitch and a mean cell area (2 bytes each) for the trays of
// pictures without a board, then the picture program (picture_program.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/picture_program.h"
#include "platform/sim/sim_desktop.h"
#include "solver/shapes.h"
#include "tests/labelling_model.h"
#include "vision/board_reading.h"
#include "vision/labelling.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"

namespace {

// The model walks every merge pixel by pixel: on larger pictures only
// the totals are checked.
constexpr int64_t kModelPixelsMax = int64_t{1} << 18;

struct ReadingCase {
  PictureColour labelled;
  int32_t trayTopRow;
  long double fallbackPitch;  // 1 to 16384 in quarter pixels
  long double fallbackArea;   // over 200 pixels, as every square has
  ScreenFrame picture;
};

ReadingCase ReadCase(ByteReader& bytes) {
  ReadingCase c;
  c.labelled = bytes.Colour();
  c.trayTopRow = bytes.Word();
  c.fallbackPitch = 1.0L + bytes.Word() / 4.0L;
  c.fallbackArea = 201.0L + bytes.Word();
  DrawPicture(bytes, c.picture);
  return c;
}

// Each run starts from the state of a process that never read anything, so
// that any finding replays from its input alone.
void ForgetEarlierReadings() {
  regionTable.clear();
  latticeGrid.clear();
  cellPitch = 0;
  centreMinX = centreMinY = centreMaxX = centreMaxY = 0;
  board = Tpole{};
  pieces.clear();
  boardPitch = 0;
  boardRightX = boardTopY = trayLeftX = trayTopY = 0;
}

bool Matches(const ScreenFrame& frame, int32_t x, int32_t y,
             PictureColour colour) {
  const uint8_t* p = PixelAt(frame, x, y);
  return p[2] == colour.red && p[1] == colour.green && p[0] == colour.blue;
}

// Every pixel of the colour in exactly one live region, whose count is its
// list's length.
void CheckRegionTotals(const ScreenFrame& frame, PictureColour colour) {
  int64_t matching = 0;
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x)
      matching += Matches(frame, x, y, colour);
  int64_t listed = 0;
  for (const item& region : regionTable) {
    FuzzCheck(region.pixels.size() == static_cast<size_t>(
                                          std::max(region.pixelCount, 0)),
              "a region's count differs from its list");
    FuzzCheck(region.borderCount <= region.pixelCount,
              "more border pixels than pixels");
    for (const PixelPosition& p : region.pixels)
      FuzzCheck(p.x >= 0 && p.y >= 0 && p.x < frame.width &&
                    p.y < frame.height && Matches(frame, p.x, p.y, colour),
                "a listed pixel outside the frame or of another colour");
    listed += region.pixelCount;
  }
  FuzzCheck(listed == matching, "pixels of the colour missing or repeated");
}

void CheckLabelling(const ScreenFrame& frame, PictureColour colour) {
  if (int64_t{frame.width} * frame.height <= kModelPixelsMax) {
    const std::string difference =
        LabellingDifference(frame, colour.red, colour.green, colour.blue);
    if (!difference.empty()) std::fprintf(stderr, "%s\n", difference.c_str());
    FuzzCheck(difference.empty(), "labelling differs from its model");
  } else {
    regionTable.clear();
    LabelColourRegions(colour.red, colour.green, colour.blue, frame);
  }
  CheckRegionTotals(frame, colour);
  regionTable.clear();
}

bool RowHasCell(const std::vector<uint8_t>& row) {
  for (const uint8_t entry : row)
    if (entry == 1) return true;
  return false;
}

// A grid of 0 and 1, rectangular, with a kept centre in its first and last
// row and column, measured with a usable pitch.
void CheckLatticeGrid() {
  if (latticeGrid.empty()) return;
  const size_t cols = latticeGrid.front().size();
  bool firstColumn = false;
  bool lastColumn = false;
  for (const std::vector<uint8_t>& row : latticeGrid) {
    FuzzCheck(row.size() == cols, "a ragged lattice grid");
    for (const uint8_t entry : row) FuzzCheck(entry <= 1, "a grid entry over 1");
    firstColumn = firstColumn || row.front() == 1;
    lastColumn = lastColumn || row.back() == 1;
  }
  FuzzCheck(RowHasCell(latticeGrid.front()) && RowHasCell(latticeGrid.back()) &&
                firstColumn && lastColumn,
            "a lattice grid wider or higher than its centres");
  FuzzCheck(std::isfinite(cellPitch) && cellPitch > 0,
            "a lattice grid measured without a pitch");
  FuzzCheck(centreMinX <= centreMaxX && centreMinY <= centreMaxY,
            "centre bounds the wrong way round");
}

void CheckLatticeScan(const ScreenFrame& frame, PictureColour colour) {
  const long double meanArea =
      ScanLattice(colour.red, colour.green, colour.blue, frame);
  FuzzCheck(meanArea == 0 || meanArea > 200, "a mean area of no square");
  FuzzCheck(meanArea > 0 || latticeGrid.empty(), "a grid without squares");
  FuzzCheck(regionTable.empty(), "the scan left its regions behind");
  CheckLatticeGrid();
}

// The picture shown as the simulated desktop's screen and read as the
// solver reads it.
long double CheckBoardReading(const ScreenFrame& picture) {
  sim::Reset(picture.width, picture.height);
  const desktop::PixelTarget screen = sim::Screen();
  for (int32_t y = 0; y < picture.height; ++y)
    std::copy_n(PixelAt(picture, 0, y), 3 * static_cast<size_t>(picture.width),
                screen.rows[y]);
  SetFrameSize(screenFrame, picture.width, picture.height);
  const long double meanArea = ReadBoard();
  CheckLatticeGrid();
  if (!(meanArea > 0) || LatticeTooLarge()) return meanArea;
  FuzzCheck(board.rows == latticeGrid.size() &&
                board.cols == latticeGrid.front().size(),
            "a board of another size than its lattice");
  FuzzCheck(BoardWithinLimits(board), "a board outside the shape limits");
  return meanArea;
}

// The picture's rows from the tray's first row down, read for pieces with
// the board's area and pitch, or the input's when no board was read.
void CheckPieceExtraction(const ReadingCase& c, long double boardArea) {
  const bool hasBoard = boardArea > 0 && !latticeGrid.empty();
  boardPitch = hasBoard ? cellPitch : c.fallbackPitch;
  const long double meanArea = hasBoard ? boardArea : c.fallbackArea;
  const int32_t top = std::min(c.trayTopRow, c.picture.height);
  SetFrameSize(trayFrame, 0, 0);
  SetFrameSize(trayFrame, c.picture.width, c.picture.height - top);
  CopyFrame(trayFrame, 0, 0, trayFrame.width, trayFrame.height, c.picture, 0,
            top);
  const ReadOutcome outcome = ExtractPieces(meanArea, top);
  FuzzCheck((outcome == ReadOutcome::Read) == !pieces.empty() ||
                outcome == ReadOutcome::PieceTooLarge,
            "pieces and outcome disagree");
  for (const elem& piece : pieces)
    FuzzCheck(PieceWithinLimits(piece), "a piece outside the shape limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ForgetEarlierReadings();
  ByteReader bytes(data, size);
  const ReadingCase c = ReadCase(bytes);
  CheckLabelling(c.picture, c.labelled);
  CheckLatticeScan(c.picture, c.labelled);
  const long double boardArea = CheckBoardReading(c.picture);
  CheckPieceExtraction(c, boardArea);
  return 0;
}
