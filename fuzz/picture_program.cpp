#include "fuzz/picture_program.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<PictureColour, 12> kPalette{{
    {255, 255, 255},  // board cells, and the white end of the tray strip
    {0, 0, 0},        // the outer ring, division lines, cleaned background
    {40, 60, 90},     // an application background
    {230, 230, 225},  // a tray background
    {211, 211, 211},  // just lighter than the light level: background
    {211, 211, 210},  // just not: a piece colour
    {200, 40, 40},
    {40, 160, 60},
    {50, 70, 200},
    {255, 255, 254},  // near white: a different region
    {254, 255, 255},
    {128, 128, 128},
}};
constexpr uint8_t kRawColour = 0xF0;

// No input may paint more than this many pixels: a step may cover the
// whole picture, but a program of many such steps would only be slow.
constexpr int64_t kPaintBudget = int64_t{1} << 26;
constexpr int kMaxSteps = 256;

struct Rect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Written here rather than through SetPixel, whose coverage counting
// would make painting the slowest part of a run.
void Put(ScreenFrame& frame, int32_t x, int32_t y, PictureColour colour) {
  uint8_t* pixel = PixelAt(frame, x, y);
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

class Painter {
 public:
  explicit Painter(ScreenFrame& frame) : frame_(frame) {}

  // The part of the rectangle inside the frame, in the given colour.
  void Fill(Rect rect, PictureColour colour) {
    const Rect clip = Clip(rect);
    if (!Spend(int64_t{clip.width} * clip.height)) return;
    for (int32_t y = clip.y; y < clip.y + clip.height; ++y)
      for (int32_t x = clip.x; x < clip.x + clip.width; ++x)
        Put(frame_, x, y, colour);
  }

  // Each pixel one of the first `colours` palette entries, from a small
  // linear congruential sequence.
  void Noise(Rect rect, uint32_t seed, size_t colours) {
    const Rect clip = Clip(rect);
    if (!Spend(int64_t{clip.width} * clip.height)) return;
    for (int32_t y = clip.y; y < clip.y + clip.height; ++y)
      for (int32_t x = clip.x; x < clip.x + clip.width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        Put(frame_, x, y, kPalette[(seed >> 24) % colours]);
      }
  }

  // Squares of `period` pixels in two colours; a period of 1 makes every
  // pixel a region of its own.
  void Checker(Rect rect, int32_t period, PictureColour a, PictureColour b) {
    const Rect clip = Clip(rect);
    if (!Spend(int64_t{clip.width} * clip.height)) return;
    for (int32_t y = clip.y; y < clip.y + clip.height; ++y)
      for (int32_t x = clip.x; x < clip.x + clip.width; ++x) {
        const bool first = ((x - rect.x) / period + (y - rect.y) / period) % 2;
        Put(frame_, x, y, first ? a : b);
      }
  }

  bool Spend(int64_t pixels) {
    if (pixels > budget_) return false;
    budget_ -= pixels;
    return true;
  }

 private:
  Rect Clip(Rect rect) const {
    const int32_t x0 = std::clamp(rect.x, 0, frame_.width);
    const int32_t y0 = std::clamp(rect.y, 0, frame_.height);
    const int32_t x1 = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{rect.x} + rect.width, x0, frame_.width));
    const int32_t y1 = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{rect.y} + rect.height, y0, frame_.height));
    return {x0, y0, x1 - x0, y1 - y0};
  }

  ScreenFrame& frame_;
  int64_t budget_ = kPaintBudget;
};

Rect ReadRect(ByteReader& bytes) {
  const int32_t x = bytes.Position();
  const int32_t y = bytes.Position();
  const int32_t width = bytes.Word();
  return {x, y, width, bytes.Word()};
}

// Cells of one colour on a lattice: position, pitch and cell side of 16
// bits each, up to 255 x 255 positions, and a 32-bit pattern of positions
// left empty (position k is empty when bit k mod 32 is set).
void DrawLattice(ByteReader& bytes, Painter& painter) {
  const int32_t left = bytes.Position();
  const int32_t top = bytes.Position();
  const int32_t pitch = std::max<int32_t>(bytes.Word(), 1);
  const int32_t cell = bytes.Word();
  const int32_t rows = bytes.Byte();
  const int32_t cols = bytes.Byte();
  const PictureColour colour = bytes.Colour();
  uint32_t holes = bytes.Byte();
  for (int i = 1; i < 4; ++i) holes |= uint32_t{bytes.Byte()} << (8 * i);
  for (int32_t j = 0; j < rows; ++j)
    for (int32_t k = 0; k < cols; ++k) {
      if (holes >> ((j * cols + k) % 32) & 1) continue;
      painter.Fill({left + k * pitch, top + j * pitch, cell, cell}, colour);
    }
}

void DrawStep(ByteReader& bytes, ScreenFrame& frame, Painter& painter) {
  switch (bytes.Byte() % 7) {
    case 0: {
      const Rect rect = ReadRect(bytes);
      painter.Fill(rect, bytes.Colour());
      break;
    }
    case 1:
      DrawLattice(bytes, painter);
      break;
    case 2: {
      const Rect rect = ReadRect(bytes);
      const uint32_t seed = bytes.Byte();
      painter.Noise(rect, seed, 2 + bytes.Byte() % (kPalette.size() - 1));
      break;
    }
    case 3: {
      const Rect rect = ReadRect(bytes);
      const int32_t period = std::max<int32_t>(bytes.Byte(), 1);
      const PictureColour a = bytes.Colour();
      painter.Checker(rect, period, a, bytes.Colour());
      break;
    }
    case 4: {
      const int32_t x = bytes.Position();
      const int32_t y = bytes.Position();
      painter.Fill({x, y, 1, 1}, bytes.Colour());
      break;
    }
    case 5: {
      const Rect from = ReadRect(bytes);
      const int32_t toX = bytes.Position();
      const int32_t toY = bytes.Position();
      if (painter.Spend(int64_t{from.width} * from.height))
        CopyFrame(frame, toX, toY, from.width, from.height, frame, from.x,
                  from.y);
      break;
    }
    default: {
      const int32_t x0 = bytes.Position();
      const int32_t y0 = bytes.Position();
      const int32_t x1 = bytes.Position();
      DrawLine(frame, x0, y0, x1, bytes.Position());
      break;
    }
  }
}

// Most words give a side of under 160 pixels, read a hundred times faster
// than a screen's; a high byte from 0xC0 gives up to 1023, from 0xF0 up to
// the largest side.
int32_t PictureSide(uint16_t word, int32_t largest) {
  const int highByte = word >> 8;
  if (highByte < 0xC0) return word % 160;
  if (highByte < 0xF0) return word % 1024;
  return word % (largest + 1);
}

}  // namespace

PictureColour ByteReader::Colour() {
  const uint8_t code = Byte();
  if (code < kRawColour) return kPalette[code % kPalette.size()];
  const uint8_t red = Byte();
  const uint8_t green = Byte();
  return {red, green, Byte()};
}

void DrawPicture(ByteReader& bytes, ScreenFrame& frame) {
  const int32_t width = PictureSide(bytes.Word(), kMaxPictureWidth);
  const int32_t height = PictureSide(bytes.Word(), kMaxPictureHeight);
  SetFrameSize(frame, width, height);
  Painter painter(frame);
  painter.Fill({0, 0, width, height}, bytes.Colour());
  for (int step = 0; step < kMaxSteps && !bytes.AtEnd(); ++step)
    DrawStep(bytes, frame, painter);
}
