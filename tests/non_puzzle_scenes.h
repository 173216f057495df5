// Screens that are not puzzles, as other applications show them: the solver
// must leave the mouse alone on every one. Drawn into any 24-bit target of
// at least 1280 x 800, for the simulated desktop and for a real X11 window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace scenes {

enum class Scene {
  Calendar,               // white day squares, a light panel of labels below
  CalendarPanelRaised,    // the same panel right under the last week
  CalendarLabelButtons,   // that panel with a row of same-coloured buttons
  Spreadsheet,            // a grid of white cells, wider than high
  Photo,                  // noise
  BoardAlone,             // white square cells with nothing below them
  BoardOverLinesAndText,  // a light panel of thin lines and small marks
  BoardOverDarkPanel,     // a mid-grey panel with square buttons, then white
};

struct SceneInfo {
  Scene scene;
  const char* name;
  const char* title;  // what the solver reports on it
};

inline constexpr SceneInfo kScenes[] = {
    {Scene::Calendar, "calendar", "solver: no pieces found"},
    {Scene::CalendarPanelRaised, "calendar-panel-raised",
     "solver: no pieces found"},
    {Scene::CalendarLabelButtons, "calendar-label-buttons",
     "solver: no pieces found"},
    {Scene::Spreadsheet, "spreadsheet", "solver: no board found"},
    {Scene::Photo, "photo", "solver: no board found"},
    {Scene::BoardAlone, "board-alone", "solver: no tray found"},
    {Scene::BoardOverLinesAndText, "board-over-lines-and-text",
     "solver: no pieces found"},
    {Scene::BoardOverDarkPanel, "board-over-dark-panel",
     "solver: no tray found"},
};

struct Rgb8 {
  uint8_t red, green, blue;
};

inline void Fill(const desktop::PixelTarget& t, int32_t x0, int32_t y0,
                 int32_t width, int32_t height, Rgb8 c) {
  for (int32_t y = y0; y < y0 + height && y < t.height; ++y) {
    if (y < 0) continue;
    for (int32_t x = x0; x < x0 + width && x < t.width; ++x) {
      if (x < 0) continue;
      uint8_t* p = t.rows[y] + 3 * x;
      p[0] = c.blue;
      p[1] = c.green;
      p[2] = c.red;
    }
  }
}

inline void WhiteSquares(const desktop::PixelTarget& t, int32_t left,
                         int32_t top, int32_t cols, int32_t rows, int32_t cell,
                         int32_t pitch) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c)
      Fill(t, left + c * pitch, top + r * pitch, cell, cell, {255, 255, 255});
}

// Rows of word-like marks in one blue: text-sized, never square cells.
inline void Labels(const desktop::PixelTarget& t, int32_t left, int32_t top,
                   int32_t width, int32_t rows) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t x = left; x + 60 < left + width; x += 90)
      for (int32_t letter = 0; letter < 6; ++letter)
        Fill(t, x + letter * 9, top + r * 30 + (letter % 2), 6, 11,
             {30, 70, 200});
}

inline void Calendar(const desktop::PixelTarget& t, bool panelRaised) {
  Fill(t, 0, 0, t.width, t.height, {255, 255, 255});
  Fill(t, 500, 60, 7 * 86 + 6, 5 * 86 + 6, {205, 205, 210});  // grid lines
  WhiteSquares(t, 506, 66, 7, 5, 80, 86);
  // The grid ends at y = 496; the solver's strip row falls near y = 530.
  const int32_t panelTop = panelRaised ? 500 : 560;
  Fill(t, 0, panelTop, t.width, 200, {236, 236, 238});
  Labels(t, 40, panelTop + 20, t.width - 80, 5);
}

