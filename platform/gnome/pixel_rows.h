// The stream's 32-bit pixels made into the program's 24-bit frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gnome {

// Where blue, green and red sit in one 4-byte pixel of the stream; the
// fourth byte (padding or alpha) is dropped.
struct ChannelOffsets {
  int blue;
  int green;
  int red;
};

// A stream picture: `height` rows of `width` 4-byte pixels, `stride` bytes
// apart (a stride shorter than a row, or a buffer too short, gives nothing).
struct StreamPicture {
  const uint8_t* data;
  uint32_t size;  // bytes the buffer holds from data on
  int32_t width;
  int32_t height;
  int32_t stride;
};

// Rows of 24-bit pixels (blue, green, red) packed width * 3 bytes apart;
// empty when the picture cannot be read as described.
std::vector<uint8_t> ToBgrRows(const StreamPicture& picture,
                               ChannelOffsets channels);

}  // namespace gnome
