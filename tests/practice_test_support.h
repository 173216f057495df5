// Practice puzzles written in a test, for the practice suites.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "practice/model.h"
#include "practice/picture.h"
#include "puzzles/puzzle.h"
#include "vision/frame.h"

// A piece with its cell rows ('X' a cell), in no colour of its own.
inline PuzzlePiece Piece(std::vector<std::string> rows) {
  return PuzzlePiece{std::move(rows), false, {}};
}

// Many long pieces on a small board: a tray far wider than the screen.
inline Puzzle WidePuzzle() {
  Puzzle puzzle;
  puzzle.board = {std::string(10, '.'), std::string(10, '.')};
  for (int i = 0; i < 40; ++i) puzzle.pieces.push_back(Piece({"XXX", "..X"}));
  return puzzle;
}

// The rendered screen in a frame of the vision code.
inline ScreenFrame Render(const PracticeModel& model) {
  ScreenFrame frame;
  SetFrameSize(frame, model.settings.screenWidth, model.settings.screenHeight);
  RenderPicture(model, {frame.rowTable.data(), frame.width, frame.height});
  return frame;
}

inline Rgb At(const ScreenFrame& frame, int32_t x, int32_t y) {
  const uint8_t* p = PixelAt(frame, x, y);
  return Rgb{p[2], p[1], p[0]};
}
