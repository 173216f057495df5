#include "pacing/desktop_area.h"

desktop::Point ToDesktop(int32_t x, int32_t y) {
  const desktop::ScreenRect desk = desktop::GetScreenRect();
  return {x + desk.x, y + desk.y};
}

desktop::Point CursorInFrame() {
  const desktop::ScreenRect desk = desktop::GetScreenRect();
  const desktop::Point cursor = desktop::GetCursor();
  return {cursor.x - desk.x, cursor.y - desk.y};
}

bool CopyDesktopRect(const desktop::PixelTarget& target, int32_t dstX,
                     int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                     int32_t srcY) {
  const desktop::Point source = ToDesktop(srcX, srcY);
  return desktop::CopyScreenRect(target, dstX, dstY, width, height, source.x,
                                 source.y);
}
