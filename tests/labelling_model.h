// A literal, pixel-by-pixel model of the colour-region labelling, written
// straight from its description, to check the fast labelling against: the
// labelling suite on chosen frames, the reading fuzz target on any frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vision/frame.h"
#include "vision/labelling.h"

struct ModelRegion {
  int32_t pixelCount = 0;
  int32_t borderCount = 0;
  PixelList pixels;
  int32_t firstRow = 0;
  int32_t link = 0;
};

inline bool ModelMatches(const ScreenFrame& f, int32_t x, int32_t y, uint8_t r,
                  uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return false;
  const uint8_t* p = PixelAt(f, x, y);
  return p[2] == r && p[1] == g && p[0] == b;
}

inline std::vector<ModelRegion> ModelLabel(const ScreenFrame& f, uint8_t r, uint8_t g,
                                    uint8_t b) {
  std::vector<ModelRegion> t(1);
  const size_t w2 = static_cast<size_t>(f.width) + 2;
  std::vector<int32_t> cur(w2, 0), prev(w2, 0), touched;
  auto newRegion = [&](int32_t y) {
    t.push_back({});
    t.back().firstRow = y;
    return static_cast<int32_t>(t.size() - 1);
  };
  for (int32_t y = 0; y < f.height; ++y) {
    bool inRun = false;
    int32_t s = 0;
    for (int32_t x = 0; x < f.width; ++x) {
      const bool m = ModelMatches(f, x, y, r, g, b);
      const bool last = x == f.width - 1;
      int32_t e = -1;
      if (!inRun) {
        if (m && !last) {
          s = x;
          inRun = true;
        } else if (m) {
          int32_t L = prev[x] != 0 ? prev[x] : prev[x + 1];
          if (L == 0) L = newRegion(y);
          t[L].pixelCount += 1;
          t[L].pixels.push_back({x, y});
          cur[x + 1] = L;
        }
      } else if (!m || last) {
        e = (last && m) ? x + 1 : x;
        inRun = false;
      }
      if (e < 0) continue;
      touched.clear();
      int32_t mRow = 2147483647, target = 0;
      bool inStretch = false;
      for (int32_t k = s + 1; k <= e; ++k) {
        if (!inStretch && prev[k] != 0) {
          inStretch = true;
          const int32_t L = prev[k];
          const int32_t rr = t[L].pixelCount != 0 ? L : t[L].link;
          if (std::find(touched.begin(), touched.end(), rr) == touched.end()) {
            if (t[rr].firstRow < mRow) {
              mRow = t[rr].firstRow;
              target = rr;
            }
            touched.push_back(rr);
          }
        } else if (inStretch && prev[k] == 0) {
          inStretch = false;
        }
      }
      if (touched.empty()) {
        target = newRegion(y);
        t[target].pixelCount = e - s;
        for (int32_t xx = s; xx < e; ++xx) t[target].pixels.push_back({xx, y});
      } else {
        t[target].pixelCount += e - s;
        for (int32_t xx = e - 1; xx >= s; --xx)
          t[target].pixels.push_back({xx, y});
        for (const int32_t z : touched) {
          if (z == target) continue;
          t[target].pixelCount += t[z].pixelCount;
          for (auto it = t[z].pixels.rbegin(); it != t[z].pixels.rend(); ++it)
            t[target].pixels.push_back(*it);
          t[z].pixelCount = 0;
          t[z].link = target;
          t[z].pixels.clear();
        }
      }
      for (int32_t k = s + 1; k <= e; ++k) cur[k] = target;
    }
    std::swap(cur, prev);
    std::fill(cur.begin(), cur.end(), 0);
  }
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i].pixelCount <= 0) continue;
    for (const PixelPosition p : t[i].pixels) {
      for (const NeighbourOffset& o : neighbourOffsets) {
        if (!ModelMatches(f, p.x + o.dx, p.y + o.dy, r, g, b)) {
          t[i].borderCount += 1;
          break;
        }
      }
    }
  }
  return t;
}

// Labels the frame with LabelColourRegions (regionTable is emptied first) and
// with the model, and names the first field in which they differ; empty when
// they agree in every entry.
inline std::string LabellingDifference(const ScreenFrame& frame, uint8_t red,
                                       uint8_t green, uint8_t blue) {
  const std::vector<ModelRegion> model = ModelLabel(frame, red, green, blue);
  regionTable.clear();
  LabelColourRegions(red, green, blue, frame);
  if (regionTable.size() != model.size())
    return "region count " + std::to_string(regionTable.size()) +
           ", model " + std::to_string(model.size());
  for (size_t i = 0; i < model.size(); ++i) {
    const item& got = regionTable[i];
    const ModelRegion& want = model[i];
    const std::string region = "region " + std::to_string(i) + ": ";
    if (got.pixelCount != want.pixelCount) return region + "pixel count";
    if (got.borderCount != want.borderCount) return region + "border count";
    if (got.firstRow != want.firstRow) return region + "first row";
    if (got.link != want.link) return region + "link";
    if (got.pixels != want.pixels) return region + "pixels";
  }
  return "";
}
