// The practice puzzle's state and its answer to the mouse, without any
// drawing or platform code.
//
// Screen geometry (all in screen pixels, (0, 0) the primary screen's top
// left). The puzzle fills its area: the whole screen, or a window's client
// area with a desktop around it.
//   - the board: cell (row, col) is the square of `cell` pixels at
//     (boardLeft + col * pitch, boardTop + row * pitch), centred in the
//     area; like the tray it stays clear of the solver's window at
//     (100, 200)-(320, 365) (right of x = 360 where its rows meet it);
//   - the tray strip: the area's width, rows trayTop .. trayTop +
//     trayHeight - 1, just below the board's last cell row (wholly below
//     y = 365 where its columns meet the solver's window). Its content shows
//     in the view, the strip's columns beside an optional fixed caption
//     panel; content column c shows at screen column viewLeft + c - scroll.
//     The content is wider than the view when the pieces need it. Pieces
//     lie left to right as solid blocks of pitch-sized cells (or as separate
//     cells like the board's) at the tray's pitch (the board's, or one of
//     its own down to half of it), top rows aligned at pieceTop (or centred
//     in the tallest piece's rows, or bottoms aligned), one tray pitch
//     apart, the first one from the content's left end; a top margin
//     of one pitch holds no piece; the content ends trayMargin pixels after
//     the last piece, as a real tray does, so its last scroll is short. An
//     optional scroll bar takes the strip's bottom rows under the view;
//   - a pure white band of bandHeight rows right below the strip, the
//     area's width; with the board placed low, the band ends just above the
//     area's bottom.
//
// Mouse: pressing the tray background and dragging scrolls the tray with
// the pointer (clamped at both ends); dragging the scroll bar's thumb
// scrolls it as a scroll bar does (pressing its track or the caption does
// nothing; so does any press outside the area); pressing a tray piece picks
// it up and it follows the pointer, at the board's pitch with the grabbed
// cell under the pointer; releasing drops it so that the grabbed cell lands
// on the board cell under the pointer. It stays there when all its cells lie
// on free board cells that no placed piece takes, otherwise it goes back to
// its tray place. The tray closes up behind a placed piece (or leaves the
// gap, or moves its last piece into the gap where that fits). The held piece
// is drawn under the pointer (or nowhere until it is dropped), and the piece
// under the pointer, in the tray or on the board, may be drawn lighter
// (hover).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzles/puzzle.h"

struct PracticeSettings {
  int32_t screenWidth = 1920;
  int32_t screenHeight = 1080;
  int32_t pitch = 40;  // the board's cell pitch; at least 3
  int32_t cell = 36;   // side of a white board cell; below the pitch
  // The tray's own pitch, from half the board's to the board's; 0: the
  // board's. Tray pieces are drawn at it, the held and placed ones at the
  // board's.
  int32_t trayPitch = 0;
  CellEdges edges = CellEdges::Flat;
  int32_t trayMargin =
      -1;  // tray pixels after the last piece; -1: half a pitch
  PieceDrawing pieces = PieceDrawing::Blocks;
  TrayBackground tray = TrayBackground::Textured;
  BoardPlacement board = BoardPlacement::High;
  // Where the user keeps the puzzle and what decorates its strip.
  ScreenRect window = {};  // the window's client area; empty: the whole screen
  int32_t initialScroll = 0;  // clamped to the tray's maximum scroll
  bool scrollBar = false;
  CaptionSide caption = CaptionSide::None;
  int paletteSize = 0;  // >= 2: colours repeat, no two neighbours alike
  PieceAlignment align = PieceAlignment::Top;
  TrayRefill refill = TrayRefill::Close;
  HeldDrawing held = HeldDrawing::Follow;
  bool hover = false;
  // The screen's top-left corner (a virtual screen over several monitors
  // may start left of or above the primary one).
  int32_t screenLeft = 0;
  int32_t screenTop = 0;
};

// The settings that draw the puzzle in its own style on a screen of the
// given size; what the style leaves open keeps its default.
PracticeSettings StyledSettings(const PuzzleStyle& style, int32_t screenWidth,
                                int32_t screenHeight);

