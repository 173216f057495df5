#include "practice/model.h"

#include <algorithm>

#include "puzzles/palette.h"

namespace {

// The solver's own window covers (100, 200)-(320, 365); the board stays
// right of it and the tray strip below it.
constexpr int32_t kSolverLeft = 100;
constexpr int32_t kSolverTop = 200;
constexpr int32_t kSolverRight = 320;   // last column
constexpr int32_t kSolverBottom = 365;  // last row
constexpr int32_t kClearLeft = 360;
constexpr int32_t kBoardMinMargin = 40;  // from the area's (or 360's) left
constexpr int32_t kBoardMinTop = 40;
constexpr int32_t kTrayMinTop = 370;
constexpr int32_t kBandHeight = 30;
// With the board placed low, the white band ends this far above the bottom.
constexpr int32_t kLowBottomMargin = 2;
// The caption panel: about one and a half pitches, never less than this.
constexpr int32_t kCaptionMinWidth = 48;

int32_t FloorDiv(int32_t a, int32_t b) {
  int32_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int Width(const std::vector<std::string>& rows) {
  return rows.empty() ? 0 : static_cast<int>(rows.front().size());
}

PracticeSettings Sane(PracticeSettings settings) {
  settings.pitch = std::max(settings.pitch, 3);
  settings.cell = std::clamp(settings.cell, 1, settings.pitch - 1);
  if (settings.trayMargin < 0) settings.trayMargin = settings.pitch / 2;
  settings.trayPitch =
      settings.trayPitch <= 0
          ? settings.pitch
          : std::clamp(settings.trayPitch, (settings.pitch + 1) / 2,
                       settings.pitch);
  return settings;
}

ScreenRect AreaOf(const PracticeSettings& s) {
  if (!s.window.Empty()) return s.window;
  return {s.screenLeft, s.screenTop, s.screenWidth, s.screenHeight};
}

// Whether the area's columns meet the solver's window's columns.
bool MeetsSolverColumns(const ScreenRect& area) {
  return area.x <= kSolverRight && area.x + area.width > kSolverLeft;
}

// The caption panel and the view beside it, across the area's width.
void LayOutStrip(PracticeLayout& layout, const PracticeSettings& s) {
  const ScreenRect& area = layout.area;
  layout.viewLeft = area.x;
  layout.viewWidth = area.width;
  if (s.caption == CaptionSide::None) return;
  layout.captionWidth =
      std::min(area.width, std::max(kCaptionMinWidth, s.pitch * 3 / 2));
  layout.viewWidth = area.width - layout.captionWidth;
  if (s.caption == CaptionSide::Left) {
    layout.captionLeft = area.x;
    layout.viewLeft = area.x + layout.captionWidth;
  } else {
    layout.captionLeft = area.x + layout.viewWidth;
  }
}

PracticeLayout LayOut(const Puzzle& puzzle, const PracticeSettings& s) {
  const int32_t p = s.pitch;
  const int32_t tp = TrayPitch(s);
  const int32_t rows = static_cast<int32_t>(puzzle.board.size());
  const int32_t cols = Width(puzzle.board);
  PracticeLayout layout;
  layout.area = AreaOf(s);
  layout.windowed = !s.window.Empty();
  const ScreenRect& area = layout.area;
  const bool meetsSolver = MeetsSolverColumns(area);
  const int32_t regionLeft =
      meetsSolver ? std::max(area.x, kClearLeft) : area.x;
  layout.boardLeft =
      std::max(regionLeft + kBoardMinMargin,
               regionLeft + (area.x + area.width - regionLeft - cols * p) / 2);
  // The strip begins a few pixels under the last cell row, where the next
  // row of cells would begin, so the reader's strip row lies inside it.
  const int32_t gap = std::min(p - s.cell, 4);
  const int32_t boardHeight = rows > 0 ? (rows - 1) * p + s.cell + gap : 0;
  int maxPieceRows = 1;
  for (const PuzzlePiece& piece : puzzle.pieces) {
    maxPieceRows = std::max(maxPieceRows, static_cast<int>(piece.rows.size()));
  }
  const int32_t topMargin = p;
  const int32_t bottomMargin = (p + 1) / 2;
  layout.barHeight = s.scrollBar ? std::clamp(p / 3, 10, 16) : 0;
  layout.trayHeight =
      topMargin + maxPieceRows * tp + bottomMargin + layout.barHeight;
  layout.boardTop = area.y + kBoardMinTop;
  if (meetsSolver) {
    layout.boardTop = std::max(layout.boardTop, kTrayMinTop - boardHeight);
  }
  if (s.board == BoardPlacement::Low) {
    // As low as the strip and its band allow, never above the usual place.
    const int32_t lowTop = area.y + area.height - kLowBottomMargin -
                           kBandHeight - layout.trayHeight - boardHeight;
    layout.boardTop = std::max(layout.boardTop, lowTop);
  }
  layout.trayTop = layout.boardTop + boardHeight;
  layout.pieceTop = layout.trayTop + topMargin;
  layout.pieceRows = maxPieceRows;
  layout.firstPieceX = tp;
  layout.rightMargin = s.trayMargin;
  layout.bandTop = layout.trayTop + layout.trayHeight;
  layout.bandHeight = kBandHeight;
  layout.barTop = layout.bandTop - layout.barHeight;
  LayOutStrip(layout, s);
  return layout;
}

std::string RectText(const ScreenRect& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height) + " at (" +
         std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
}

int32_t PieceWidth(const PracticeModel& model, int piece) {
  return Width(model.puzzle.pieces[static_cast<size_t>(piece)].rows) *
         TrayPitch(model.settings);
}

bool HasCell(const PuzzlePiece& piece, int row, int col) {
  return row >= 0 && col >= 0 && row < static_cast<int>(piece.rows.size()) &&
         col < Width(piece.rows) &&
         piece.rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == 'X';
}

bool InTrayStrip(const PracticeModel& model, int32_t x, int32_t y) {
  const PracticeLayout& l = model.layout;
  return x >= l.area.x && x < l.area.x + l.area.width && y >= l.trayTop &&
         y < l.trayTop + l.trayHeight;
}

bool InView(const PracticeModel& model, int32_t x) {
  const PracticeLayout& l = model.layout;
  return x >= l.viewLeft && x < l.viewLeft + l.viewWidth;
}

// The tray slot whose piece has a cell under the screen point, or -1.
int TraySlotAt(const PracticeModel& model, int32_t x, int32_t y, int& row,
               int& col) {
  const int32_t p = TrayPitch(model.settings);
  const int32_t contentX = x - model.layout.viewLeft + model.scroll;
  for (size_t slot = 0; slot < model.tray.size(); ++slot) {
    const int piece = model.tray[slot];
    row = FloorDiv(y - TrayPieceTop(model, piece), p);
    col = FloorDiv(contentX - model.trayX[slot], p);
    if (HasCell(model.puzzle.pieces[static_cast<size_t>(piece)], row, col)) {
      return static_cast<int>(slot);
    }
  }
  return -1;
}

// The pieces left to right from the tray's start, one tray pitch apart.
void CloseUpTray(PracticeModel& model) {
  int32_t left = model.layout.firstPieceX;
  model.trayX.clear();
  for (const int piece : model.tray) {
    model.trayX.push_back(left);
    left += PieceWidth(model, piece) + TrayPitch(model.settings);
  }
}

// Takes tray slot `slot` out as the style says: the others close up, stay
// where they are, or the last piece moves into the gap when it fits there.
void TakeOutOfTray(PracticeModel& model, size_t slot) {
  const int32_t gapLeft = model.trayX[slot];
  model.tray.erase(model.tray.begin() + static_cast<ptrdiff_t>(slot));
  model.trayX.erase(model.trayX.begin() + static_cast<ptrdiff_t>(slot));
  switch (model.settings.refill) {
    case TrayRefill::Close:
      CloseUpTray(model);
      return;
    case TrayRefill::Gap:
      return;
    case TrayRefill::Last:
      break;
  }
  if (slot >= model.tray.size()) return;  // it was the last piece
  // The last piece fits where it leaves a pitch before the gap's right
  // neighbour; right beside the gap it only slides left.
  const int moving = model.tray.back();
  const bool besideTheGap = slot + 1 == model.tray.size();
  if (!besideTheGap &&
      gapLeft + PieceWidth(model, moving) + TrayPitch(model.settings) >
          model.trayX[slot])
    return;
  model.tray.pop_back();
  model.trayX.pop_back();
  model.tray.insert(model.tray.begin() + static_cast<ptrdiff_t>(slot), moving);
  model.trayX.insert(model.trayX.begin() + static_cast<ptrdiff_t>(slot),
                     gapLeft);
}

// Whether the piece, its top-left corner on board cell (row, col), lies on
// free board cells only, none of them taken by a placed piece.
bool Fits(const PracticeModel& model, int piece, int row, int col) {
  const std::vector<std::string>& board = model.puzzle.board;
  const int rows = static_cast<int>(board.size());
  const int cols = Width(board);
  std::vector<std::string> taken = board;
  for (size_t i = 0; i < model.placed.size(); ++i) {
    if (!model.placed[i].placed) continue;
    for (const PieceCell& cell : CellsOf(model.puzzle.pieces[i])) {
      taken[static_cast<size_t>(model.placed[i].row + cell.row)]
           [static_cast<size_t>(model.placed[i].col + cell.col)] = 'P';
    }
  }
  for (const PieceCell& cell :
       CellsOf(model.puzzle.pieces[static_cast<size_t>(piece)])) {
    const int r = row + cell.row;
    const int c = col + cell.col;
    if (r < 0 || c < 0 || r >= rows || c >= cols ||
        taken[static_cast<size_t>(r)][static_cast<size_t>(c)] != '.') {
      return false;
    }
  }
  return true;
}

void ClampScroll(PracticeModel& model) {
  model.scroll = std::clamp(model.scroll, 0, MaxScroll(model));
}

bool PickUp(PracticeModel& model, int32_t x, int32_t y) {
  int row = 0;
  int col = 0;
  const int slot = TraySlotAt(model, x, y, row, col);
  if (slot < 0) return false;
  PracticeDrag& drag = model.drag;
  drag.kind = DragKind::Piece;
  drag.piece = model.tray[static_cast<size_t>(slot)];
  drag.grabRow = row;
  drag.grabCol = col;
  // The held piece is drawn at the board's pitch, the pointer as far into
  // the grabbed cell as it was into that cell in the tray.
  const int32_t p = model.settings.pitch;
  const int32_t tp = TrayPitch(model.settings);
  const int32_t intoX =
      x - TrayScreenX(model, TrayPieceX(model, static_cast<size_t>(slot))) -
      col * tp;
  const int32_t intoY = y - TrayPieceTop(model, drag.piece) - row * tp;
  drag.offsetX = col * p + intoX * p / tp;
  drag.offsetY = row * p + intoY * p / tp;
  drag.pointerX = x;
  drag.pointerY = y;
  return true;
}

// Dragging the thumb moves it with the pointer along its track; the tray
// follows, the other way.
int32_t ThumbScroll(const PracticeModel& model, int32_t x) {
  const int32_t travel = model.layout.viewWidth - ScrollThumb(model).width;
  if (travel <= 0) return model.scroll;
  const int64_t moved =
      static_cast<int64_t>(x - model.drag.startX) * MaxScroll(model) / travel;
  return model.drag.startScroll + static_cast<int32_t>(moved);
}

// A press on the scroll bar: the thumb is taken, the track does nothing.
void PressScrollBar(PracticeModel& model, int32_t x) {
  const ThumbSpan thumb = ScrollThumb(model);
  if (x < thumb.left || x >= thumb.left + thumb.width) return;
  model.drag.kind = DragKind::Thumb;
  model.drag.startX = x;
  model.drag.startScroll = model.scroll;
}

void Drop(PracticeModel& model, int32_t x, int32_t y) {
  const int32_t p = model.settings.pitch;
  const PracticeDrag& drag = model.drag;
  const int row = FloorDiv(y - model.layout.boardTop, p) - drag.grabRow;
  const int col = FloorDiv(x - model.layout.boardLeft, p) - drag.grabCol;
  if (!Fits(model, drag.piece, row, col)) return;
  model.placed[static_cast<size_t>(drag.piece)] = {true, row, col};
  TakeOutOfTray(
      model, static_cast<size_t>(
                 std::find(model.tray.begin(), model.tray.end(), drag.piece) -
                 model.tray.begin()));
  ClampScroll(model);
}

}  // namespace

