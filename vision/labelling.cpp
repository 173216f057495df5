#include "vision/labelling.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// g++ says it builds with the address sanitizer one way, clang another.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARVENTO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KARVENTO_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define KARVENTO_POISON(address, bytes) \
  ASAN_POISON_MEMORY_REGION(address, bytes)
#define KARVENTO_UNPOISON(address, bytes) \
  ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define KARVENTO_POISON(address, bytes) ((void)(address), (void)(bytes))
#define KARVENTO_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

std::vector<item> regionTable;

const NeighbourOffset neighbourOffsets[8] = {
    {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

// ---------------------------------------------------------------------------
// Storage of pixel lists and working arrays.
//
// Small lists are cut from slabs of 1 MiB: a slab whose lists are all gone
// is used again from its start. Blocks of 64 KiB and more come whole, by
// power-of-two size class, and are kept for the next scan when given back.
// Both stay bounded; beyond the bounds memory goes back to the system.

namespace {

constexpr size_t kSlabBytes = size_t{1} << 20;
constexpr size_t kSlabHeader = 64;
constexpr size_t kSmallBlockMax = size_t{1} << 16;  // exclusive
constexpr int kSpareSlabsMax = 16;
constexpr size_t kKeptBytesMax = size_t{1} << 26;
constexpr int kSizeClasses = 64;
constexpr int kKeptPerClass = 16;

// At the start of every slab, which is aligned to its size.
struct SlabHeader {
  size_t used;        // bytes handed out from the start, header included
  size_t liveBlocks;  // blocks not yet given back
};

// Plain arrays without destructors: lists given back while globals are
// destroyed at process end still find them intact.
struct BlockStore {
  SlabHeader* currentSlab;
  SlabHeader* spareSlabs[kSpareSlabsMax];
  int spareSlabCount;
  void* keptBlocks[kSizeClasses][kKeptPerClass];
  int keptCount[kSizeClasses];
  size_t keptBytes;
};
BlockStore blockStore;

SlabHeader* SlabOf(void* block) {
  return reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(block) &
                                       ~(uintptr_t{kSlabBytes} - 1));
}

// A slab's unused part is poisoned for the address sanitizer, so that an
// overrun of one list into the next is caught as with separate blocks.
void StartSlabOver(SlabHeader* slab) {
  slab->used = kSlabHeader;
  slab->liveBlocks = 0;
  KARVENTO_POISON(reinterpret_cast<uint8_t*>(slab) + kSlabHeader,
                  kSlabBytes - kSlabHeader);
}

SlabHeader* FreshSlab() {
  SlabHeader* slab = blockStore.spareSlabCount > 0
                         ? blockStore.spareSlabs[--blockStore.spareSlabCount]
                         : static_cast<SlabHeader*>(::operator new (
                               kSlabBytes, std::align_val_t{kSlabBytes}));
  StartSlabOver(slab);
  return slab;
}

void* TakeSmallBlock(size_t bytes) {
  const size_t rounded = (bytes + 15) & ~size_t{15};
  SlabHeader* slab = blockStore.currentSlab;
  if (slab == nullptr || slab->used + rounded > kSlabBytes) {
    if (slab != nullptr && slab->liveBlocks == 0) {
      StartSlabOver(slab);  // nothing of it is in use
    } else {
      slab = FreshSlab();
      blockStore.currentSlab = slab;
    }
  }
  void* block = reinterpret_cast<uint8_t*>(slab) + slab->used;
  slab->used += rounded;
  slab->liveBlocks += 1;
  KARVENTO_UNPOISON(block, bytes);
  return block;
}

void GiveSmallBlock(void* block, size_t bytes) {
  KARVENTO_POISON(block, bytes);
  SlabHeader* slab = SlabOf(block);
  if (--slab->liveBlocks > 0) return;
  if (slab == blockStore.currentSlab) {
    StartSlabOver(slab);
  } else if (blockStore.spareSlabCount < kSpareSlabsMax) {
    blockStore.spareSlabs[blockStore.spareSlabCount++] = slab;
  } else {
    KARVENTO_UNPOISON(slab, kSlabBytes);
    ::operator delete (slab, std::align_val_t{kSlabBytes});
  }
}

int SizeClassOf(size_t bytes) { return std::bit_width(bytes - 1); }

}  // namespace

void* TakeScanBlock(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes < kSmallBlockMax) return TakeSmallBlock(bytes);
  const int sizeClass = SizeClassOf(bytes);
  if (blockStore.keptCount[sizeClass] > 0) {
    blockStore.keptBytes -= size_t{1} << sizeClass;
    return blockStore.keptBlocks[sizeClass][--blockStore.keptCount[sizeClass]];
  }
  return ::operator new (size_t{1} << sizeClass);
}

