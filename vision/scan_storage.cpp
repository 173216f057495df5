#include "vision/scan_storage.h"

#include <bit>
#include <cstdint>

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
