// MAINICON, the program's icon: 16 x 16 pixels of 16 colours. A small board
// of three by three cells, two of them still free (white), the others
// covered by a red and a blue L-shaped piece and a yellow single cell.
// Plain data, so any back end can show it without linking the shell.
#pragma once

#include <cstdint>
#include <vector>

struct IconColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

inline constexpr int kMainIconSize = 16;

// The sixteen colours of the classic 4-bit palette.
inline constexpr IconColour kMainIconPalette[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Rows from the top, one hexadecimal palette index per pixel.
inline constexpr const char* kMainIconRows[kMainIconSize] = {
    "0000000000000000",  //
    "09999999998FFFF0",  //
    "09999999998FFFF0",  //
    "09999999998FFFF0",  //
    "09999999998FFFF0",  //
    "0999988888888880",  //
    "099998CCCC8FFFF0",  //
    "099998CCCC8FFFF0",  //
    "099998CCCC8FFFF0",  //
    "099998CCCC8FFFF0",  //
    "088888CCCC888880",  //
    "0BBBB8CCCCCCCCC0",  //
    "0BBBB8CCCCCCCCC0",  //
    "0BBBB8CCCCCCCCC0",  //
    "0BBBB8CCCCCCCCC0",  //
    "0000000000000000"};

constexpr int HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

constexpr bool MainIconRowsAreWellFormed() {
  for (const char* row : kMainIconRows) {
    for (int x = 0; x < kMainIconSize; ++x)
      if (HexDigitValue(row[x]) < 0) return false;
    if (row[kMainIconSize] != '\0') return false;
  }
  return true;
}
static_assert(MainIconRowsAreWellFormed());

// Palette index of pixel (x, y), (0, 0) top left.
constexpr int MainIconIndexAt(int x, int y) {
  return HexDigitValue(kMainIconRows[y][x]);
}

// The icon as the bytes of a Windows .ico file (one 4-bit image, opaque),
// which the Windows build embeds as the MAINICON resource.
std::vector<uint8_t> MainIconIcoFile();
