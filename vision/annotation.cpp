#include "vision/annotation.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pacing/rounding.h"
#include "pacing/screen_anchors.h"
#include "solver/shapes.h"
#include "vision/board_reading.h"
#include "vision/piece_extraction.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace {

constexpr MarkColour kLabelBackground{255, 255, 255};
constexpr MarkColour kLabelText{0, 0, 0};
constexpr int32_t kLine = 2;       // pixels of every outline and line
constexpr int32_t kTextScale = 2;  // screen pixels per font pixel

// The rectangle [x0, x1) x [y0, y1), clipped to the canvas.
void FillBox(ScreenFrame& canvas, int32_t x0, int32_t y0, int32_t x1,
             int32_t y1, MarkColour colour) {
  for (int32_t y = std::max(y0, 0); y < std::min(y1, canvas.height); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, canvas.width); ++x)
      SetPixel(canvas, x, y, colour.red, colour.green, colour.blue);
}

void OutlineBox(ScreenFrame& canvas, int32_t x0, int32_t y0, int32_t x1,
                int32_t y1, MarkColour colour) {
  FillBox(canvas, x0, y0, x1, y0 + kLine, colour);
  FillBox(canvas, x0, y1 - kLine, x1, y1, colour);
  FillBox(canvas, x0, y0, x0 + kLine, y1, colour);
  FillBox(canvas, x1 - kLine, y0, x1, y1, colour);
}

// A square of side about `side` centred on (x, y).
void Dot(ScreenFrame& canvas, int32_t x, int32_t y, int32_t side,
         MarkColour colour) {
  const int32_t half = std::max(side / 2, 1);
  FillBox(canvas, x - half, y - half, x + half + 1, y + half + 1, colour);
}

void Cross(ScreenFrame& canvas, int32_t x, int32_t y, int32_t half,
           MarkColour colour) {
  for (int32_t d = -half; d <= half; ++d) {
    Dot(canvas, x + d, y + d, kLine, colour);
    Dot(canvas, x + d, y - d, kLine, colour);
  }
}

// The number in black on a white label whose top left is (x, y).
void Label(ScreenFrame& canvas, int32_t x, int32_t y, int number) {
  std::string text = std::to_string(number);
  const int32_t width = stb_easy_font_width(text.data()) * kTextScale;
  const int32_t height = 7 * kTextScale;  // the font's digits are 7 high
  FillBox(canvas, x, y, x + width + 2 * kLine, y + height + 2 * kLine,
          kLabelBackground);
  std::vector<float> vertices(text.size() * 300);
  const int quads =
      stb_easy_font_print(0, 0, text.data(), nullptr, vertices.data(),
                          static_cast<int>(vertices.size() * sizeof(float)));
  // Four vertices of x, y, z and a packed colour per quad; the first and
  // third are opposite corners.
  for (int q = 0; q < quads; ++q) {
    const float* quad = &vertices[static_cast<size_t>(q) * 16];
    FillBox(canvas, x + kLine + static_cast<int32_t>(quad[0]) * kTextScale,
            y + kLine + static_cast<int32_t>(quad[1]) * kTextScale,
            x + kLine + static_cast<int32_t>(quad[8]) * kTextScale,
            y + kLine + static_cast<int32_t>(quad[9]) * kTextScale, kLabelText);
  }
}

int32_t Scaled(long double pitch, long double factor) {
  return std::max(RoundHalfUp(pitch * factor), 1);
}

void DrawBoard(ScreenFrame& canvas) {
  const long double pitch = boardPitch;
  const int32_t half = Scaled(pitch, 0.42L);
  for (int32_t row = 0; row < board.rows; ++row)
    for (int32_t col = 0; col < board.cols; ++col) {
      const int32_t x =
          RoundHalfUp(boardRightX - (board.cols - 1 - col) * pitch);
      const int32_t y = RoundHalfUp(boardTopY + row * pitch);
      if (ColumnBit(board.masks[static_cast<size_t>(row)], board.cols, col)) {
        Cross(canvas, x, y, Scaled(pitch, 0.3L), kMissingCellMark);
        continue;
      }
      OutlineBox(canvas, x - half, y - half, x + half + 1, y + half + 1,
                 kBoardCellMark);
      Dot(canvas, x, y, Scaled(pitch, 0.2L), kBoardCellMark);
    }
}

void DrawStrip(ScreenFrame& canvas) {
  // Along the strip, or the stitched tray drawn in its place.
  const int32_t right =
      stripLeftColumn +
      std::max(stripRightColumn - stripLeftColumn, trayFrame.width);
  FillBox(canvas, stripLeftColumn, trayTopRow, right, trayTopRow + kLine,
          kStripMark);
  FillBox(canvas, stripLeftColumn, trayEndRow, right, trayEndRow + kLine,
          kStripMark);
}

void DrawPiece(ScreenFrame& canvas, size_t index) {
  const PieceSighting& seen = pieceSightings[index];
  // The piece's box and centres in strip coordinates, moved onto the canvas.
  ColourEntry box = seen.colour;
  box.minX += stripLeftColumn;
  box.maxX += stripLeftColumn;
  const int32_t top = trayTopRow;
  OutlineBox(canvas, box.minX - kLine, box.minY + top - kLine,
             box.maxX + 1 + kLine, box.maxY + 1 + top + kLine, kPieceMark);
  const int32_t side = std::max(Scaled(seen.trayPitch, 0.3L), 3 * kLine);
  for (const PixelPosition& centre : seen.cellCentres) {
    const int32_t x = centre.x + stripLeftColumn;
    const int32_t y = centre.y + top;
    Dot(canvas, x, y, side, kPieceCellRing);
    Dot(canvas, x, y, side - 2 * kLine, kPieceCellMark);
  }
  const int32_t labelHeight = 7 * kTextScale + 2 * kLine;
  Label(canvas, box.minX - kLine,
        std::max(box.minY + top - kLine - labelHeight, top + kLine),
        static_cast<int>(index + 1));
}

}  // namespace

void DrawReading(ScreenFrame& canvas, ReadOutcome outcome) {
  if (!BoardWasRead(outcome)) return;
  DrawBoard(canvas);
  if (!StripWasFound(outcome)) return;
  DrawStrip(canvas);
  if (!PiecesWereRead(outcome)) return;
  for (size_t i = 0; i < pieces.size(); ++i) DrawPiece(canvas, i);
}
