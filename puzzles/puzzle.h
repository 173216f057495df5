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

struct PuzzleStyle {
  int pitch = 0;        // cell pitch in pixels; 0: the front end's default
  int trayMargin = -1;  // tray pixels after the last piece; -1: the default
  PieceDrawing pieces = PieceDrawing::Blocks;
  TrayBackground tray = TrayBackground::Textured;
  BoardPlacement board = BoardPlacement::High;
  // Milliseconds the puzzle lets pass before it answers the mouse (the tray
  // follows, a piece is taken up, a drop is shown); 0: at once.
  int answerMs = 0;
  friend bool operator==(const PuzzleStyle&, const PuzzleStyle&) = default;
};

struct Puzzle {
  std::vector<std::string> board;   // '.' a board cell, '#' no cell there
  std::vector<PuzzlePiece> pieces;  // tray order
  PuzzleStyle style;
  friend bool operator==(const Puzzle&, const Puzzle&) = default;
};
