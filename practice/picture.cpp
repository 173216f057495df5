#include "practice/picture.h"

#include <algorithm>

#include "puzzles/palette.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr int32_t kTextureBlock = 4;
constexpr int kTextureLow = 214;
constexpr int kTextureRange = 37;  // 214 .. 250

void Put(const desktop::PixelTarget& target, int32_t x, int32_t y,
         const Rgb& colour) {
  uint8_t* pixel = target.rows[y] + 3 * x;
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

// Fills the rectangle, clipped to the target and to rows [clipTop, clipEnd).
void FillRect(const desktop::PixelTarget& target, int32_t left, int32_t top,
              int32_t width, int32_t height, const Rgb& colour,
              int32_t clipTop = 0, int32_t clipEnd = INT32_MAX) {
  const int32_t x0 = std::max(left, 0);
  const int32_t x1 = std::min(left + width, target.width);
  const int32_t y0 = std::max({top, 0, clipTop});
  const int32_t y1 = std::min({top + height, target.height, clipEnd});
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) Put(target, x, y, colour);
  }
}

void DrawBoard(const PracticeModel& model, const desktop::PixelTarget& target) {
  const PracticeLayout& l = model.layout;
  const int32_t p = model.settings.pitch;
  const int32_t cell = model.settings.cell;
  for (size_t r = 0; r < model.puzzle.board.size(); ++r) {
    const std::string& row = model.puzzle.board[r];
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c] != '.') continue;
      FillRect(target, l.boardLeft + static_cast<int32_t>(c) * p,
               l.boardTop + static_cast<int32_t>(r) * p, cell, cell, kWhite);
    }
  }
  for (size_t i = 0; i < model.placed.size(); ++i) {
    const PlacedPiece& placed = model.placed[i];
    if (!placed.placed) continue;
    for (const PieceCell& c : CellsOf(model.puzzle.pieces[i])) {
      FillRect(target, l.boardLeft + (placed.col + c.col) * p,
               l.boardTop + (placed.row + c.row) * p, cell, cell,
               model.colours[i]);
    }
  }
}

// A piece as one solid block of pitch-sized cells, or as separate cells
// like the board's, top-left at (left, top).
void DrawPiece(const PracticeModel& model, const desktop::PixelTarget& target,
               int piece, int32_t left, int32_t top, int32_t clipTop,
               int32_t clipEnd) {
  const int32_t p = model.settings.pitch;
  const int32_t side =
      model.settings.pieces == PieceDrawing::Cells ? model.settings.cell : p;
  for (const PieceCell& c :
       CellsOf(model.puzzle.pieces[static_cast<size_t>(piece)])) {
    FillRect(target, left + c.col * p, top + c.row * p, side, side,
             model.colours[static_cast<size_t>(piece)], clipTop, clipEnd);
  }
}

void DrawTray(const PracticeModel& model, const desktop::PixelTarget& target) {
  const PracticeLayout& l = model.layout;
  const int32_t top = std::max(l.trayTop, 0);
  const int32_t end = std::min(l.trayTop + l.trayHeight, target.height);
  if (model.settings.tray == TrayBackground::Flat) {
    FillRect(target, 0, top, target.width, end - top, kFlatTrayColour);
  } else {
    for (int32_t y = top; y < end; ++y) {
      for (int32_t x = 0; x < target.width; ++x) {
        Put(target, x, y, TrayBackgroundAt(x + model.scroll, y - l.trayTop));
      }
    }
  }
  for (size_t slot = 0; slot < model.tray.size(); ++slot) {
    const int piece = model.tray[slot];
    if (model.drag.kind == DragKind::Piece && model.drag.piece == piece) {
      continue;
    }
    DrawPiece(model, target, piece, TrayPieceX(model, slot) - model.scroll,
              l.pieceTop, l.trayTop, l.trayTop + l.trayHeight);
  }
}

}  // namespace

Rgb TrayBackgroundAt(int32_t contentX, int32_t stripY) {
  uint32_t h = static_cast<uint32_t>(contentX / kTextureBlock) * 0x9E3779B1u ^
               static_cast<uint32_t>(stripY / kTextureBlock) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  auto channel = [h](int shift) {
    return static_cast<uint8_t>(kTextureLow + (h >> shift) % kTextureRange);
  };
  return Rgb{channel(0), channel(10), channel(20)};
}

void RenderPicture(const PracticeModel& model,
                   const desktop::PixelTarget& target) {
  const int32_t width = std::min(target.width, model.settings.screenWidth);
  const int32_t height = std::min(target.height, model.settings.screenHeight);
  const desktop::PixelTarget screen{target.rows, width, height};
  FillRect(screen, 0, 0, width, height, kAppBackground);
  DrawBoard(model, screen);
  DrawTray(model, screen);
  const PracticeLayout& l = model.layout;
  FillRect(screen, 0, l.bandTop, width, l.bandHeight, kWhite);
  const PracticeDrag& drag = model.drag;
  if (drag.kind == DragKind::Piece) {
    DrawPiece(model, screen, drag.piece, drag.pointerX - drag.offsetX,
              drag.pointerY - drag.offsetY, 0, INT32_MAX);
  }
}
