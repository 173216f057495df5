// The window's picture, drawn with cairo and pango: a title strip with a
// close box (a layer surface has no frame to show the title in), the report
// (its first line a bold headline, the others wrapped detail lines, made
// smaller when they would not fit) and the Solve button at the bottom
// right.
#pragma once

#include <cairo.h>

#include <string>

namespace wayland {

struct WindowPicture {
  int width;
  int height;
  std::string title;
  std::string report;
  std::string buttonLabel;  // empty: no button
};

struct Box {
  int x, y, width, height;
  bool Holds(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};
Box CloseBox(int width);
Box SolveButtonBox(int width, int height);

void PaintWindow(cairo_t* cairo, const WindowPicture& picture);

}  // namespace wayland
