#include "vision/labelling.h"

#include <algorithm>

std::vector<item> regionTable;

const NeighbourOffset neighbourOffsets[8] = {
    {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

namespace {

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

bool Matches(const uint8_t* pixel, Colour colour) {
  return pixel[2] == colour.red && pixel[1] == colour.green &&
         pixel[0] == colour.blue;
}

int32_t AppendRegion(int32_t firstRow) {
  const auto number = static_cast<int32_t>(regionTable.size());
  item region;
  region.firstRow = firstRow;
  regionTable.push_back(std::move(region));
  return number;
}

// A one-pixel run in the last column joins whatever lies above it or above
// to its left, taking the number found there as it is.
int32_t JoinLastColumnPixel(int32_t x, int32_t y, const ZonaRosta& previous) {
  const auto k = static_cast<size_t>(x);
  int32_t target = previous[k] != 0 ? previous[k] : previous[k + 1];
  if (target == 0) target = AppendRegion(y);
  item& region = regionTable[static_cast<size_t>(target)];
  region.pixelCount += 1;
  region.pixels.push_back({x, y});
  return target;
}

// The distinct regions above columns s to e-1, each number resolved through
// one link step, in the order met from the left. Returns the one with the
// smallest first row (the leftmost on ties), or 0 when there is none.
int32_t CollectTouched(int32_t s, int32_t e, const ZonaRosta& previous,
                       ZonaRosta& touched) {
  touched.clear();
  int32_t smallestFirstRow = 2147483647;
  int32_t target = 0;
  bool inStretch = false;
  for (auto k = static_cast<size_t>(s) + 1; k <= static_cast<size_t>(e); ++k) {
    const int32_t label = previous[k];
    if (label == 0) {
      inStretch = false;
      continue;
    }
    if (inStretch) continue;
    inStretch = true;
    const item& seen = regionTable[static_cast<size_t>(label)];
    const int32_t resolved = seen.pixelCount != 0 ? label : seen.link;
    if (std::find(touched.begin(), touched.end(), resolved) != touched.end())
      continue;
    const int32_t firstRow =
        regionTable[static_cast<size_t>(resolved)].firstRow;
    if (firstRow < smallestFirstRow) {
      smallestFirstRow = firstRow;
      target = resolved;
    }
    touched.push_back(resolved);
  }
  return target;
}

// Moves every touched region other than the target into it, its pixels in
// reverse order; the emptied entries stay, linked to the target.
void MergeInto(int32_t target, const ZonaRosta& touched) {
  for (const int32_t number : touched) {
    if (number == target) continue;
    item& from = regionTable[static_cast<size_t>(number)];
    item& into = regionTable[static_cast<size_t>(target)];
    into.pixelCount += from.pixelCount;
    into.pixels.insert(into.pixels.end(), from.pixels.rbegin(),
                       from.pixels.rend());
    from.pixelCount = 0;
    from.link = target;
    from.pixels.clear();
    from.pixels.shrink_to_fit();
  }
}

int32_t CloseRun(int32_t s, int32_t e, int32_t y, const ZonaRosta& previous,
                 ZonaRosta& touched) {
  int32_t target = CollectTouched(s, e, previous, touched);
  if (target == 0) {
    target = AppendRegion(y);
    item& region = regionTable[static_cast<size_t>(target)];
    region.pixelCount = e - s;
    region.pixels.reserve(static_cast<size_t>(e - s));
    for (int32_t x = s; x < e; ++x) region.pixels.push_back({x, y});
    return target;
  }
  item& region = regionTable[static_cast<size_t>(target)];
  region.pixelCount += e - s;
  for (int32_t x = e - 1; x >= s; --x) region.pixels.push_back({x, y});
  MergeInto(target, touched);
  return target;
}

void LabelRow(int32_t y, const uint8_t* row, int32_t width, Colour colour,
              const ZonaRosta& previous, ZonaRosta& current,
              ZonaRosta& touched) {
  bool inRun = false;
  int32_t s = 0;
  for (int32_t x = 0; x < width; ++x) {
    const bool match = Matches(row + 3 * static_cast<size_t>(x), colour);
    const bool lastColumn = x == width - 1;
    if (!inRun) {
      if (!match) continue;
      if (!lastColumn) {
        s = x;
        inRun = true;
      } else {
        current[static_cast<size_t>(x) + 1] =
            JoinLastColumnPixel(x, y, previous);
      }
      continue;
    }
    if (match && !lastColumn) continue;
    const int32_t e = match ? x + 1 : x;
    inRun = false;
    const int32_t target = CloseRun(s, e, y, previous, touched);
    std::fill(current.begin() + s + 1, current.begin() + e + 1, target);
  }
}

// Pixels outside the frame count as another colour.
bool MatchesAt(const ScreenFrame& frame, int32_t x, int32_t y, Colour colour) {
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return false;
  return Matches(PixelAt(frame, x, y), colour);
}

bool OnBorder(const ScreenFrame& frame, PixelPosition p, Colour colour) {
  for (const NeighbourOffset& offset : neighbourOffsets)
    if (!MatchesAt(frame, p.x + offset.dx, p.y + offset.dy, colour))
      return true;
  return false;
}

void CountBorders(const ScreenFrame& frame, Colour colour) {
  for (size_t i = 1; i < regionTable.size(); ++i) {
    item& region = regionTable[i];
    if (region.pixelCount <= 0) continue;
    region.borderCount = static_cast<int32_t>(std::count_if(
        region.pixels.begin(), region.pixels.end(),
        [&](PixelPosition p) { return OnBorder(frame, p, colour); }));
  }
}

}  // namespace

void LabelColourRegions(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame) {
  const Colour colour{red, green, blue};
  const auto labelWidth = static_cast<size_t>(std::max(frame.width, 0)) + 2;
  ZonaRosta current(labelWidth, 0);
  ZonaRosta previous(labelWidth, 0);
  ZonaRosta touched;
  regionTable.assign(1, item{});
  for (int32_t y = 0; y < frame.height; ++y) {
    LabelRow(y, frame.rowTable[static_cast<size_t>(y)], frame.width, colour,
             previous, current, touched);
    std::swap(current, previous);
    std::fill(current.begin(), current.end(), 0);
  }
  CountBorders(frame, colour);
}
