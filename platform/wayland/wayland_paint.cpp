#include "platform/wayland/wayland_paint.h"

#include <pango/pangocairo.h>

#include <sstream>
#include <vector>

namespace wayland {
namespace {

constexpr int kStripHeight = 22;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 76, kButtonHeight = 26;
// Detail sizes tried in turn until the lines fit above the button.
constexpr int kDetailSizes[] = {10, 9, 8, 7};

void Fill(cairo_t* cairo, const Box& box, double grey) {
  cairo_set_source_rgb(cairo, grey, grey, grey);
  cairo_rectangle(cairo, box.x, box.y, box.width, box.height);
  cairo_fill(cairo);
}

PangoLayout* Layout(cairo_t* cairo, const std::string& text, const char* font,
                    int width) {
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_width(layout, width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

int HeightOf(PangoLayout* layout) {
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  return height;
}

// Draws the text at (x, y) and frees the layout; returns its height.
int Show(cairo_t* cairo, PangoLayout* layout, int x, int y) {
  cairo_move_to(cairo, x, y);
  pango_cairo_show_layout(cairo, layout);
  const int height = HeightOf(layout);
  g_object_unref(layout);
  return height;
}

void PaintStrip(cairo_t* cairo, const WindowPicture& picture) {
  Fill(cairo, {0, 0, picture.width, kStripHeight}, 0.24);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  const Box close = CloseBox(picture.width);
  PangoLayout* title =
      Layout(cairo, picture.title, "Sans 9", close.x - 2 * kMargin);
  pango_layout_set_ellipsize(title, PANGO_ELLIPSIZE_END);
  pango_layout_set_height(title, 0);  // one line
  Show(cairo, title, kMargin, 4);
  cairo_set_line_width(cairo, 1.5);
  const int inset = 7;
  cairo_move_to(cairo, close.x + inset, close.y + inset);
  cairo_line_to(cairo, close.x + close.width - inset,
                close.y + close.height - inset);
  cairo_move_to(cairo, close.x + close.width - inset, close.y + inset);
  cairo_line_to(cairo, close.x + inset, close.y + close.height - inset);
  cairo_stroke(cairo);
}

void PaintReport(cairo_t* cairo, const WindowPicture& picture, int bottom) {
  std::vector<std::string> lines;
  std::istringstream text(picture.report);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  if (lines.empty()) return;
  const int width = picture.width - 2 * kMargin;
  cairo_set_source_rgb(cairo, 0, 0, 0);
  int y = kStripHeight + kMargin;
  y += Show(cairo, Layout(cairo, lines[0], "Sans Bold 14", width), kMargin, y);
  y += 4;
  std::string details;
  for (size_t i = 1; i < lines.size(); ++i)
    details += (i > 1 ? "\n" : "") + lines[i];
  if (details.empty()) return;
  for (int size : kDetailSizes) {
    PangoLayout* layout =
        Layout(cairo, details, ("Sans " + std::to_string(size)).c_str(), width);
    if (y + HeightOf(layout) <= bottom || size == kDetailSizes[3]) {
      Show(cairo, layout, kMargin, y);
      return;
    }
    g_object_unref(layout);
  }
}

void PaintButton(cairo_t* cairo, const WindowPicture& picture) {
  const Box box = SolveButtonBox(picture.width, picture.height);
  Fill(cairo, box, 0.4);
  Fill(cairo, {box.x, box.y, box.width - 1, box.height - 1}, 1.0);
  Fill(cairo, {box.x + 1, box.y + 1, box.width - 2, box.height - 2}, 0.85);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  PangoLayout* label = Layout(cairo, picture.buttonLabel, "Sans 10", box.width);
  pango_layout_set_alignment(label, PANGO_ALIGN_CENTER);
  Show(cairo, label, box.x, box.y + (box.height - HeightOf(label)) / 2);
}

}  // namespace

Box CloseBox(int width) {
  return {width - kStripHeight, 0, kStripHeight, kStripHeight};
}

Box SolveButtonBox(int width, int height) {
  return {width - kMargin - kButtonWidth, height - kMargin - kButtonHeight,
          kButtonWidth, kButtonHeight};
}

void PaintWindow(cairo_t* cairo, const WindowPicture& picture) {
  Fill(cairo, {0, 0, picture.width, picture.height}, 0.94);
  PaintStrip(cairo, picture);
  const bool button = !picture.buttonLabel.empty();
  const int bottom = button
                         ? SolveButtonBox(picture.width, picture.height).y - 4
                         : picture.height - kMargin;
  PaintReport(cairo, picture, bottom);
  if (button) PaintButton(cairo, picture);
}

}  // namespace wayland
