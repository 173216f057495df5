#include "practice/desktop_picture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kTitleHeight = 30;
constexpr int32_t kBorder = 1;
constexpr int32_t kTaskBarHeight = 40;
constexpr int32_t kIconSize = 48;
constexpr int32_t kIconPitch = 96;  // from one icon's top to the next

constexpr Rgb kFrameBorder{140, 146, 158};
constexpr Rgb kTitleBar{236, 238, 242};
constexpr Rgb kTitleText{60, 64, 72};
constexpr Rgb kTaskBar{226, 230, 236};
constexpr Rgb kTaskBarEdge{190, 195, 205};
constexpr Rgb kLabel{244, 244, 244};
constexpr Rgb kLabelShadow{20, 22, 26};
constexpr Rgb kPaper{246, 247, 249};
constexpr Rgb kTextLine{90, 96, 110};

ScreenRect CanvasRect(const Canvas& canvas) {
  return {canvas.left, canvas.top, canvas.target.width, canvas.target.height};
}

// A diagonal blue-to-teal gradient with soft diagonal waves over it, as
// rows of pixels. The waves depend on x * 3 + y * 5 and come from a table,
// not from a division per pixel.
std::vector<uint8_t> WallpaperPixels(const ScreenRect& all) {
  const int32_t w = all.width;
  const int32_t h = all.height;
  const int32_t firstStep = all.x * 3 + all.y * 5;
  std::vector<uint8_t> wave(static_cast<size_t>(3 * (w - 1) + 5 * (h - 1) + 1));
  for (size_t i = 0; i < wave.size(); ++i)
    wave[i] = static_cast<uint8_t>(
        std::abs(((firstStep + static_cast<int32_t>(i)) / 7) % 256 - 128) / 8);
  std::vector<uint8_t> pixels(3 * static_cast<size_t>(w) *
                              static_cast<size_t>(h));
  uint8_t* pixel = pixels.data();
  for (int32_t y = 0; y < h; ++y) {
    const int32_t down = y * 64 / h;
    for (int32_t x = 0; x < w; ++x, pixel += 3) {
      const int32_t v = wave[static_cast<size_t>(3 * x + 5 * y)];
      pixel[0] = static_cast<uint8_t>(118 + down - v);
      pixel[1] = static_cast<uint8_t>(62 + x * 80 / w + v / 2);
      pixel[2] = static_cast<uint8_t>(24 + down / 2 + v);
    }
  }
  return pixels;
}

// The wallpaper, left out under the client area. The picture is drawn again
// on every pointer move, the wallpaper never changes: it is made once per
// canvas and copied.
void DrawWallpaper(const Canvas& canvas, const ScreenRect& client) {
  const ScreenRect all = CanvasRect(canvas);
  if (all.Empty()) return;
  thread_local ScreenRect madeFor;
  thread_local std::vector<uint8_t> wallpaper;
  if (madeFor != all) {  // madeFor starts empty; `all` never is
    wallpaper = WallpaperPixels(all);
    madeFor = all;
  }
  const ScreenRect hole = Visible(canvas, client, kEverywhere);
  auto copyRun = [&](int32_t y, int32_t from, int32_t to) {
    if (to <= from) return;
    const size_t at = 3 * (static_cast<size_t>(y - all.y) * all.width +
                           static_cast<size_t>(from - all.x));
    std::memcpy(canvas.target.rows[y - canvas.top] + 3 * (from - canvas.left),
                wallpaper.data() + at, 3 * static_cast<size_t>(to - from));
  };
  for (int32_t y = all.y; y < all.y + all.height; ++y) {
    if (hole.Empty() || y < hole.y || y >= hole.y + hole.height) {
      copyRun(y, all.x, all.x + all.width);
    } else {
      copyRun(y, all.x, hole.x);
      copyRun(y, hole.x + hole.width, all.x + all.width);
    }
  }
}

// Two short light text-like marks with a dark shadow, as icon labels are.
void DrawLabel(const Canvas& canvas, int32_t centreX, int32_t top) {
  for (const ScreenRect mark : {ScreenRect{centreX - 28, top, 56, 4},
                                ScreenRect{centreX - 20, top + 8, 40, 4}}) {
    Fill(canvas, {mark.x + 1, mark.y + 1, mark.width, mark.height},
         kLabelShadow);
    Fill(canvas, mark, kLabel);
  }
}

// One desktop icon: a glyph of its kind in a 48-pixel square, then its
// label.
void DrawIcon(const Canvas& canvas, int kind, int32_t left, int32_t top) {
  const int32_t s = kIconSize;
  switch (kind % 4) {
    case 0:  // a folder
      Fill(canvas, {left + 2, top + 6, 18, 6}, Rgb{200, 150, 40});
      Fill(canvas, {left + 2, top + 10, s - 4, s - 16}, Rgb{236, 186, 66});
      break;
    case 1:  // a document with lines of text
      Fill(canvas, {left + 8, top + 2, s - 16, s - 4}, kPaper);
      for (int32_t line = 0; line < 5; ++line)
        Fill(canvas, {left + 12, top + 10 + line * 7, s - 26, 2}, kTextLine);
      break;
    case 2:  // an application: a coloured tile with a round mark
      Fill(canvas, {left + 4, top + 4, s - 8, s - 8}, Rgb{46, 134, 214});
      for (int32_t dy = -10; dy <= 10; ++dy) {
        const int32_t half = 10 - std::abs(dy) / 2;
        Fill(canvas, {left + s / 2 - half, top + s / 2 + dy, 2 * half, 1},
             Rgb{250, 210, 60});
      }
      break;
    default:  // a bin
      Fill(canvas, {left + 10, top + 6, s - 20, 4}, Rgb{150, 160, 172});
      Fill(canvas, {left + 13, top + 12, s - 26, s - 16}, Rgb{170, 180, 192});
      for (int32_t rib = 0; rib < 3; ++rib)
        Fill(canvas, {left + 18 + rib * 5, top + 16, 2, s - 24},
             Rgb{120, 130, 142});
      break;
  }
  DrawLabel(canvas, left + s / 2, top + s + 8);
}