void GiveScanBlock(void* block, size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes < kSmallBlockMax) {
    GiveSmallBlock(block, bytes);
    return;
  }
  const int sizeClass = SizeClassOf(bytes);
  const size_t blockBytes = size_t{1} << sizeClass;
  if (blockStore.keptCount[sizeClass] == kKeptPerClass ||
      blockStore.keptBytes + blockBytes > kKeptBytesMax) {
    ::operator delete(block);
    return;
  }
  blockStore.keptBlocks[sizeClass][blockStore.keptCount[sizeClass]++] = block;
  blockStore.keptBytes += blockBytes;
}

namespace {

template <typename T>
using ScanArray = std::vector<T, ScanAllocator<T>>;

// Moves a working array into twice the room, copying it as bytes.
template <typename T>
[[gnu::noinline]] void Enlarge(ScanArray<T>& array) {
  ScanArray<T> moved;
  moved.reserve(std::max<size_t>(256, 2 * array.capacity()));
  moved.resize(array.size());
  if (!array.empty())
    std::memcpy(moved.data(), array.data(), array.size() * sizeof(T));
  array.swap(moved);
}

template <typename T>
inline void Append(ScanArray<T>& array, const T& value) {
  if (array.size() == array.capacity()) Enlarge(array);
  array.push_back(value);
}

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

// The runs of one row and, once they are closed, their region numbers: a
// row of labels kept by its runs. Run k covers columns edges[2k] to
// edges[2k + 1] - 1, all of which carry labels[k]; every other column
// carries 0. Reading a label costs the same, and nothing is written or
// cleared column by column.
struct RowRuns {
  std::vector<int32_t> edges;  // with room past the last edge
  ZonaRosta labels;
  size_t count = 0;
};

// After the last run of a row lies one that starts and ends past the row's
// end, so walks over a row's runs need no count of them.
void EndRow(RowRuns& runs, int32_t width) {
  runs.edges.resize(std::max(runs.edges.size(), 2 * runs.count + 2));
  runs.edges[2 * runs.count] = width + 1;
  runs.edges[2 * runs.count + 1] = width + 2;
}

// A row outside the frame.
void NoRuns(RowRuns& runs, int32_t width) {
  runs.count = 0;
  EndRow(runs, width);
}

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

// Whether any of the 96 bytes from `pixels` equals the colour's byte for
// its place: false rules out a matching pixel among those 32.
inline bool AnyByteMatches(const uint8_t* pixels,
                           const ColourPattern& pattern) {
  __m128i any = _mm_setzero_si128();
  for (int lane = 0; lane < 6; ++lane) {
    const __m128i loaded =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * lane));
    any = _mm_or_si128(any, _mm_cmpeq_epi8(loaded, pattern.lanes[lane % 3]));
  }
  return _mm_movemask_epi8(any) != 0;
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

inline bool AnyByteMatches(const uint8_t*, const ColourPattern&) {
  return true;
}
#endif

// Writes the columns of the set pixel bits, lowest first, from `out`;
// returns how many. Four are written whatever the count (the caller leaves
// room), which saves a branch per edge where edges are few; the count comes
// without a population count instruction, which plain x86-64 lacks.
inline int32_t WriteColumns(uint64_t bits, int32_t group, int32_t* out) {
  int32_t count = 0;
  for (int i = 0; i < 4; ++i) {
    out[i] = group + std::countr_zero(bits) / 3;
    count += bits != 0;
    bits &= bits - 1;
  }
  for (; bits != 0; bits &= bits - 1)
    out[count++] = group + std::countr_zero(bits) / 3;
  return count;
}

