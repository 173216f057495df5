#include "platform/win32/dib_surface.h"

namespace win32 {

bool MakeDibSurface(DibSurface& surface, int32_t width, int32_t height) {
  FreeDibSurface(surface);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: row 0 is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    DeleteObject(bitmap);
    return false;
  }
  SelectObject(dc, bitmap);
  surface = {dc,    bitmap, static_cast<uint8_t*>(bits),
             width, height, (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}};
  return true;
}

void FreeDibSurface(DibSurface& surface) {
  if (surface.dc != nullptr) DeleteDC(surface.dc);
  if (surface.bitmap != nullptr) DeleteObject(surface.bitmap);
  surface = DibSurface{};
}

}  // namespace win32