// Icons down the screen's left side, where they do not meet the window.
void DrawIcons(const Canvas& canvas, const ScreenRect& frame) {
  const ScreenRect all = CanvasRect(canvas);
  for (int kind = 0; kind < 5; ++kind) {
    const ScreenRect icon{all.x + 24, all.y + 20 + kind * kIconPitch, kIconSize,
                          kIconSize + 24};
    if (icon.y + icon.height > all.y + all.height - kTaskBarHeight) break;
    if (!icon.Meets(frame)) DrawIcon(canvas, kind, icon.x, icon.y);
  }
}

// A light task bar along the bottom: a start button, a few application
// buttons and a clock.
void DrawTaskBar(const Canvas& canvas) {
  const ScreenRect all = CanvasRect(canvas);
  const int32_t top = all.y + all.height - kTaskBarHeight;
  Fill(canvas, {all.x, top, all.width, kTaskBarHeight}, kTaskBar);
  Fill(canvas, {all.x, top, all.width, 1}, kTaskBarEdge);
  Fill(canvas, {all.x + 8, top + 6, 28, 28}, Rgb{40, 110, 200});
  const Rgb apps[] = {{214, 90, 60}, {60, 170, 110}, {140, 90, 190}};
  for (int i = 0; i < 3; ++i)
    Fill(canvas, {all.x + 52 + i * 40, top + 8, 24, 24}, apps[i]);
  const int32_t clock = all.x + all.width - 80;
  Fill(canvas, {clock, top + 12, 44, 4}, kTitleText);
  Fill(canvas, {clock + 6, top + 22, 32, 4}, kTitleText);
}

// A title bar with its text-like marks and three caption buttons.
void DrawTitleBar(const Canvas& canvas, const ScreenRect& bar) {
  Fill(canvas, bar, kTitleBar);
  Fill(canvas, {bar.x + 12, bar.y + bar.height / 2 - 2, 120, 4}, kTitleText,
       bar);
  for (int i = 1; i <= 3; ++i)
    Fill(canvas,
         {bar.x + bar.width - i * 34, bar.y + bar.height / 2 - 1, 12, 3},
         kTitleText, bar);
}

// A frame of title bar and border around a client area; its inside left as
// it was.
void DrawFrame(const Canvas& canvas, const ScreenRect& client) {
  const ScreenRect frame = WindowFrame(client);
  Fill(canvas, {frame.x, frame.y, frame.width, kBorder}, kFrameBorder);
  Fill(canvas,
       {frame.x, frame.y + frame.height - kBorder, frame.width, kBorder},
       kFrameBorder);
  Fill(canvas, {frame.x, frame.y, kBorder, frame.height}, kFrameBorder);
  Fill(canvas,
       {frame.x + frame.width - kBorder, frame.y, kBorder, frame.height},
       kFrameBorder);
  DrawTitleBar(canvas,
               {client.x, client.y - kTitleHeight, client.width, kTitleHeight});
}

// Another light window, a page of text, where there is room beside the
// puzzle's window: right of it, else left of it, else below it.
void DrawOtherWindow(const Canvas& canvas, const ScreenRect& frame) {
  const ScreenRect all = CanvasRect(canvas);
  const int32_t w = 360;
  const int32_t h = 240;
  const ScreenRect room{all.x + 110, all.y + kTitleHeight + 10, all.width - 120,
                        all.height - kTaskBarHeight - kTitleHeight - 20};
  const ScreenRect tries[] = {
      {frame.x + frame.width + 24, frame.y + 40, w, h},
      {frame.x - 24 - w, frame.y + 40, w, h},
      {frame.x + 40, frame.y + frame.height + kTitleHeight + 24, w, h}};
  for (const ScreenRect& client : tries) {
    const ScreenRect around = WindowFrame(client);
    if (!room.Holds(around) || around.Meets(frame)) continue;
    Fill(canvas, client, kPaper);
    for (int32_t line = 0; line * 14 + 40 < h; ++line)
      Fill(canvas,
           {client.x + 16, client.y + 16 + line * 14, line % 3 == 2 ? 180 : 300,
            4},
           kTextLine);
    DrawFrame(canvas, client);
    return;
  }
}

}  // namespace

ScreenRect WindowFrame(const ScreenRect& client) {
  return {client.x - kBorder, client.y - kTitleHeight - kBorder,
          client.width + 2 * kBorder,
          client.height + kTitleHeight + 2 * kBorder};
}

void DrawDesktop(const Canvas& canvas, const ScreenRect& client) {
  const ScreenRect frame = WindowFrame(client);
  DrawWallpaper(canvas, client);
  DrawIcons(canvas, frame);
  DrawTaskBar(canvas);
  DrawOtherWindow(canvas, frame);
  DrawFrame(canvas, client);
}
