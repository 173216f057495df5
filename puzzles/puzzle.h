// A practice puzzle: a board of cells and pieces in tray order, as written
// in puzzle files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A board or a piece spans at most this many columns and rows.
constexpr int kMaxPuzzleCols = 32;
constexpr int kMaxPuzzleRows = 255;

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct PuzzlePiece {
  // 'X' a cell, '.' none; trimmed, so the first row holds a cell.
  std::vector<std::string> rows;
  bool hasColour = false;
  Rgb colour;
  friend bool operator==(const PuzzlePiece&, const PuzzlePiece&) = default;
};

// How the practice puzzle draws a puzzle, as real puzzles differ.
enum class PieceDrawing { Blocks, Cells };  // solid, or cells with gaps
enum class TrayBackground { Textured, Flat };
enum class BoardPlacement { High, Low };  // Low: the tray near the bottom
// A fixed panel (caption, arrow buttons) at one end of the tray strip.
enum class CaptionSide { None, Left, Right };
// How a piece's cells are drawn: flat, with a bevel (a lighter top and left
// edge, a darker bottom and right one) or with a dark outline.
enum class CellEdges { Flat, Bevel, Outline };
// How the practice puzzle behaves, as real puzzles differ: where a piece
// shorter than the tallest lies in the tray; what the tray does with the
// place a placed piece leaves (the others close up, the gap stays, or the
// tray's last piece moves into it where it fits); whether the held piece is
// drawn under the pointer; whether the tray piece under the pointer is drawn
// lighter.
enum class PieceAlignment { Top, Centre, Bottom };
enum class TrayRefill { Close, Gap, Last };
enum class HeldDrawing { Follow, Hidden };

// A rectangle of the screen, in screen pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  // Whether the two share a pixel.
  bool Meets(const ScreenRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height &&
           o.y < y + height;
  }
  bool Holds(const ScreenRect& inner) const {
    return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
           inner.y + inner.height <= y + height;
  }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct PuzzleStyle {
  int pitch = 0;        // cell pitch in pixels; 0: the front end's default
  int trayMargin = -1;  // tray pixels after the last piece; -1: the default
  PieceDrawing pieces = PieceDrawing::Blocks;
  TrayBackground tray = TrayBackground::Textured;
  BoardPlacement board = BoardPlacement::High;
  // Where the user keeps the puzzle and what decorates its strip.
  ScreenRect window = {};  // the window's client area; empty: full screen
  int scroll = 0;          // the tray starts scrolled this far (pixels)
  bool scrollBar = false;  // along the strip's bottom rows
  CaptionSide caption = CaptionSide::None;
  int paletteSize = 0;  // colours repeat from this many; 0: each its own
  // Milliseconds the puzzle lets pass before it answers the mouse (the tray
  // follows, a piece is taken up, a drop is shown); 0: at once.
  int answerMs = 0;
  PieceAlignment align = PieceAlignment::Top;
  TrayRefill refill = TrayRefill::Close;
  HeldDrawing held = HeldDrawing::Follow;
  bool hover = false;
  // The tray's own pitch, smaller than the board's (the held piece and the
  // placed ones are drawn at the board's); 0: the board's.
  int trayPitch = 0;
  CellEdges edges = CellEdges::Flat;
  friend bool operator==(const PuzzleStyle&, const PuzzleStyle&) = default;
};

struct Puzzle {
  std::vector<std::string> board;   // '.' a board cell, '#' no cell there
  std::vector<PuzzlePiece> pieces;  // tray order
  PuzzleStyle style;
  friend bool operator==(const Puzzle&, const Puzzle&) = default;
};
