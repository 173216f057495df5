// Fuzz input as a picture program: a few bytes describe a large or hostile
// screen picture, so the fuzzer reaches lattices of any pitch, cells cut by
// the frame's edges, noise and a million one-pixel regions without inputs
// of megabytes.
//
//   width and height, background colour, then steps, each an opcode byte
//   and its arguments: rectangle, lattice of cells, noise, checkerboard,
//   single pixel, copy within the picture, black line.
//
// A side is 2 bytes: under 160 pixels, unless its high byte is 0xC0 or more
// (up to 1023) or 0xF0 or more (up to the largest side below), so that
// most pictures are small and fast to read.
//
// Numbers are little-endian; positions are signed 16-bit, so shapes may
// start outside the picture. A colour is one byte: below 0xF0 it picks one
// of a few colours that matter to the reader (pure white, black, the tray's
// light background, the 210 light level on either side, piece colours);
// from 0xF0 three more bytes give red, green and blue. Bytes past the end
// read as 0, so every input is a picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vision/frame.h"

constexpr int32_t kMaxPictureWidth = 2560;
constexpr int32_t kMaxPictureHeight = 1600;

struct PictureColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Reads the input front to back.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return next_ >= size_; }
  uint8_t Byte() { return AtEnd() ? 0 : data_[next_++]; }
  uint16_t Word() {
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  int32_t Position() { return static_cast<int16_t>(Word()); }
  PictureColour Colour();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

// Sizes the frame and draws the program into it, up to the input's end.
void DrawPicture(ByteReader& bytes, ScreenFrame& frame);
