#include "platform/wayland/wayland_shm.h"

#include <sys/mman.h>
#include <unistd.h>

namespace wayland {

bool MakeShmBuffer(wl_shm* shm, int32_t width, int32_t height, int32_t stride,
                   uint32_t format, ShmBuffer& made) {
  made = ShmBuffer{};
  if (shm == nullptr || width <= 0 || height <= 0 || stride < 4 * width)
    return false;
  const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const int fd = memfd_create("karvento-solver", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return false;
  }
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  made.buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
  wl_shm_pool_destroy(pool);
  close(fd);
  made.data = static_cast<uint8_t*>(data);
  made.size = size;
  made.width = width;
  made.height = height;
  made.stride = stride;
  made.format = format;
  return true;
}

void FreeShmBuffer(ShmBuffer& buffer) {
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.data != nullptr) munmap(buffer.data, buffer.size);
  buffer = ShmBuffer{};
}

}  // namespace wayland
