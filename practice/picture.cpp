#include "practice/picture.h"

#include <algorithm>
#include <cstring>

#include "practice/canvas.h"
#include "practice/desktop_picture.h"
#include "puzzles/palette.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr int32_t kTextureBlock = 4;
constexpr int kTextureLow = 214;
constexpr int kTextureRange = 37;  // 214 .. 250

// The caption panel: a dark slate panel, light marks, arrow buttons.
constexpr Rgb kCaptionPanel{72, 86, 110};
constexpr Rgb kCaptionEdge{48, 58, 76};
constexpr Rgb kCaptionButton{98, 114, 142};
constexpr Rgb kCaptionMark{232, 236, 242};
// The scroll bar: a light track (as most are) and a mid-grey thumb.
constexpr Rgb kTrack{224, 226, 230};
constexpr Rgb kTrackEdge{200, 203, 208};
constexpr Rgb kThumb{150, 156, 168};
constexpr Rgb kThumbEdge{120, 126, 138};
// The ink of outlined piece cells.
constexpr Rgb kOutlineInk{30, 30, 30};

ScreenRect StripRect(const PracticeLayout& l) {
  return {l.area.x, l.trayTop, l.area.width, l.trayHeight};
}

uint8_t Shade(uint8_t channel, int by) {
  return static_cast<uint8_t>(std::clamp(channel + by, 0, 255));
}

// One piece cell, flat, bevelled (its top and left edges lighter, its
// bottom and right ones darker) or outlined in dark ink.
void DrawCell(const Canvas& canvas, const ScreenRect& cell, const Rgb& colour,
              CellEdges edges, const ScreenRect& clip = kEverywhere) {
  Fill(canvas, cell, colour, clip);
  const int32_t side = cell.width;
  const auto ring = [&](int32_t width, const Rgb& topLeft,
                        const Rgb& bottomRight) {
    Fill(canvas, {cell.x, cell.y, side, width}, topLeft, clip);
    Fill(canvas, {cell.x, cell.y, width, side}, topLeft, clip);
    Fill(canvas, {cell.x, cell.y + side - width, side, width}, bottomRight,
         clip);
    Fill(canvas, {cell.x + side - width, cell.y, width, side}, bottomRight,
         clip);
  };
  if (edges == CellEdges::Bevel) {
    ring(std::max(1, side / 18),
         {Shade(colour.red, 50), Shade(colour.green, 50),
          Shade(colour.blue, 50)},
         {Shade(colour.red, -60), Shade(colour.green, -60),
          Shade(colour.blue, -60)});
  } else if (edges == CellEdges::Outline) {
    ring(std::max(1, side / 24), kOutlineInk, kOutlineInk);
  }
}

// A piece's colour, lighter while the pointer is over it: each channel a
// third of the way up to 200, so the piece stays darker than the tray's
// background.
Rgb ColourShown(const PracticeModel& model, int piece) {
  const Rgb colour = model.colours[static_cast<size_t>(piece)];
  if (piece != model.hovered) return colour;
  auto lift = [](uint8_t c) {
    return static_cast<uint8_t>(c < 200 ? c + (200 - c) / 3 : c);
  };
  return {lift(colour.red), lift(colour.green), lift(colour.blue)};
}

void DrawBoard(const PracticeModel& model, const Canvas& canvas) {
  const PracticeLayout& l = model.layout;
  const int32_t p = model.settings.pitch;
  const int32_t cell = model.settings.cell;
  for (size_t r = 0; r < model.puzzle.board.size(); ++r) {
    const std::string& row = model.puzzle.board[r];
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c] != '.') continue;
      Fill(canvas,
           {l.boardLeft + static_cast<int32_t>(c) * p,
            l.boardTop + static_cast<int32_t>(r) * p, cell, cell},
           kWhite);
    }
  }
  for (size_t i = 0; i < model.placed.size(); ++i) {
    const PlacedPiece& placed = model.placed[i];
    if (!placed.placed) continue;
    for (const PieceCell& c : CellsOf(model.puzzle.pieces[i])) {
      DrawCell(canvas,
               {l.boardLeft + (placed.col + c.col) * p,
                l.boardTop + (placed.row + c.row) * p, cell, cell},
               ColourShown(model, static_cast<int>(i)), model.settings.edges);
    }
  }
}

// A piece at the pitch p as one solid block of pitch-sized cells, or as
// separate cells the board cells' share of the pitch, top-left at (left,
// top), clipped.
void DrawPiece(const PracticeModel& model, const Canvas& canvas, int piece,
               int32_t left, int32_t top, int32_t p, const ScreenRect& clip,
               Rgb colour) {
  const PracticeSettings& s = model.settings;
  const int32_t side = s.pieces == PieceDrawing::Cells
                           ? (s.cell * p + s.pitch / 2) / s.pitch
                           : p;
  for (const PieceCell& c :
       CellsOf(model.puzzle.pieces[static_cast<size_t>(piece)])) {
    DrawCell(canvas, {left + c.col * p, top + c.row * p, side, side}, colour,
             s.edges, clip);
  }
}

