#include "vision/labelling.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::vector<item> regionTable;

namespace {

// Blocks of at least 64 KiB are kept, by power-of-two size class, up to a
// bound per class and in all; smaller ones are cheap to get anew.
constexpr size_t kKeptBlockMin = size_t{1} << 16;
constexpr size_t kKeptBytesMax = size_t{1} << 28;
constexpr int kSizeClasses = 64;
constexpr int kKeptPerClass = 16;

struct KeptBlocks {
  void* blocks[kSizeClasses][kKeptPerClass];
  int count[kSizeClasses];
  size_t bytes;
};
KeptBlocks keptBlocks;  // no destructor: usable until the very end

int SizeClassOf(size_t bytes) { return std::bit_width(bytes - 1); }

}  // namespace

void* TakePixelBlock(size_t bytes) {
  if (bytes < kKeptBlockMin) return ::operator new(bytes);
  const int sizeClass = SizeClassOf(bytes);
  if (keptBlocks.count[sizeClass] > 0) {
    keptBlocks.bytes -= size_t{1} << sizeClass;
    return keptBlocks.blocks[sizeClass][--keptBlocks.count[sizeClass]];
  }
  return ::operator new (size_t{1} << sizeClass);
}

void GivePixelBlock(void* block, size_t bytes) {
  if (bytes < kKeptBlockMin) {
    ::operator delete(block);
    return;
  }
  const int sizeClass = SizeClassOf(bytes);
  const size_t blockBytes = size_t{1} << sizeClass;
  if (keptBlocks.count[sizeClass] == kKeptPerClass ||
      keptBlocks.bytes + blockBytes > kKeptBytesMax) {
    ::operator delete(block);
    return;
  }
  keptBlocks.blocks[sizeClass][keptBlocks.count[sizeClass]++] = block;
  keptBlocks.bytes += blockBytes;
}

const NeighbourOffset neighbourOffsets[8] = {
    {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

namespace {

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Columns start to end - 1 of one row, all of the colour, with a pixel of
// another colour (or the frame's edge) on either side.
struct Run {
  int32_t start;
  int32_t end;
};

// The runs of one row by their edges: run k is edges[2k] to edges[2k + 1].
struct RowRuns {
  std::vector<int32_t> edges;  // with room past the last edge
  size_t count = 0;
};

inline Run RunAt(const RowRuns& row, size_t k) {
  return {row.edges[2 * k], row.edges[2 * k + 1]};
}

// ---------------------------------------------------------------------------
// Finding runs, sixteen pixels (48 bytes) per step.

// Bit 3i stands for pixel i of a group of sixteen.
constexpr uint64_t kPixelBits = 0x249249249249ULL;
constexpr int32_t kGroupPixels = 16;

#if defined(__SSE2__)
struct ColourPattern {
  __m128i lanes[3];  // the colour's bytes B, G, R repeated over 48 bytes
};

ColourPattern PatternOf(Colour colour) {
  alignas(16) uint8_t bytes[48];
  for (int i = 0; i < 48; ++i)
    bytes[i] = i % 3 == 0   ? colour.blue
               : i % 3 == 1 ? colour.green
                            : colour.red;
  ColourPattern pattern;
  for (int lane = 0; lane < 3; ++lane)
    pattern.lanes[lane] =
        _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * lane));
  return pattern;
}

// The pixel bits of the sixteen pixels from `pixels` that have the colour.
// Reads 48 bytes: callers rely on the frame's tail slack near a row's end.
inline uint64_t MatchingPixels(const uint8_t* pixels,
                               const ColourPattern& pattern) {
  uint64_t bytes = 0;
  for (int lane = 0; lane < 3; ++lane) {
    const __m128i loaded =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * lane));
    const auto equal = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(loaded, pattern.lanes[lane])));
    bytes |= uint64_t{equal} << (16 * lane);
  }
  return bytes & (bytes >> 1) & (bytes >> 2) & kPixelBits;
}
#else
struct ColourPattern {
  Colour colour;
};

ColourPattern PatternOf(Colour colour) { return {colour}; }

inline uint64_t MatchingPixels(const uint8_t* pixels,
                               const ColourPattern& pattern) {
  uint64_t bits = 0;
  for (int i = 0; i < kGroupPixels; ++i, pixels += 3)
    if (pixels[0] == pattern.colour.blue && pixels[1] == pattern.colour.green &&
        pixels[2] == pattern.colour.red)
      bits |= uint64_t{1} << (3 * i);
  return bits;
}
#endif

// The number of pixel bits set, without a population count instruction
// (plain x86-64 lacks one): neighbouring bits are added into 6-bit fields,
// and one multiplication sums all fields into the one at bit 42.
inline int32_t CountPixelBits(uint64_t bits) {
  const uint64_t pairs = (bits + (bits >> 3)) & 0x1C71C71C71C7ULL;
  return static_cast<int32_t>(((pairs * 0x41041041041ULL) >> 42) & 63);
}