PracticeSettings StyledSettings(const PuzzleStyle& style, int32_t screenWidth,
                                int32_t screenHeight) {
  PracticeSettings settings;
  settings.screenWidth = screenWidth;
  settings.screenHeight = screenHeight;
  if (style.pitch > 0) {
    settings.pitch = style.pitch;
    // Gaps of a tenth of the pitch, as the default 36 of 40; at least 2.
    settings.cell = style.pitch - std::max(2, style.pitch / 10);
  }
  settings.trayMargin = style.trayMargin;
  settings.pieces = style.pieces;
  settings.tray = style.tray;
  settings.board = style.board;
  settings.window = style.window;
  settings.initialScroll = style.scroll;
  settings.scrollBar = style.scrollBar;
  settings.caption = style.caption;
  settings.paletteSize = style.paletteSize;
  settings.align = style.align;
  settings.refill = style.refill;
  settings.held = style.held;
  settings.hover = style.hover;
  settings.trayPitch = style.trayPitch;
  settings.edges = style.edges;
  return settings;
}

std::vector<PieceCell> CellsOf(const PuzzlePiece& piece) {
  std::vector<PieceCell> cells;
  for (int r = 0; r < static_cast<int>(piece.rows.size()); ++r) {
    for (int c = 0; c < Width(piece.rows); ++c) {
      if (HasCell(piece, r, c)) cells.push_back({r, c});
    }
  }
  return cells;
}

