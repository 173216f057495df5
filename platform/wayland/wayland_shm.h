// Shared-memory buffers for the compositor: screen copies land in them and
// the window is drawn into them.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>

namespace wayland {

struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  uint8_t* data = nullptr;
  size_t size = 0;
  int32_t width = 0, height = 0, stride = 0;
  uint32_t format = 0;
};

// A buffer of this shape in a memory file of its own; false when the
// memory or the buffer cannot be had.
bool MakeShmBuffer(wl_shm* shm, int32_t width, int32_t height, int32_t stride,
                   uint32_t format, ShmBuffer& made);
void FreeShmBuffer(ShmBuffer& buffer);

}  // namespace wayland