struct PracticeLayout {
  ScreenRect area;        // the puzzle's window, or the whole screen
  bool windowed = false;  // a desktop shows around the area
  int32_t viewLeft = 0;   // screen columns showing the tray content
  int32_t viewWidth = 0;
  int32_t captionLeft = 0;  // the fixed panel; width 0: none
  int32_t captionWidth = 0;
  int32_t barTop = 0;  // the scroll bar's first row; height 0: none
  int32_t barHeight = 0;
  int32_t boardLeft = 0;  // screen x of board column 0's cells
  int32_t boardTop = 0;   // screen y of board row 0's cells
  int32_t trayTop = 0;    // first screen row of the tray strip
  int32_t trayHeight = 0;
  int32_t pieceTop = 0;     // screen y of the tallest tray piece's top row
  int32_t pieceRows = 1;    // the tallest piece's rows
  int32_t firstPieceX = 0;  // tray content x of the first piece
  int32_t rightMargin = 0;  // background after the last piece
  int32_t bandTop = 0;      // first row of the white band
  int32_t bandHeight = 0;
};

enum class DragKind { None, Scroll, Piece, Thumb };

struct PracticeDrag {
  DragKind kind = DragKind::None;
  int32_t startX = 0;       // pointer x at the press (scrolling)
  int32_t startScroll = 0;  // scroll at the press (scrolling)
  int piece = -1;           // the held piece's index in the puzzle
  int grabRow = 0;          // the held piece's cell under the pointer
  int grabCol = 0;
  int32_t offsetX = 0;  // pointer minus the held block's top-left corner
  int32_t offsetY = 0;
  int32_t pointerX = 0;  // where the pointer is now
  int32_t pointerY = 0;
};

struct PlacedPiece {
  bool placed = false;
  int row = 0;  // board cell of the piece's top-left (row, column) corner
  int col = 0;
};

struct PracticeModel {
  PracticeSettings settings;
  Puzzle puzzle;
  std::vector<Rgb> colours;  // the colour each piece is drawn in
  PracticeLayout layout;
  std::vector<int> tray;  // indices of the pieces still in the tray, in order
  std::vector<int32_t> trayX;       // tray content x of each, in the same order
  std::vector<PlacedPiece> placed;  // one per piece
  int32_t scroll = 0;  // tray content column at the view's left column
  PracticeDrag drag;
  int hovered = -1;  // the piece under the pointer (hover style only)
};

// A fresh puzzle: every piece in the tray, the tray scrolled as the
// settings say. Pitch and cell are kept sane (pitch at least 3, cell from 1
// to pitch - 1).
PracticeModel MakePracticeModel(const Puzzle& puzzle,
                                const PracticeSettings& settings);

// Why the model cannot be shown as its settings ask ("" when it can): a
// window that does not lie on the screen, or that cannot hold the board
// and the tray clear of the solver's window.
std::string LayoutProblem(const PracticeModel& model);

// Left-button events at screen positions. Each returns true when the
// picture changed.
bool PressAt(PracticeModel& model, int32_t x, int32_t y);
bool MoveTo(PracticeModel& model, int32_t x, int32_t y);
bool ReleaseAt(PracticeModel& model, int32_t x, int32_t y);

int PlacedCount(const PracticeModel& model);
int PieceCount(const PracticeModel& model);
bool IsSolved(const PracticeModel& model);  // every piece placed
// "practice: solved" or "practice: N of M placed".
std::string StatusText(const PracticeModel& model);

// The pitch the tray draws its pieces at.
int32_t TrayPitch(const PracticeSettings& settings);

// Tray geometry, in tray content columns.
int32_t TrayPieceX(const PracticeModel& model, size_t slot);  // tray[slot]
// Screen y of the piece's top row while it lies in the tray.
int32_t TrayPieceTop(const PracticeModel& model, int piece);
int32_t TrayContentWidth(const PracticeModel& model);  // at least the view
int32_t MaxScroll(const PracticeModel& model);
// The screen column where tray content column x shows now.
int32_t TrayScreenX(const PracticeModel& model, int32_t contentX);

// The scroll bar's thumb: screen columns [left, left + width) of the track
// [viewLeft, viewLeft + viewWidth), as long as the view is of the content
// and as far along as the tray is scrolled.
struct ThumbSpan {
  int32_t left = 0;
  int32_t width = 0;
};
ThumbSpan ScrollThumb(const PracticeModel& model);

// Piece cells as (row, column) pairs, row-major.
struct PieceCell {
  int row;
  int col;
};
std::vector<PieceCell> CellsOf(const PuzzlePiece& piece);
