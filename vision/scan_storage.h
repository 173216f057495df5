// Storage of pixel lists and of a scan's working arrays. A screen's lists
// reach megabytes and are dropped after every scan: their blocks are kept for
// the next scan instead of going back to the system, which would hand out
// fresh pages to fault in again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

void* TakeScanBlock(size_t bytes);
void GiveScanBlock(void* block, size_t bytes);

// Elements are left unset when an array grows: every one is written at once.
template <typename T>
struct ScanAllocator {
  using value_type = T;
  ScanAllocator() = default;
  template <typename U>
  ScanAllocator(const ScanAllocator<U>&) {}
  T* allocate(size_t n) {
    return static_cast<T*>(TakeScanBlock(n * sizeof(T)));
  }
  void deallocate(T* block, size_t n) { GiveScanBlock(block, n * sizeof(T)); }
  template <typename U>
  void construct(U* place) {
    ::new (static_cast<void*>(place)) U;
  }
  friend bool operator==(const ScanAllocator&, const ScanAllocator&) {
    return true;
  }
};

// A working array of one scan, grown only through Append.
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
