#include "platform/x11/x11_report.h"

#include <X11/Xft/Xft.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_button.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_seam.h"
#include "platform/x11/x11_windows.h"

namespace {

constexpr int kMargin = 10;      // pixels around the text
constexpr int kHeadlineGap = 6;  // pixels between headline and detail
constexpr char kHeadlineFont[] = "sans-serif:bold:pixelsize=20";
// The detail's sizes, largest first: a long report (a window manager's
// frame leaves less room) takes the first size that fits above the button.
constexpr const char* kDetailFonts[] = {
    "sans-serif:pixelsize=15", "sans-serif:pixelsize=13",
    "sans-serif:pixelsize=12", "sans-serif:pixelsize=11"};
constexpr int kDetailSizes = sizeof(kDetailFonts) / sizeof(kDetailFonts[0]);

XftFont* headlineFont = nullptr;
XftFont* detailFonts[kDetailSizes] = {};

bool OpenFonts(Display* display) {
  const int screen = DefaultScreen(display);
  if (headlineFont == nullptr)
    headlineFont = XftFontOpenName(display, screen, kHeadlineFont);
  for (int i = 0; i < kDetailSizes; ++i)
    if (detailFonts[i] == nullptr)
      detailFonts[i] = XftFontOpenName(display, screen, kDetailFonts[i]);
  for (XftFont* font : detailFonts)
    if (font == nullptr) return false;
  return headlineFont != nullptr;
}

int TextWidth(Display* display, XftFont* font, const std::string& text) {
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display, font,
                     reinterpret_cast<const FcChar8*>(text.data()),
                     static_cast<int>(text.size()), &extents);
  return extents.xOff;
}

// Greedy: as many words a line as fit; a word wider than the line gets a
// line of its own and is clipped by the window.
std::vector<std::string> Wrapped(Display* display, XftFont* font,
                                 const std::string& paragraph, int width) {
  std::vector<std::string> lines;
  std::istringstream words(paragraph);
  std::string word, line;
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + ' ' + word;
    if (!line.empty() && TextWidth(display, font, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) paragraphs.push_back(line);
  return paragraphs;
}

// Advances y, the top of the next line, past the lines drawn.
void DrawLines(XftDraw* draw, XftFont* font,
               const std::vector<std::string>& lines, int& y) {
  XftColor ink{};
  ink.color = {0x1a1a, 0x1a1a, 0x1a1a, 0xffff};  // near black on the grey
  for (const std::string& line : lines) {
    y += font->ascent;
    XftDrawStringUtf8(draw, &ink, font, kMargin, y,
                      reinterpret_cast<const FcChar8*>(line.data()),
                      static_cast<int>(line.size()));
    y += font->descent;
  }
}

// The largest detail font whose lines (every paragraph but the headline)
// take at most `height` pixels; the smallest when none does.
XftFont* DetailFontThatFits(Display* display,
                            const std::vector<std::string>& paragraphs,
                            int width, int height) {
  for (XftFont* font : detailFonts) {
    size_t lines = 0;
    for (size_t i = 1; i < paragraphs.size(); ++i)
      lines += Wrapped(display, font, paragraphs[i], width).size();
    if (static_cast<int>(lines) * (font->ascent + font->descent) <= height)
      return font;
  }
  return detailFonts[kDetailSizes - 1];
}

void PaintText(Display* display, Window window, const std::string& text) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) ||
      !OpenFonts(display))
    return;
  // The report's part of the window only: a button below it stays drawn.
  const int bottom = x11::ReportBottom(window, attributes.height);
  if (bottom <= 0) return;  // not placed yet: the first Expose paints it
  XClearArea(display, window, 0, 0, static_cast<unsigned>(attributes.width),
             static_cast<unsigned>(bottom), False);
  XftDraw* draw =
      XftDrawCreate(display, window, attributes.visual, attributes.colormap);
  if (draw == nullptr) return;
  XRectangle reportArea{0, 0, static_cast<unsigned short>(attributes.width),
                        static_cast<unsigned short>(bottom)};
  XftDrawSetClipRectangles(draw, 0, 0, &reportArea, 1);
  const int width = attributes.width - 2 * kMargin;
  const std::vector<std::string> paragraphs = Paragraphs(text);
  if (paragraphs.empty()) {  // an empty report: the window is cleared
    XftDrawDestroy(draw);
    XFlush(display);
    return;
  }
  const std::vector<std::string> headline =
      Wrapped(display, headlineFont, paragraphs.front(), width);
  int y = kMargin;
  DrawLines(draw, headlineFont, headline, y);
  y += kHeadlineGap;
  XftFont* font = DetailFontThatFits(display, paragraphs, width, bottom - y);
  for (size_t i = 1; i < paragraphs.size(); ++i)
    DrawLines(draw, font, Wrapped(display, font, paragraphs[i], width), y);
  XftDrawDestroy(draw);
  XFlush(display);
}

}  // namespace

namespace x11 {

void PaintReport(Window window) {
  Display* display = Connection();
  const WindowRecord* record = FindWindowRecord(window);
  if (display != nullptr && record != nullptr && record->report)
    PaintText(display, window, *record->report);
}

}  // namespace x11

namespace x11 {

// Painted at once: before the window is mapped the drawing is lost, and the
// first Expose paints it again.
void SetWindowReport(Handle window, const std::string& text) {
  Display* display = x11::Connection();
  const auto id = static_cast<Window>(window);
  x11::WindowRecord* record = x11::FindWindowRecord(id);
  if (display == nullptr || record == nullptr) return;
  record->report = text;
  PaintText(display, id, text);
}

}  // namespace x11
