#include "vision/colour_runs.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit 3i stands for pixel i of a group of sixteen.
constexpr uint64_t kPixelBits = 0x249249249249ULL;
constexpr int32_t kGroupPixels = 16;

// The pixel bits of the sixteen pixels from `pixels` that have the colour.
// Reads 48 bytes: callers rely on the frame's tail slack near a row's end.
inline uint64_t MatchingPixels(const uint8_t* pixels,
                               const ColourPattern& pattern) {
#if defined(__SSE2__)
  uint64_t bytes = 0;
  for (int lane = 0; lane < 3; ++lane) {
    const __m128i loaded =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * lane));
    const __m128i wanted = _mm_load_si128(
        reinterpret_cast<const __m128i*>(pattern.bytes + 16 * lane));
    const auto equal = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(loaded, wanted)));
    bytes |= uint64_t{equal} << (16 * lane);
  }
  return bytes & (bytes >> 1) & (bytes >> 2) & kPixelBits;
#else
  uint64_t bits = 0;
  for (int i = 0; i < kGroupPixels; ++i, pixels += 3)
    if (pixels[0] == pattern.bytes[0] && pixels[1] == pattern.bytes[1] &&
        pixels[2] == pattern.bytes[2])
      bits |= uint64_t{1} << (3 * i);
  return bits;
#endif
}

// Whether any of the 96 bytes from `pixels` equals the colour's byte for
// its place: false rules out a matching pixel among those 32. Without SSE2
// it only says "maybe".
inline bool AnyByteMatches(const uint8_t* pixels,
                           const ColourPattern& pattern) {
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  for (int lane = 0; lane < 6; ++lane) {
    const __m128i loaded =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * lane));
    const __m128i wanted = _mm_load_si128(
        reinterpret_cast<const __m128i*>(pattern.bytes + 16 * (lane % 3)));
    any = _mm_or_si128(any, _mm_cmpeq_epi8(loaded, wanted));
  }
  return _mm_movemask_epi8(any) != 0;
#else
  (void)pixels;
  (void)pattern;
  return true;
#endif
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

// Closes a row's runs with the one past the row's end.
void EndRow(RowRuns& runs, int32_t width) {
  runs.edges.resize(std::max(runs.edges.size(), 2 * runs.count + 2));
  runs.edges[2 * runs.count] = width + 1;
  runs.edges[2 * runs.count + 1] = width + 2;
}

}  // namespace

void NoRuns(RowRuns& runs, int32_t width) {
  runs.count = 0;
  EndRow(runs, width);
}

ColourPattern PatternOf(uint8_t red, uint8_t green, uint8_t blue) {
  ColourPattern pattern;
  for (int i = 0; i < 48; i += 3) {
    pattern.bytes[i] = blue;
    pattern.bytes[i + 1] = green;
    pattern.bytes[i + 2] = red;
  }
  return pattern;
}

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
  EndRow(runs, width);
}
