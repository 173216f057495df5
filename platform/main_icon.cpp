#include "platform/main_icon.h"

namespace {

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

constexpr uint32_t kPaletteBytes = 16 * 4;
constexpr uint32_t kPixelBytes = kMainIconSize * kMainIconSize / 2;
// One bit a pixel, rows padded to 4 bytes.
constexpr uint32_t kMaskBytes = kMainIconSize * 4;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kImageBytes =
    kInfoHeaderBytes + kPaletteBytes + kPixelBytes + kMaskBytes;
constexpr uint32_t kDirectoryBytes = 6 + 16;

}  // namespace

std::vector<uint8_t> MainIconIcoFile() {
  std::vector<uint8_t> out;
  // Icon directory: reserved, type 1 (icon), one image.
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 1, 2);
  // Its entry: 16 x 16, 16 colours, 1 plane, 4 bits a pixel.
  out.push_back(kMainIconSize);
  out.push_back(kMainIconSize);
  out.push_back(16);
  out.push_back(0);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 4, 2);
  PutLittleEndian(out, kImageBytes, 4);
  PutLittleEndian(out, kDirectoryBytes, 4);
  // The image header; the height counts the colour rows and the mask rows.
  PutLittleEndian(out, kInfoHeaderBytes, 4);
  PutLittleEndian(out, kMainIconSize, 4);
  PutLittleEndian(out, 2 * kMainIconSize, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 4, 2);
  PutLittleEndian(out, 0, 4);  // uncompressed
  PutLittleEndian(out, kPixelBytes + kMaskBytes, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 0, 4);
  for (const IconColour& colour : kMainIconPalette) {
    out.push_back(colour.blue);
    out.push_back(colour.green);
    out.push_back(colour.red);
    out.push_back(0);
  }
  // Colour rows bottom up, two pixels a byte, the left one in the high half.
  for (int y = kMainIconSize - 1; y >= 0; --y)
    for (int x = 0; x < kMainIconSize; x += 2)
      out.push_back(static_cast<uint8_t>(MainIconIndexAt(x, y) << 4 |
                                         MainIconIndexAt(x + 1, y)));
  out.insert(out.end(), kMaskBytes, 0);  // every pixel opaque
  return out;
}
