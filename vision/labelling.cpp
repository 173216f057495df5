#include "vision/labelling.h"

#include <algorithm>
#include <cstdlib>

#include "vision/colour_runs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::vector<item> regionTable;

const NeighbourOffset neighbourOffsets[8] = {
    {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

namespace {

// The runs of one row and, once they are closed, their region numbers: a
// row of labels kept by its runs. Every column of run k carries labels[k];
// every other column carries 0. Reading a label costs the same, and nothing
// is written or cleared column by column.
struct LabelledRow {
  RowRuns runs;
  ZonaRosta labels;
};

// ---------------------------------------------------------------------------
// Border pixels, counted per run from the runs of the rows above and below.

// A pixel is a border pixel when one of its neighbourOffsets has another
// colour; only whether one does matters, not which. So a pixel lies inside
// when its left and right neighbours and the three pixels above and below it
// have the colour: in row y that leaves columns start + 1 to end - 2 of each
// run, where the rows above and below have runs over columns - 1 to + 1.
// Rows outside the frame have no runs, so every pixel next to the frame's
// edge is a border pixel.
[[gnu::always_inline]] inline int32_t BorderPixels(Run run,
                                                   const RowRuns& above,
                                                   size_t& aboveCursor,
                                                   const RowRuns& below,
                                                   size_t& belowCursor) {
  const int32_t length = run.end - run.start;
  if (length < 3) return length;
  const int32_t insideFrom = run.start + 1;
  const int32_t insideTo = run.end - 1;
  while (RunAt(above, aboveCursor).end - 1 <= insideFrom) ++aboveCursor;
  while (RunAt(below, belowCursor).end - 1 <= insideFrom) ++belowCursor;
  // Most often, inside a shape, the runs above and below reach past this
  // one on both sides: only its two ends are border pixels.
  const Run overAbove = RunAt(above, aboveCursor);
  const Run overBelow = RunAt(below, belowCursor);
  if (overAbove.start <= run.start && overAbove.end >= run.end &&
      overBelow.start <= run.start && overBelow.end >= run.end)
    return 2;
  int32_t inside = 0;
  size_t i = aboveCursor;
  size_t j = belowCursor;
  for (;;) {
    const int32_t aboveFrom = RunAt(above, i).start + 1;
    const int32_t aboveTo = RunAt(above, i).end - 1;
    const int32_t belowFrom = RunAt(below, j).start + 1;
    const int32_t belowTo = RunAt(below, j).end - 1;
    if (aboveFrom >= insideTo || belowFrom >= insideTo) break;
    const int32_t from = std::max({insideFrom, aboveFrom, belowFrom});
    const int32_t to = std::min({insideTo, aboveTo, belowTo});
    if (from < to) inside += to - from;
    if (aboveTo < belowTo)
      ++i;
    else
      ++j;
  }
  return length - inside;
}

// ---------------------------------------------------------------------------
// Pixel lists, written once all rows are labelled.
//
// Meanwhile a region's pixels are a chain of parts: runs, each with the
// order its pixels take, and whole chains of regions merged into it, which
// count reversed. A merged region's chain becomes a part of its target's
// chain, and the merged region starts a new chain if it grows again. Every
// part knows its place in its chain; at the end each chain learns where it
// lies in its final list, and every run is written straight to its place.

constexpr int32_t kNone = -1;

// A run when row >= 0: columns first to last in that order (last may be
// below first). A merged chain when row is kNone: chain `first`, holding
// `last` pixels, entering reversed.
struct ChainPart {
  int32_t row;
  int32_t first;
  int32_t last;
  int32_t chain;   // the chain the part belongs to
  int32_t offset;  // pixels of that chain before it
};

// ---------------------------------------------------------------------------
// Regions. The functions run once per run of pixels and are kept inline.

// One region while the rows are labelled; its regionTable entry is filled
// from this at the end.
struct RegionState {
  int32_t resolved;  // the region itself while it has pixels, else its link
  int32_t pixelCount;
  int32_t borderPixels;  // moves along with the pixels
  int32_t chain;         // kNone while the region has no pixels
  int32_t firstRow;
  int32_t link;
};

struct LabelWork {
  ZonaRosta touched;
  ScanArray<RegionState> regions;  // by region number, 0 the dummy
  ScanArray<ChainPart> parts;
  ScanArray<int32_t> merges;  // the parts that are merged chains
  int32_t chainCount = 0;
  LabelledRow above;  // runs and labels of the rows y-1 and y,
  LabelledRow here;   // the rows whose labels are read and written,
  LabelledRow below;  // and the runs of row y+1
};

[[gnu::always_inline]] inline int32_t AppendRegion(LabelWork& work,
                                                   int32_t firstRow) {
  const auto number = static_cast<int32_t>(work.regions.size());
  Append(work.regions, {number, 0, 0, kNone, firstRow, 0});
  return number;
}

// Adds a part of `pixels` pixels to a region's chain, starting one if the
// region has none.
[[gnu::always_inline]] inline void AddChainPart(LabelWork& work,
                                                RegionState& region,
                                                ChainPart part,
                                                int32_t pixels) {
  if (region.chain == kNone) region.chain = work.chainCount++;
  part.chain = region.chain;
  part.offset = region.pixelCount;
  Append(work.parts, part);
  region.pixelCount += pixels;
}

// Adds a run's pixels (in the order first to last) to a region.
[[gnu::always_inline]] inline void AddPixels(LabelWork& work, int32_t number,
                                             int32_t y, int32_t first,
                                             int32_t last) {
  RegionState& region = work.regions[static_cast<size_t>(number)];
  region.resolved = number;
  AddChainPart(work, region, {y, first, last, 0, 0},
               std::abs(last - first) + 1);
}

// The label of run k of the row above, resolved through one link step.
[[gnu::always_inline]] inline int32_t ResolvedLabelAbove(const LabelWork& work,
                                                         size_t k) {
  const int32_t label = work.above.labels[k];
  return work.regions[static_cast<size_t>(label)].resolved;
}

// A one-pixel run in the last column joins whatever lies above it or above
// to its left, taking the number found there as it is.
int32_t JoinLastColumnPixel(LabelWork& work, int32_t x, int32_t y) {
  // Only the last run above can reach column x - 1 or x.
  const RowRuns& above = work.above.runs;
  int32_t target = 0;
  if (above.count > 0 && RunAt(above, above.count - 1).end >= x)
    target = work.above.labels[above.count - 1];
  if (target == 0) target = AppendRegion(work, y);
  AddPixels(work, target, y, x, x);
  return target;
}

// The distinct regions above the run's columns, each number resolved through
// one link step, in the order met from the left. Each run of the row above
// over the run is one stretch of equal labels, read once.
// Returns the one with the smallest first row (the leftmost on ties).
int32_t CollectTouched(LabelWork& work, Run run, size_t first) {
  work.touched.clear();
  int32_t smallestFirstRow = 2147483647;
  int32_t target = 0;
  const RowRuns& above = work.above.runs;
  for (size_t k = first; RunAt(above, k).start < run.end; ++k) {
    const int32_t resolved = ResolvedLabelAbove(work, k);
    if (std::find(work.touched.begin(), work.touched.end(), resolved) !=
        work.touched.end())
      continue;
    const int32_t firstRow =
        work.regions[static_cast<size_t>(resolved)].firstRow;
    if (firstRow < smallestFirstRow) {
      smallestFirstRow = firstRow;
      target = resolved;
    }
    work.touched.push_back(resolved);
  }
  return target;
}

// Moves every touched region other than the target into it, its pixels in
// reverse order; the emptied entries stay, linked to the target.
void MergeInto(LabelWork& work, int32_t target) {
  for (const int32_t number : work.touched) {
    if (number == target) continue;
    RegionState& from = work.regions[static_cast<size_t>(number)];
    RegionState& into = work.regions[static_cast<size_t>(target)];
    if (from.pixelCount > 0) {
      Append(work.merges, static_cast<int32_t>(work.parts.size()));
      AddChainPart(work, into, {kNone, from.chain, from.pixelCount, 0, 0},
                   from.pixelCount);
      from.chain = kNone;
    }
    into.borderPixels += from.borderPixels;
    from.pixelCount = 0;
    from.borderPixels = 0;
    from.link = target;
    from.resolved = target;
  }
}

// `cursor` keeps the first run of the row above that may reach this run or
// a later one. Most runs touch one stretch above, or none, and need neither
// the touched list nor a merge. A new region takes the run left to right, a
// region it joins right to left.
[[gnu::always_inline]] inline int32_t CloseRun(LabelWork& work, Run run,
                                               int32_t y, size_t& cursor) {
  const RowRuns& above = work.above.runs;
  while (RunAt(above, cursor).end <= run.start) ++cursor;
  const auto overRun = [&](size_t k) {
    return RunAt(above, k).start < run.end;
  };
  if (!overRun(cursor)) {
    const int32_t target = AppendRegion(work, y);
    AddPixels(work, target, y, run.start, run.end - 1);
    return target;
  }
  if (!overRun(cursor + 1)) {
    const int32_t target = ResolvedLabelAbove(work, cursor);
    AddPixels(work, target, y, run.end - 1, run.start);
    return target;
  }
  const int32_t target = CollectTouched(work, run, cursor);
  AddPixels(work, target, y, run.end - 1, run.start);
  MergeInto(work, target);
  return target;
}

void LabelRow(LabelWork& work, int32_t y, int32_t width) {
  size_t touchCursor = 0;
  size_t aboveCursor = 0;
  size_t belowCursor = 0;
  work.here.labels.resize(work.here.runs.count);
  for (size_t k = 0; k < work.here.runs.count; ++k) {
    const Run run = RunAt(work.here.runs, k);
    const int32_t border = BorderPixels(run, work.above.runs, aboveCursor,
                                        work.below.runs, belowCursor);
    const int32_t target = run.start == width - 1
                               ? JoinLastColumnPixel(work, run.start, y)
                               : CloseRun(work, run, y, touchCursor);
    work.regions[static_cast<size_t>(target)].borderPixels += border;
    work.here.labels[k] = target;
  }
}

// The rows move up by one; the row of labels that was above is reused.
void AdvanceRow(LabelWork& work) {
  std::swap(work.above, work.here);
  std::swap(work.here, work.below);
}

// ---------------------------------------------------------------------------
// Writing the lists.

// Columns `from` to `to` (either way) of `row`, two pixels per store. The
// last stores may overlap earlier ones rather than fall back to single
// pixels: fewer branches on the run's length.
void WriteRun(int32_t from, int32_t to, int32_t row, PixelPosition* out) {
  const int32_t step = from <= to ? 1 : -1;
  const int32_t count = (to - from) * step + 1;
  if (count == 1) {
    *out = {from, row};
    return;
  }
#if defined(__SSE2__)
  const auto pairAt = [&](int32_t i) {
    return _mm_setr_epi32(from + i * step, row, from + (i + 1) * step, row);
  };
  const auto store = [&](int32_t i, __m128i pair) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pair);
  };
  if (count < 4) {
    store(0, pairAt(0));
    store(count - 2, pairAt(count - 2));
    return;
  }
  __m128i pair = pairAt(0);
  const __m128i two = _mm_setr_epi32(2 * step, 0, 2 * step, 0);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    store(i, pair);
    pair = _mm_add_epi32(pair, two);
    store(i + 2, pair);
    pair = _mm_add_epi32(pair, two);
  }
  if (i < count) {
    store(count - 4, pairAt(count - 4));
    store(count - 2, pairAt(count - 2));
  }
#else
  for (int32_t i = 0; i < count; ++i) out[i] = {from + i * step, row};
#endif
}

