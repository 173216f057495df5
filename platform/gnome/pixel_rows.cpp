#include "platform/gnome/pixel_rows.h"

namespace gnome {

std::vector<uint8_t> ToBgrRows(const StreamPicture& picture,
                               ChannelOffsets channels) {
  if (picture.data == nullptr || picture.width <= 0 || picture.height <= 0 ||
      picture.stride < 4 * int64_t{picture.width})
    return {};
  const uint64_t needed = uint64_t(picture.height - 1) * picture.stride +
                          4 * uint64_t(picture.width);
  if (needed > picture.size) return {};
  std::vector<uint8_t> rows(3 * size_t(picture.width) * size_t(picture.height));
  uint8_t* to = rows.data();
  for (int32_t y = 0; y < picture.height; ++y) {
    const uint8_t* from = picture.data + size_t(y) * size_t(picture.stride);
    for (int32_t x = 0; x < picture.width; ++x, from += 4, to += 3) {
      to[0] = from[channels.blue];
      to[1] = from[channels.green];
      to[2] = from[channels.red];
    }
  }
  return rows;
}

}  // namespace gnome
