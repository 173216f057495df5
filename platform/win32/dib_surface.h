// A top-down 24-bit DIB section selected into a memory device context:
// pixels that GDI can copy to and from the screen, and that we can read and
// write directly as rows of blue, green, red bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/windows_api.h"

namespace win32 {

struct DibSurface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  uint8_t* pixels = nullptr;  // row 0 is the top row
  int32_t width = 0;
  int32_t height = 0;
  size_t stride = 0;  // rows are padded to 4 bytes

  uint8_t* Row(int32_t y) const {
    return pixels + static_cast<size_t>(y) * stride;
  }
};

// Replaces whatever surface held before; false (and an empty surface) when
// the system has no room for it.
bool MakeDibSurface(DibSurface& surface, int32_t width, int32_t height);
void FreeDibSurface(DibSurface& surface);

}  // namespace win32