// Writes the bit positions' columns of the set bits of `bits`, lowest first,
// from `out`; returns how many. Eight are written whatever the count (the
// caller leaves room), which saves a branch per run on busy rows.
inline int32_t WriteColumns(uint64_t bits, int32_t group, int32_t* out) {
  const int32_t count = CountPixelBits(bits);
  for (int i = 0; i < 8; ++i) {
    out[i] = group + std::countr_zero(bits) / 3;
    bits &= bits - 1;
  }
  for (int i = 8; i < count; ++i) {
    out[i] = group + std::countr_zero(bits) / 3;
    bits &= bits - 1;
  }
  return count;
}

// Fills `runs` with the runs of one row, left to right. A run's start is a
// pixel of the colour after one of another colour; its end the reverse.
void FindRuns(const uint8_t* row, int32_t width, const ColourPattern& pattern,
              RowRuns& runs) {
  // Room for an edge at every column and the row's end, and for the columns
  // written past the last edge.
  runs.edges.resize(static_cast<size_t>(width) + 16);
  int32_t* edges = runs.edges.data();
  int32_t edgeCount = 0;
  uint64_t carry = 0;  // bit 0 set when the previous group's last pixel matched
  for (int32_t group = 0; group < width; group += kGroupPixels) {
    uint64_t matching =
        MatchingPixels(row + 3 * static_cast<size_t>(group), pattern);
    const int32_t inFrame = width - group;
    if (inFrame < kGroupPixels)
      matching &= (uint64_t{1} << (3 * inFrame)) - 1;  // past the row: none
    const uint64_t before = (matching << 3) | carry;   // pixel i - 1 matched
    const uint64_t edgeBits = (matching ^ before) & kPixelBits;
    carry = matching >> (3 * (kGroupPixels - 1));
    if (edgeBits != 0)
      edgeCount += WriteColumns(edgeBits, group, edges + edgeCount);
  }
  if (edgeCount % 2 != 0) edges[edgeCount++] = width;
  runs.count = static_cast<size_t>(edgeCount) / 2;
}

// ---------------------------------------------------------------------------
// Border pixels, counted per run from the runs of the rows above and below.

