#include "vision/piece_cells.h"

#include <algorithm>
#include <unordered_map>

#include "pacing/rounding.h"

namespace {

uint32_t PackedColour(const uint8_t* pixel) {
  return pixel[0] | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
}

ColourEntry NewEntry(const uint8_t* pixel, int32_t x, int32_t y) {
  return ColourEntry{pixel[0], pixel[1], pixel[2], 1, x, y, x, y};
}

void CountPixel(ColourEntry& entry, int32_t x, int32_t y) {
  ++entry.count;
  entry.minX = std::min(entry.minX, x);
  entry.maxX = std::max(entry.maxX, x);
  entry.minY = std::min(entry.minY, y);
  entry.maxY = std::max(entry.maxY, y);
}

}  // namespace

void BlackenLightPixels(ScreenFrame& frame) {
  for (int32_t y = 0; y < frame.height; ++y) {
    uint8_t* p = PixelAt(frame, 0, y);
    for (int32_t x = 0; x < frame.width; ++x, p += 3)
      if (IsLightPixel(p)) p[0] = p[1] = p[2] = 0;
  }
}

std::vector<ColourEntry> TakeColourInventory(const ScreenFrame& frame,
                                             int32_t splitGap) {
  std::vector<ColourEntry> inventory;
  std::unordered_map<uint32_t, size_t> entryOf;  // each colour's latest entry
  const auto reappears = [splitGap](const ColourEntry& entry, int32_t x) {
    return int64_t{x} - entry.maxX > splitGap;
  };
  // Pieces are flat blocks, so most pixels repeat the colour just met.
  uint32_t lastColour = 0;
  size_t lastEntry = 0;
  for (int32_t x = 0; x < frame.width; ++x) {
    for (int32_t y = 0; y < frame.height; ++y) {
      const uint8_t* pixel = PixelAt(frame, x, y);
      const uint32_t colour = PackedColour(pixel);
      if (colour == 0) continue;
      if (colour == lastColour && !reappears(inventory[lastEntry], x)) {
        CountPixel(inventory[lastEntry], x, y);
        continue;
      }
      const auto [found, isNew] = entryOf.try_emplace(colour, inventory.size());
      if (isNew || reappears(inventory[found->second], x)) {
        found->second = inventory.size();
        inventory.push_back(NewEntry(pixel, x, y));
      } else {
        CountPixel(inventory[found->second], x, y);
      }
      lastColour = colour;
      lastEntry = found->second;
    }
  }
  return inventory;
}

bool IsBoardCellSize(long double cellArea, long double boardArea,
                     long double pitch) {
  const long double largest =
      std::max(kPieceCellLargest * boardArea, pitch * pitch);
  return cellArea >= kPieceCellSmallest * boardArea && cellArea <= largest;
}

bool DrawDivisionLines(ScreenFrame& frame, const ColourEntry& entry,
                       long double pitch) {
  if (!(pitch > 0)) return false;
  const long double w = entry.maxX - entry.minX + 2;
  const long double h = entry.maxY - entry.minY + 2;
  const int32_t t = RoundHalfUp(w / pitch);
  const int32_t u = RoundHalfUp(h / pitch);
  if (t < 1 || u < 1) return false;
  const long double sx = w / t;
  const long double sy = h / u;
  for (int32_t v = 0; v <= t; ++v) {
    const int32_t x = RoundHalfUp(v * sx) + entry.minX - 1;
    DrawLine(frame, x, entry.minY - 1, x, entry.maxY + 2);
  }
  for (int32_t v = 0; v <= u; ++v) {
    const int32_t y = RoundHalfUp(v * sy) + entry.minY - 1;
    DrawLine(frame, entry.minX - 1, y, entry.maxX + 2, y);
  }
  return true;
}