PracticeModel MakePracticeModel(const Puzzle& puzzle,
                                const PracticeSettings& settings) {
  PracticeModel model;
  model.settings = Sane(settings);
  model.puzzle = puzzle;
  model.colours =
      model.settings.paletteSize >= 2
          ? RepeatingColours(puzzle.pieces.size(), model.settings.paletteSize)
          : ShownColours(puzzle);
  model.layout = LayOut(puzzle, model.settings);
  for (size_t i = 0; i < puzzle.pieces.size(); ++i) {
    model.tray.push_back(static_cast<int>(i));
  }
  CloseUpTray(model);
  model.placed.assign(puzzle.pieces.size(), PlacedPiece{});
  model.scroll = model.settings.initialScroll;
  ClampScroll(model);
  return model;
}

std::string LayoutProblem(const PracticeModel& model) {
  const PracticeLayout& l = model.layout;
  if (!l.windowed) return "";
  const PracticeSettings& s = model.settings;
  const ScreenRect screen{s.screenLeft, s.screenTop, s.screenWidth,
                          s.screenHeight};
  if (!screen.Holds(l.area)) {
    return "the window " + RectText(l.area) + " does not lie on the screen " +
           RectText(screen);
  }
  const ScreenRect board{l.boardLeft, l.boardTop,
                         Width(model.puzzle.board) * s.pitch,
                         l.trayTop - l.boardTop};
  const ScreenRect strip{l.area.x, l.trayTop, l.area.width,
                         l.bandTop + l.bandHeight - l.trayTop};
  const ScreenRect solver{kSolverLeft, kSolverTop,
                          kSolverRight - kSolverLeft + 1,
                          kSolverBottom - kSolverTop + 1};
  if (!l.area.Holds(board) || !l.area.Holds(strip) || board.Meets(solver) ||
      strip.Meets(solver)) {
    return "the window " + RectText(l.area) +
           " cannot hold this puzzle clear of the solver's window at (100, "
           "200)-(320, 365): the board and the tray need it to reach x = " +
           std::to_string(board.x + board.width) +
           " and y = " + std::to_string(strip.y + strip.height);
  }
  return "";
}

