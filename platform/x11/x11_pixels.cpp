#include "platform/x11/x11_pixels.h"

#include <X11/Xutil.h>

#include <bit>

namespace x11 {
namespace {

struct ChannelField {
  int shift;
  int bits;
};

ChannelField FieldOf(unsigned long mask) {
  if (mask == 0) return {0, 0};
  const int shift = std::countr_zero(mask);
  return {shift, std::popcount(mask)};
}

bool IsHostLittleEndian() { return std::endian::native == std::endian::little; }

// The common true-colour layout: 32 bits a pixel, blue, green, red, unused
// in memory order; copied byte for byte.
bool IsPlainBgrx(const XImage& image) {
  return image.bits_per_pixel == 32 && image.red_mask == 0xff0000 &&
         image.green_mask == 0x00ff00 && image.blue_mask == 0x0000ff &&
         (image.byte_order == LSBFirst) == IsHostLittleEndian();
}

}  // namespace

uint8_t ChannelOf(unsigned long pixel, unsigned long mask) {
  const ChannelField field = FieldOf(mask);
  if (field.bits == 0) return 0;
  const unsigned long value = (pixel & mask) >> field.shift;
  if (field.bits == 8) return static_cast<uint8_t>(value);
  const unsigned long top = field.bits >= 64 ? ~0ul : (1ul << field.bits) - 1;
  return static_cast<uint8_t>((value * 255 + top / 2) / top);
}

unsigned long PixelOf(uint8_t red, uint8_t green, uint8_t blue,
                      const ChannelMasks& masks) {
  auto place = [](uint8_t value, unsigned long mask) -> unsigned long {
    const ChannelField field = FieldOf(mask);
    if (field.bits == 0) return 0;
    if (field.bits == 8)
      return static_cast<unsigned long>(value) << field.shift;
    const unsigned long top = (1ul << field.bits) - 1;
    return ((value * top + 127) / 255) << field.shift;
  };
  return place(red, masks.red) | place(green, masks.green) |
         place(blue, masks.blue);
}

void CopyImageToTarget(XImage& image, const desktop::PixelTarget& target,
                       int32_t dstX, int32_t dstY) {
  const bool plain = IsPlainBgrx(image);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* out = target.rows[dstY + y] + 3 * dstX;
    if (plain) {
      const auto* in = reinterpret_cast<const uint8_t*>(image.data) +
                       static_cast<long>(y) * image.bytes_per_line;
      for (int x = 0; x < image.width; ++x, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
      continue;
    }
    for (int x = 0; x < image.width; ++x, out += 3) {
      const unsigned long pixel = XGetPixel(&image, x, y);
      out[0] = ChannelOf(pixel, image.blue_mask);
      out[1] = ChannelOf(pixel, image.green_mask);
      out[2] = ChannelOf(pixel, image.red_mask);
    }
  }
}

void CopyTargetToImage(const desktop::PixelTarget& target, int32_t srcX,
                       int32_t srcY, int32_t width, int32_t height,
                       XImage& image, int32_t dstX, int32_t dstY) {
  const bool plain = IsPlainBgrx(image);
  const ChannelMasks masks{image.red_mask, image.green_mask, image.blue_mask};
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = target.rows[srcY + y] + 3 * srcX;
    if (plain) {
      auto* out = reinterpret_cast<uint8_t*>(image.data) +
                  static_cast<long>(dstY + y) * image.bytes_per_line +
                  4 * static_cast<long>(dstX);
      for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0;
      }
      continue;
    }
    for (int32_t x = 0; x < width; ++x, in += 3)
      XPutPixel(&image, dstX + x, dstY + y,
                PixelOf(in[2], in[1], in[0], masks));
  }
}

}  // namespace x11