// Asks for the memory of a row met later to be brought into the second
// level cache, a little at a time: between rows the labelling works on other
// memory, and the frame's bytes would otherwise arrive only when they are
// compared.
inline void Prefetch(const uint8_t* bytes) {
#if defined(__SSE2__)
  _mm_prefetch(reinterpret_cast<const char*>(bytes), _MM_HINT_T1);
#else
  (void)bytes;
#endif
}

// Adds the edges among sixteen pixels from column `group`, given which of
// them match (`matching`); `carry` tells whether the pixel before them
// matched and is updated to the last of them.
inline void AddEdges(uint64_t matching, int32_t group, uint64_t& carry,
                     int32_t* edges, int32_t& edgeCount) {
  const uint64_t before = (matching << 3) | carry;  // pixel i - 1 matched
  const uint64_t edgeBits = (matching ^ before) & kPixelBits;
  carry = matching >> (3 * (kGroupPixels - 1));
  if (edgeBits != 0)
    edgeCount += WriteColumns(edgeBits, group, edges + edgeCount);
}

// Fills `runs` with the runs of one row, left to right. A run's start is a
// pixel of the colour after one of another colour; its end the reverse.
// `laterRow` (the same width) is prefetched on the way.
void FindRuns(const uint8_t* row, const uint8_t* laterRow, int32_t width,
              const ColourPattern& pattern, RowRuns& runs) {
  // Room for an edge at every column and the row's end, and for the columns
  // written past the last edge.
  runs.edges.resize(static_cast<size_t>(width) + 16);
  int32_t* edges = runs.edges.data();
  int32_t edgeCount = 0;
  uint64_t carry = 0;  // bit 0 set when the previous group's last pixel matched
  int32_t group = 0;
  // Two groups at a time; outside a run, those without a single byte of the
  // colour's in its place cannot start one.
  for (; group + 2 * kGroupPixels <= width; group += 2 * kGroupPixels) {
    const size_t offset = 3 * static_cast<size_t>(group);
    Prefetch(laterRow + offset);
    Prefetch(laterRow + offset + 64);
    if (carry == 0 && !AnyByteMatches(row + offset, pattern)) continue;
    AddEdges(MatchingPixels(row + offset, pattern), group, carry, edges,
             edgeCount);
    AddEdges(MatchingPixels(row + offset + 48, pattern), group + kGroupPixels,
             carry, edges, edgeCount);
  }
  for (; group < width; group += kGroupPixels) {
    const size_t offset = 3 * static_cast<size_t>(group);
    Prefetch(laterRow + offset);
    uint64_t matching = MatchingPixels(row + offset, pattern);
    const int32_t inFrame = width - group;
    if (inFrame < kGroupPixels)
      matching &= (uint64_t{1} << (3 * inFrame)) - 1;  // past the row: none
    AddEdges(matching, group, carry, edges, edgeCount);
  }
  if (edgeCount % 2 != 0) edges[edgeCount++] = width;
  runs.count = static_cast<size_t>(edgeCount) / 2;
  runs.labels.resize(runs.count);
  EndRow(runs, width);
}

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
// Meanwhile a region's pixels are a chain of pieces: runs, each with the
// order its pixels take, and whole chains of regions merged into it, which
// count reversed. A merged region's chain becomes a piece of its target's
// chain, and the merged region starts a new chain if it grows again. Every
// piece knows its place in its chain; at the end each chain learns where it
// lies in its final list, and every run is written straight to its place.

constexpr int32_t kNone = -1;

// A run when row >= 0: columns first to last in that order (last may be
// below first). A merged chain when row is kNone: chain `first`, holding
// `last` pixels, entering reversed.
struct Piece {
  int32_t row;
  int32_t first;
  int32_t last;
  int32_t chain;   // the chain the piece belongs to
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
  ScanArray<Piece> pieces;
  ScanArray<int32_t> merges;  // the pieces that are merged chains
  int32_t chainCount = 0;
  RowRuns above;  // runs and labels of the rows y-1 and y,
  RowRuns here;   // the rows whose labels are read and written,
  RowRuns below;  // and the runs of row y+1
};

[[gnu::always_inline]] inline int32_t AppendRegion(LabelWork& work,
                                                   int32_t firstRow) {
  const auto number = static_cast<int32_t>(work.regions.size());
  Append(work.regions, {number, 0, 0, kNone, firstRow, 0});
  return number;
}