namespace {

// The placed piece with a cell under the screen point, or -1.
int PlacedPieceAt(const PracticeModel& model, int32_t x, int32_t y) {
  const int32_t p = model.settings.pitch;
  const int row = FloorDiv(y - model.layout.boardTop, p);
  const int col = FloorDiv(x - model.layout.boardLeft, p);
  for (size_t i = 0; i < model.placed.size(); ++i) {
    const PlacedPiece& placed = model.placed[i];
    if (placed.placed &&
        HasCell(model.puzzle.pieces[i], row - placed.row, col - placed.col))
      return static_cast<int>(i);
  }
  return -1;
}

// The piece under the pointer, in the tray or on the board, when the style
// lights it; true when that changed.
bool Hover(PracticeModel& model, int32_t x, int32_t y) {
  if (!model.settings.hover) return false;
  int row = 0;
  int col = 0;
  const int slot = InTrayStrip(model, x, y) && InView(model, x)
                       ? TraySlotAt(model, x, y, row, col)
                       : -1;
  const int hovered = slot >= 0 ? model.tray[static_cast<size_t>(slot)]
                                : PlacedPieceAt(model, x, y);
  const bool changed = hovered != model.hovered;
  model.hovered = hovered;
  return changed;
}

}  // namespace

bool PressAt(PracticeModel& model, int32_t x, int32_t y) {
  if (model.drag.kind != DragKind::None || !InTrayStrip(model, x, y) ||
      !InView(model, x)) {
    return false;  // elsewhere, or on the caption
  }
  if (y >= model.layout.barTop && model.layout.barHeight > 0) {
    PressScrollBar(model, x);
    return false;
  }
  if (PickUp(model, x, y)) return true;
  model.drag.kind = DragKind::Scroll;
  model.drag.startX = x;
  model.drag.startScroll = model.scroll;
  return false;
}