// The textured strip. A texture block's colour is worked out once per row,
// and the rows of one block row are copies of its first: the picture is
// drawn again on every pointer move.
void DrawTexture(const PracticeModel& model, const Canvas& canvas,
                 const ScreenRect& strip) {
  const PracticeLayout& l = model.layout;
  const ScreenRect v = Visible(canvas, strip, kEverywhere);
  const size_t offset = 3 * static_cast<size_t>(v.x - canvas.left);
  const uint8_t* blockRowStart = nullptr;
  int32_t blockRow = 0;
  for (int32_t y = v.y; y < v.y + v.height; ++y) {
    const int32_t stripY = y - l.trayTop;
    uint8_t* row = canvas.target.rows[y - canvas.top] + offset;
    if (blockRowStart != nullptr && stripY / kTextureBlock == blockRow) {
      std::memcpy(row, blockRowStart, 3 * static_cast<size_t>(v.width));
      continue;
    }
    Rgb colour{};
    int32_t block = 0;
    for (int32_t x = v.x; x < v.x + v.width; ++x) {
      const int32_t contentX = x - l.viewLeft + model.scroll;
      if (x == v.x || contentX / kTextureBlock != block) {
        block = contentX / kTextureBlock;
        colour = TrayBackgroundAt(contentX, stripY);
      }
      Put(canvas, x, y, colour);
    }
    blockRowStart = row;
    blockRow = stripY / kTextureBlock;
  }
}

void DrawTray(const PracticeModel& model, const Canvas& canvas) {
  const PracticeLayout& l = model.layout;
  const ScreenRect strip = StripRect(l);
  if (model.settings.tray == TrayBackground::Flat) {
    Fill(canvas, strip, kFlatTrayColour);
  } else {
    DrawTexture(model, canvas, strip);
  }
  const ScreenRect view{l.viewLeft, l.trayTop, l.viewWidth, l.trayHeight};
  for (size_t slot = 0; slot < model.tray.size(); ++slot) {
    const int piece = model.tray[slot];
    if (model.drag.kind == DragKind::Piece && model.drag.piece == piece) {
      continue;
    }
    DrawPiece(model, canvas, piece, TrayScreenX(model, TrayPieceX(model, slot)),
              TrayPieceTop(model, piece), TrayPitch(model.settings), view,
              ColourShown(model, piece));
  }
}

// An arrow head pointing left or right, `size` pixels high, centred.
void DrawArrow(const Canvas& canvas, int32_t centreX, int32_t centreY,
               int32_t size, bool left) {
  const int32_t half = size / 2;
  for (int32_t dy = -half; dy <= half; ++dy) {
    const int32_t slant = std::abs(dy);
    const int32_t x0 = centreX - half / 2 + (left ? slant : 0);
    Fill(canvas, {x0, centreY + dy, half - slant + 1, 1}, kCaptionMark);
  }
}

// The fixed panel at one end of the strip: a caption's text-like marks at
// the top, two arrow buttons below them; it never moves with the tray.
void DrawCaption(const PracticeModel& model, const Canvas& canvas) {
  const PracticeLayout& l = model.layout;
  if (l.captionWidth <= 0) return;
  const ScreenRect panel{l.captionLeft, l.trayTop, l.captionWidth,
                         l.trayHeight};
  Fill(canvas, panel, kCaptionPanel);
  const bool left = l.captionLeft == l.area.x;
  const int32_t edgeX = left ? panel.x + panel.width - 2 : panel.x;
  Fill(canvas, {edgeX, panel.y, 2, panel.height}, kCaptionEdge);
  const int32_t inset = 6;
  const int32_t markWidth = panel.width - 2 * inset - 2;
  const int32_t markLeft = panel.x + inset + (left ? 0 : 2);
  Fill(canvas, {markLeft, panel.y + 8, markWidth * 3 / 4, 4}, kCaptionMark,
       panel);
  Fill(canvas, {markLeft, panel.y + 16, markWidth / 2, 4}, kCaptionMark, panel);
  const int32_t button = std::min(markWidth, 24);
  for (int i = 0; i < 2; ++i) {
    const ScreenRect box{markLeft, panel.y + 28 + i * (button + 6), button,
                         button};
    Fill(canvas, box, kCaptionButton, panel);
    DrawArrow(canvas, box.x + button / 2, box.y + button / 2, button / 2,
              i == 0);
  }
}

// The scroll bar under the view: a light track and the thumb.
void DrawScrollBar(const PracticeModel& model, const Canvas& canvas) {
  const PracticeLayout& l = model.layout;
  if (l.barHeight <= 0) return;
  const ScreenRect track{l.viewLeft, l.barTop, l.viewWidth, l.barHeight};
  Fill(canvas, track, kTrack);
  Fill(canvas, {track.x, track.y, track.width, 1}, kTrackEdge);
  const ThumbSpan thumb = ScrollThumb(model);
  const ScreenRect box{thumb.left, track.y + 2, thumb.width, track.height - 4};
  Fill(canvas, box, kThumbEdge);
  Fill(canvas, {box.x + 1, box.y + 1, box.width - 2, box.height - 2}, kThumb);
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
  const PracticeSettings& s = model.settings;
  const Canvas canvas{{target.rows, std::min(target.width, s.screenWidth),
                       std::min(target.height, s.screenHeight)},
                      s.screenLeft,
                      s.screenTop};
  const PracticeLayout& l = model.layout;
  if (l.windowed) DrawDesktop(canvas, l.area);
  Fill(canvas, l.area, kAppBackground);
  DrawBoard(model, canvas);
  DrawTray(model, canvas);
  DrawCaption(model, canvas);
  DrawScrollBar(model, canvas);
  Fill(canvas, {l.area.x, l.bandTop, l.area.width, l.bandHeight}, kWhite);
  const PracticeDrag& drag = model.drag;
  if (drag.kind == DragKind::Piece && s.held == HeldDrawing::Follow) {
    DrawPiece(model, canvas, drag.piece, drag.pointerX - drag.offsetX,
              drag.pointerY - drag.offsetY, s.pitch, l.area,
              model.colours[static_cast<size_t>(drag.piece)]);
  }
}