// Adds a piece of `pixels` pixels to a region's chain, starting one if the
// region has none.
[[gnu::always_inline]] inline void AddPiece(LabelWork& work,
                                            RegionState& region, Piece piece,
                                            int32_t pixels) {
  if (region.chain == kNone) region.chain = work.chainCount++;
  piece.chain = region.chain;
  piece.offset = region.pixelCount;
  Append(work.pieces, piece);
  region.pixelCount += pixels;
}

// Adds a run's pixels (in the order first to last) to a region.
[[gnu::always_inline]] inline void AddPixels(LabelWork& work, int32_t number,
                                             int32_t y, int32_t first,
                                             int32_t last) {
  RegionState& region = work.regions[static_cast<size_t>(number)];
  region.resolved = number;
  AddPiece(work, region, {y, first, last, 0, 0}, std::abs(last - first) + 1);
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
  const RowRuns& above = work.above;
  int32_t target = 0;
  if (above.count > 0 && RunAt(above, above.count - 1).end >= x)
    target = above.labels[above.count - 1];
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
  const RowRuns& above = work.above;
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
      Append(work.merges, static_cast<int32_t>(work.pieces.size()));
      AddPiece(work, into, {kNone, from.chain, from.pixelCount, 0, 0},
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
  const RowRuns& above = work.above;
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
  for (size_t k = 0; k < work.here.count; ++k) {
    const Run run = RunAt(work.here, k);
    const int32_t border =
        BorderPixels(run, work.above, aboveCursor, work.below, belowCursor);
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
struct Placement {
  PixelPosition* start;
  int32_t count;
  bool reversed;
};

// The entries a piece of `pixels` pixels at `offset` in a chain takes, and
// whether they hold it reversed.
Placement PlaceWithin(const Placement& chain, int32_t offset, int32_t pixels) {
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
  ScanArray<Placement> placements;
  placements.resize(static_cast<size_t>(work.chainCount));
  for (size_t i = 1; i < work.regions.size(); ++i) {
    const RegionState& state = work.regions[i];
    item& region = regionTable[i];
    region.pixelCount = state.pixelCount;
    region.firstRow = state.firstRow;
    region.link = state.link;
    if (state.pixelCount <= 0) continue;
    region.borderCount = state.borderPixels;
    region.pixels.resize(static_cast<size_t>(state.pixelCount));
    placements[static_cast<size_t>(state.chain)] = {region.pixels.data(),
                                                    state.pixelCount, false};
  }
  for (size_t m = work.merges.size(); m > 0; --m) {
    const Piece& piece = work.pieces[static_cast<size_t>(work.merges[m - 1])];
    const Placement slot = PlaceWithin(
        placements[static_cast<size_t>(piece.chain)], piece.offset, piece.last);
    // A merged chain enters reversed.
    placements[static_cast<size_t>(piece.first)] = {slot.start, slot.count,
                                                    !slot.reversed};
  }
  for (const Piece& piece : work.pieces) {
    if (piece.row == kNone) continue;
    const int32_t pixels = std::abs(piece.last - piece.first) + 1;
    const Placement slot = PlaceWithin(
        placements[static_cast<size_t>(piece.chain)], piece.offset, pixels);
    if (slot.reversed)
      WriteRun(piece.last, piece.first, piece.row, slot.start);
    else
      WriteRun(piece.first, piece.last, piece.row, slot.start);
  }
}

}  // namespace

void LabelColourRegions(uint8_t red, uint8_t green, uint8_t blue,
                        const ScreenFrame& frame) {
  const ColourPattern pattern = PatternOf({red, green, blue});
  const int32_t width = std::max(frame.width, 0);
  const int32_t height = std::max(frame.height, 0);
  LabelWork work;
  // About one run in 64 pixels on a busy screen: room to start with.
  work.pieces.reserve(std::clamp<size_t>(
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
  NoRuns(work.above, width);
  if (height > 0)
    FindRuns(rowAt(0), rowAt(kPrefetchRows - 1), width, pattern, work.here);
  for (int32_t y = 0; y < height; ++y) {
    if (y + 1 < height)
      FindRuns(rowAt(y + 1), rowAt(y + kPrefetchRows), width, pattern,
               work.below);
    else
      NoRuns(work.below, width);
    LabelRow(work, y, width);
    AdvanceRow(work);
  }
  FillRegionTable(work);
}