bool MoveTo(PracticeModel& model, int32_t x, int32_t y) {
  PracticeDrag& drag = model.drag;
  if (drag.kind == DragKind::Scroll || drag.kind == DragKind::Thumb) {
    const int32_t before = model.scroll;
    model.scroll = drag.kind == DragKind::Scroll
                       ? drag.startScroll - (x - drag.startX)
                       : ThumbScroll(model, x);
    ClampScroll(model);
    return model.scroll != before;
  }
  if (drag.kind == DragKind::Piece) {
    const bool moved = drag.pointerX != x || drag.pointerY != y;
    drag.pointerX = x;
    drag.pointerY = y;
    return moved && model.settings.held == HeldDrawing::Follow;
  }
  return Hover(model, x, y);
}

bool ReleaseAt(PracticeModel& model, int32_t x, int32_t y) {
  const DragKind kind = model.drag.kind;
  bool changed = MoveTo(model, x, y);
  if (kind == DragKind::Piece) {
    Drop(model, x, y);
    changed = true;
  }
  model.drag = PracticeDrag{};
  return Hover(model, x, y) || changed;
}

int PlacedCount(const PracticeModel& model) {
  return static_cast<int>(
      std::count_if(model.placed.begin(), model.placed.end(),
                    [](const PlacedPiece& p) { return p.placed; }));
}

int PieceCount(const PracticeModel& model) {
  return static_cast<int>(model.puzzle.pieces.size());
}

bool IsSolved(const PracticeModel& model) {
  return PlacedCount(model) == PieceCount(model);
}

std::string StatusText(const PracticeModel& model) {
  if (IsSolved(model)) return "practice: solved";
  return "practice: " + std::to_string(PlacedCount(model)) + " of " +
         std::to_string(PieceCount(model)) + " placed";
}

int32_t TrayPitch(const PracticeSettings& settings) {
  return settings.trayPitch > 0 ? settings.trayPitch : settings.pitch;
}

int32_t TrayPieceX(const PracticeModel& model, size_t slot) {
  return model.trayX[slot];
}

int32_t TrayPieceTop(const PracticeModel& model, int piece) {
  const int32_t spare =
      (model.layout.pieceRows -
       static_cast<int32_t>(
           model.puzzle.pieces[static_cast<size_t>(piece)].rows.size())) *
      TrayPitch(model.settings);
  switch (model.settings.align) {
    case PieceAlignment::Top:
      break;
    case PieceAlignment::Centre:
      return model.layout.pieceTop + spare / 2;
    case PieceAlignment::Bottom:
      return model.layout.pieceTop + spare;
  }
  return model.layout.pieceTop;
}

int32_t TrayContentWidth(const PracticeModel& model) {
  const int32_t view = model.layout.viewWidth;
  if (model.tray.empty()) return view;
  // A tray that leaves gaps may hold its right-most piece in any slot.
  int32_t piecesEnd = 0;
  for (size_t slot = 0; slot < model.tray.size(); ++slot)
    piecesEnd = std::max(
        piecesEnd, model.trayX[slot] + PieceWidth(model, model.tray[slot]));
  return std::max(view, piecesEnd + model.layout.rightMargin);
}

int32_t MaxScroll(const PracticeModel& model) {
  return TrayContentWidth(model) - model.layout.viewWidth;
}

int32_t TrayScreenX(const PracticeModel& model, int32_t contentX) {
  return model.layout.viewLeft + contentX - model.scroll;
}

ThumbSpan ScrollThumb(const PracticeModel& model) {
  // As a scroll bar shows it: the view's share of the content, at the
  // scroll's share of the way, never shorter than a grip.
  const int64_t track = model.layout.viewWidth;
  const int64_t content = TrayContentWidth(model);
  const int64_t width =
      std::clamp<int64_t>(track * track / std::max<int64_t>(content, 1),
                          std::min<int64_t>(track, 16), track);
  const int64_t maxScroll = MaxScroll(model);
  const int64_t along =
      maxScroll > 0 ? (track - width) * model.scroll / maxScroll : 0;
  return {model.layout.viewLeft + static_cast<int32_t>(along),
          static_cast<int32_t>(width)};
}