// A month of small day squares over a light panel with twelve label
// buttons of 100 x 30 in one colour: cut at the board's pitch they leave
// squares, but closer together than the board's cells.
inline void CalendarLabelButtons(const desktop::PixelTarget& t) {
  Fill(t, 0, 0, t.width, t.height, {255, 255, 255});
  Fill(t, 500, 60, 7 * 40 + 4, 5 * 40 + 4, {205, 205, 210});  // grid lines
  WhiteSquares(t, 504, 64, 7, 5, 36, 40);
  // The last week's centres lie at y = 242; the strip's row near y = 272.
  Fill(t, 0, 262, t.width, 200, {236, 236, 238});
  for (int32_t k = 0; k < 12; ++k)
    Fill(t, 40 + k * 120, 290, 100, 30, {70, 110, 190});
}

inline void Spreadsheet(const desktop::PixelTarget& t) {
  Fill(t, 0, 0, t.width, t.height, {190, 190, 190});
  for (int32_t y = 40; y + 24 < t.height; y += 25)
    for (int32_t x = 60; x + 100 < t.width; x += 101)
      Fill(t, x, y, 100, 24, {255, 255, 255});
}

inline void Photo(const desktop::PixelTarget& t) {
  uint32_t state = 12345;
  for (int32_t y = 0; y < t.height; ++y) {
    for (int32_t x = 0; x < t.width; ++x) {
      state = state * 1664525u + 1013904223u;
      const auto base = static_cast<uint8_t>((x / 7 + y / 5) % 256);
      uint8_t* p = t.rows[y] + 3 * x;
      p[0] = static_cast<uint8_t>(base ^ (state >> 24));
      p[1] = static_cast<uint8_t>(base + (state >> 16) % 64);
      p[2] = static_cast<uint8_t>(state >> 8);
    }
  }
}

inline void Board(const desktop::PixelTarget& t) {
  Fill(t, 0, 0, t.width, t.height, {48, 54, 66});
  WhiteSquares(t, 600, 100, 8, 6, 36, 40);
}

inline void BoardOverLinesAndText(const desktop::PixelTarget& t) {
  Board(t);
  // The board's last row ends at y = 336; a panel from 340, white below.
  Fill(t, 0, 340, t.width, 220, {232, 235, 239});
  for (int32_t y = 380; y < 540; y += 40)
    Fill(t, 20, y, t.width - 40, 1, {90, 90, 90});  // thin rules
  for (int32_t x = 30; x < t.width - 30; x += 130)
    Fill(t, x, 350, 1, 200, {90, 90, 90});
  Labels(t, 40, 390, t.width - 80, 4);
  Fill(t, 0, 560, t.width, 40, {255, 255, 255});
}

// Square coloured buttons on a panel that is not light: where a drag would
// press is not tray background.
inline void BoardOverDarkPanel(const desktop::PixelTarget& t) {
  Board(t);
  Fill(t, 0, 340, t.width, 220, {150, 150, 160});
  for (int32_t x = 100; x < t.width - 200; x += 300)
    Fill(t, x, 400, 120, 40, {200, 40, 40});
  Fill(t, 0, 560, t.width, 40, {255, 255, 255});
}

inline void Draw(Scene scene, const desktop::PixelTarget& t) {
  switch (scene) {
    case Scene::Calendar:
      return Calendar(t, false);
    case Scene::CalendarPanelRaised:
      return Calendar(t, true);
    case Scene::CalendarLabelButtons:
      return CalendarLabelButtons(t);
    case Scene::Spreadsheet:
      return Spreadsheet(t);
    case Scene::Photo:
      return Photo(t);
    case Scene::BoardAlone:
      return Board(t);
    case Scene::BoardOverLinesAndText:
      return BoardOverLinesAndText(t);
    case Scene::BoardOverDarkPanel:
      return BoardOverDarkPanel(t);
  }
}

// The scene of this name, or false.
inline bool Find(const std::string& name, SceneInfo& info) {
  for (const SceneInfo& s : kScenes) {
    if (name == s.name) {
      info = s;
      return true;
    }
  }
  return false;
}

}  // namespace scenes