// Where a chain's pixels go: `count` entries from `start`, in the chain's
// order or reversed.
struct ChainSpan {
  PixelPosition* start;
  int32_t count;
  bool reversed;
};

// The entries a part of `pixels` pixels at `offset` in a chain takes, and
// whether they hold it reversed.
ChainSpan PlaceWithin(const ChainSpan& chain, int32_t offset, int32_t pixels) {
  if (chain.reversed)
    return {chain.start + (chain.count - offset - pixels), pixels, true};
  return {chain.start + offset, pixels, false};
}

// Every region's entry, live or merged; live ones with their pixels and
// border count. Live regions' chains are placed first, then each merged
// chain inside its target's, latest merge first (a target may itself have
// been merged later), then the runs are written in the order they met.
void FillRegionTable(const LabelWork& work) {
  regionTable.resize(work.regions.size());
  ScanArray<ChainSpan> spans;
  spans.resize(static_cast<size_t>(work.chainCount));
  for (size_t i = 1; i < work.regions.size(); ++i) {
    const RegionState& state = work.regions[i];
    item& region = regionTable[i];
    region.pixelCount = state.pixelCount;
    region.firstRow = state.firstRow;
    region.link = state.link;
    if (state.pixelCount <= 0) continue;
    region.borderCount = state.borderPixels;
    region.pixels.resize(static_cast<size_t>(state.pixelCount));
    spans[static_cast<size_t>(state.chain)] = {region.pixels.data(),
                                               state.pixelCount, false};
  }
  for (size_t m = work.merges.size(); m > 0; --m) {
    const ChainPart& part = work.parts[static_cast<size_t>(work.merges[m - 1])];
    const ChainSpan slot = PlaceWithin(spans[static_cast<size_t>(part.chain)],
                                       part.offset, part.last);
    // A merged chain enters reversed.
    spans[static_cast<size_t>(part.first)] = {slot.start, slot.count,
                                              !slot.reversed};
  }
  for (const ChainPart& part : work.parts) {
    if (part.row == kNone) continue;
    const int32_t pixels = std::abs(part.last - part.first) + 1;
    const ChainSpan slot = PlaceWithin(spans[static_cast<size_t>(part.chain)],
                                       part.offset, pixels);
    if (slot.reversed)
      WriteRun(part.last, part.first, part.row, slot.start);
    else
      WriteRun(part.first, part.last, part.row, slot.start);
  }
}

}  // namespace