// A pixel lies inside its region when its left and right neighbours and the
// three pixels above and below it have the colour: in row y that leaves
// columns start + 1 to end - 2 of each run. Rows outside the frame have no
// runs, so every pixel next to the frame's edge is a border pixel.
int32_t BorderPixels(Run run, const RowRuns& above, size_t& aboveCursor,
                     const RowRuns& below, size_t& belowCursor) {
  const int32_t length = run.end - run.start;
  if (length < 3) return length;
  const int32_t insideFrom = run.start + 1;
  const int32_t insideTo = run.end - 1;
  while (aboveCursor < above.count &&
         RunAt(above, aboveCursor).end - 1 <= insideFrom)
    ++aboveCursor;
  while (belowCursor < below.count &&
         RunAt(below, belowCursor).end - 1 <= insideFrom)
    ++belowCursor;
  int32_t inside = 0;
  size_t i = aboveCursor;
  size_t j = belowCursor;
  while (i < above.count && j < below.count) {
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
// Regions.

struct LabelWork {
  ZonaRosta current;   // labels of the row being scanned, entry c+1 = column c
  ZonaRosta previous;  // labels of the row above
  ZonaRosta touched;
  std::vector<int32_t> borderPixels;  // per region, moved along with pixels
  RowRuns above;                      // runs of the rows y-1, y and y+1
  RowRuns here;
  RowRuns below;
};

int32_t AppendRegion(LabelWork& work, int32_t firstRow) {
  const auto number = static_cast<int32_t>(regionTable.size());
  item region;
  region.firstRow = firstRow;
  regionTable.push_back(std::move(region));
  work.borderPixels.push_back(0);
  return number;
}

// Grows `pixels` by the run's pixels, from `first` in steps of `step`.
void AppendRunPixels(PixelList& pixels, int32_t first, int32_t step,
                     int32_t count, int32_t y) {
  const size_t old = pixels.size();
  pixels.resize(old + static_cast<size_t>(count));
  PixelPosition* out = pixels.data() + old;
  for (int32_t i = 0; i < count; ++i) out[i] = {first + i * step, y};
}

// A one-pixel run in the last column joins whatever lies above it or above
// to its left, taking the number found there as it is.
int32_t JoinLastColumnPixel(LabelWork& work, int32_t x, int32_t y) {
  const auto k = static_cast<size_t>(x);
  int32_t target =
      work.previous[k] != 0 ? work.previous[k] : work.previous[k + 1];
  if (target == 0) target = AppendRegion(work, y);
  item& region = regionTable[static_cast<size_t>(target)];
  region.pixelCount += 1;
  region.pixels.push_back({x, y});
  return target;
}

// The distinct regions above the run's columns, each number resolved through
// one link step, in the order met from the left. Each run of the row above
// is one stretch of equal labels; its first entry over the run is read.
// Returns the one with the smallest first row (the leftmost on ties), or 0.
int32_t CollectTouched(LabelWork& work, Run run, size_t& cursor) {
  work.touched.clear();
  int32_t smallestFirstRow = 2147483647;
  int32_t target = 0;
  const RowRuns& above = work.above;
  while (cursor < above.count && RunAt(above, cursor).end <= run.start)
    ++cursor;
  for (size_t k = cursor; k < above.count && RunAt(above, k).start < run.end;
       ++k) {
    const int32_t column = std::max(RunAt(above, k).start, run.start);
    const int32_t label = work.previous[static_cast<size_t>(column) + 1];
    const item& seen = regionTable[static_cast<size_t>(label)];
    const int32_t resolved = seen.pixelCount != 0 ? label : seen.link;
    if (std::find(work.touched.begin(), work.touched.end(), resolved) !=
        work.touched.end())
      continue;
    const int32_t firstRow =
        regionTable[static_cast<size_t>(resolved)].firstRow;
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
    item& from = regionTable[static_cast<size_t>(number)];
    item& into = regionTable[static_cast<size_t>(target)];
    into.pixelCount += from.pixelCount;
    into.pixels.insert(into.pixels.end(), from.pixels.rbegin(),
                       from.pixels.rend());
    from.pixelCount = 0;
    from.link = target;
    PixelList().swap(from.pixels);
    work.borderPixels[static_cast<size_t>(target)] +=
        work.borderPixels[static_cast<size_t>(number)];
    work.borderPixels[static_cast<size_t>(number)] = 0;
  }
}

int32_t CloseRun(LabelWork& work, Run run, int32_t y, size_t& cursor) {
  const int32_t length = run.end - run.start;
  int32_t target = CollectTouched(work, run, cursor);
  if (target == 0) {
    target = AppendRegion(work, y);
    item& region = regionTable[static_cast<size_t>(target)];
    region.pixelCount = length;
    AppendRunPixels(region.pixels, run.start, 1, length, y);
    return target;
  }
  item& region = regionTable[static_cast<size_t>(target)];
  region.pixelCount += length;
  AppendRunPixels(region.pixels, run.end - 1, -1, length, y);
  MergeInto(work, target);
  return target;
}

void LabelRow(LabelWork& work, int32_t y, int32_t width) {
  size_t touchCursor = 0;
  size_t aboveCursor = 0;
  size_t belowCursor = 0;
  for (size_t k = 0; k < work.here.count; ++k) {
    const Run run = RunAt(work.here, k);
    const int32_t border =
        BorderPixels(run, work.above, aboveCursor, work.below, belowCursor);
    const int32_t target = run.start == width - 1
                               ? JoinLastColumnPixel(work, run.start, y)
                               : CloseRun(work, run, y, touchCursor);
    work.borderPixels[static_cast<size_t>(target)] += border;
    std::fill(work.current.begin() + run.start + 1,
              work.current.begin() + run.end + 1, target);
  }
}

// The label rows swap roles; the new current row is cleared where the row
// above wrote its labels, which are its only non-zero entries.
void AdvanceRow(LabelWork& work) {
  std::swap(work.current, work.previous);
  for (size_t k = 0; k < work.above.count; ++k) {
    const Run run = RunAt(work.above, k);
    std::fill(work.current.begin() + run.start + 1,
              work.current.begin() + run.end + 1, 0);
  }
  std::swap(work.above, work.here);
  std::swap(work.here, work.below);
}

}  // namespace

void LabelColourRegions(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame) {
  const ColourPattern pattern = PatternOf({red, green, blue});
  const int32_t width = std::max(frame.width, 0);
  const int32_t height = std::max(frame.height, 0);
  LabelWork work;
  work.current.assign(static_cast<size_t>(width) + 2, 0);
  work.previous.assign(static_cast<size_t>(width) + 2, 0);
  work.borderPixels.assign(1, 0);
  regionTable.assign(1, item{});
  if (width == 0) return;
  // Runs are found one row ahead, for the border counts of the row above.
  if (height > 0) FindRuns(frame.rowTable[0], width, pattern, work.here);
  for (int32_t y = 0; y < height; ++y) {
    if (y + 1 < height)
      FindRuns(frame.rowTable[static_cast<size_t>(y) + 1], width, pattern,
               work.below);
    else
      work.below.count = 0;
    LabelRow(work, y, width);
    AdvanceRow(work);
  }
  for (size_t i = 1; i < regionTable.size(); ++i)
    if (regionTable[i].pixelCount > 0)
      regionTable[i].borderCount = work.borderPixels[i];
}
