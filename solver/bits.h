// Bit helpers for row masks. Column k (0 = left-most) of a row of `cols`
// columns is bit (cols - 1 - k); bits are numbered from 0, the lowest.
// Intrinsics stay inside these functions.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

constexpr int kMaskBits = 32;

// The low `cols` bits (0 to 32): every column of a row of `cols` columns.
constexpr uint32_t ColumnsMask(int cols) {
  assert(cols >= 0 && cols <= kMaskBits);
  return cols == kMaskBits ? ~uint32_t{0} : (uint32_t{1} << cols) - 1;
}

// The bit of column k in a row of `cols` columns.
constexpr uint32_t ColumnBit(int cols, int k) {
  assert(cols <= kMaskBits && k >= 0 && k < cols);
  return uint32_t{1} << (cols - 1 - k);
}

// The mask of a row of cells.size() columns (at most 32): the bit of column
// k is set where cells[k] == marked.
template <typename Cells, typename Cell>
constexpr uint32_t RowMask(const Cells& cells, Cell marked) {
  assert(cells.size() <= static_cast<size_t>(kMaskBits));
  uint32_t mask = 0;
  for (const auto& cell : cells)
    mask = (mask << 1) | (cell == marked ? 1u : 0u);
  return mask;
}

// Bits set. std::popcount becomes a library call on the baseline
// instruction set, and this runs in the searches' innermost loops.
constexpr int BitCount(uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0fu;
  return static_cast<int>((bits * 0x01010101u) >> 24);
}

// The lowest set bit of a mask that is not 0.
constexpr int LowestBit(uint32_t bits) {
  assert(bits != 0);
  return std::countr_zero(bits);
}

// The highest set bit of a mask that is not 0.
constexpr int HighestBit(uint32_t bits) {
  assert(bits != 0);
  return kMaskBits - 1 - std::countl_zero(bits);
}