void LabelColourRegions(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame) {
  const ColourPattern pattern = PatternOf(red, green, blue);
  const int32_t width = std::max(frame.width, 0);
  const int32_t height = std::max(frame.height, 0);
  LabelWork work;
  // About one run in 64 pixels on a busy screen: room to start with.
  work.parts.reserve(std::clamp<size_t>(
      static_cast<size_t>(width) * static_cast<size_t>(height) / 64, 1024,
      size_t{1} << 18));
  Append(work.regions, {0, 0, 0, kNone, 0, 0});
  regionTable.assign(1, item{});
  if (width == 0) return;
  // Runs are found one row ahead, for the border counts of the row above,
  // and a row further down is prefetched meanwhile.
  constexpr int32_t kPrefetchRows = 8;
  const auto rowAt = [&](int32_t y) {
    return frame.rowTable[static_cast<size_t>(std::min(y, height - 1))];
  };
  NoRuns(work.above.runs, width);
  if (height > 0)
    FindRuns(rowAt(0), rowAt(kPrefetchRows - 1), width, pattern,
             work.here.runs);
  for (int32_t y = 0; y < height; ++y) {
    if (y + 1 < height)
      FindRuns(rowAt(y + 1), rowAt(y + kPrefetchRows), width, pattern,
               work.below.runs);
    else
      NoRuns(work.below.runs, width);
    LabelRow(work, y, width);
    AdvanceRow(work);
  }
  FillRegionTable(work);
}
