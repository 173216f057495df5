// Pixel values of an X visual to and from 8-bit red, green and blue, exactly:
// a channel of 8 bits is taken as it is, a narrower or wider one is mapped
// onto 0..255 with rounding (5 bits: 31 -> 255, 16 -> 132).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/desktop.h"

namespace x11 {

struct ChannelMasks {
  unsigned long red;
  unsigned long green;
  unsigned long blue;
};

uint8_t ChannelOf(unsigned long pixel, unsigned long mask);
unsigned long PixelOf(uint8_t red, uint8_t green, uint8_t blue,
                      const ChannelMasks& masks);

// Writes every pixel of image as blue, green, red into target with the
// image's top-left pixel at (dstX, dstY); the caller keeps the image within
// the target.
void CopyImageToTarget(XImage& image, const desktop::PixelTarget& target,
                       int32_t dstX, int32_t dstY);

// The other way: target pixels (srcX, srcY) onwards, width x height, into
// the image at (dstX, dstY), as the image's pixel values; the caller keeps
// both rectangles inside.
void CopyTargetToImage(const desktop::PixelTarget& target, int32_t srcX,
                       int32_t srcY, int32_t width, int32_t height,
                       XImage& image, int32_t dstX, int32_t dstY);

}  // namespace x11
