#include "platform/x11/x11_button.h"

#include <X11/Xft/Xft.h>
#include <X11/keysym.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_windows.h"

namespace {

// Pixels: the button sits in the inside's bottom right corner.
constexpr int kWidth = 76, kHeight = 26, kMargin = 8, kGapAbove = 4;
constexpr char kLabelFont[] = "sans-serif:pixelsize=15";
// The window's events the button needs, beyond those every window selects.
constexpr long kButtonEventMask =
    ButtonPressMask | ButtonReleaseMask | KeyPressMask | FocusChangeMask;

using x11::ButtonState;

XftFont* labelFont = nullptr;

struct Box {
  int x, y, width, height;
  bool Holds(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

Box InsideOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  return {0, 0, attributes.width, attributes.height};
}

Box ButtonBox(const Box& inside) {
  return {inside.width - kMargin - kWidth, inside.height - kMargin - kHeight,
          kWidth, kHeight};
}

XftColor Colour(unsigned short red, unsigned short green, unsigned short blue) {
  XftColor colour{};
  colour.color = {static_cast<unsigned short>(red * 257),
                  static_cast<unsigned short>(green * 257),
                  static_cast<unsigned short>(blue * 257), 0xffff};
  return colour;
}

// Two-pixel bevel: light top left and dark bottom right when raised, the
// other way round when sunk. The light is not pure white, which the reader
// takes for board cells.
void DrawBevel(XftDraw* draw, const Box& b, bool sunk) {
  XftColor light = Colour(250, 250, 250), mid = Colour(128, 128, 128),
           dark = Colour(64, 64, 64);
  XftColor& outerTopLeft = sunk ? dark : light;
  XftColor& outerBottomRight = sunk ? light : dark;
  XftColor& innerBottomRight = sunk ? outerBottomRight : mid;
  XftDrawRect(draw, &outerTopLeft, b.x, b.y, b.width, 1);
  XftDrawRect(draw, &outerTopLeft, b.x, b.y, 1, b.height);
  XftDrawRect(draw, &outerBottomRight, b.x, b.y + b.height - 1, b.width, 1);
  XftDrawRect(draw, &outerBottomRight, b.x + b.width - 1, b.y, 1, b.height);
  XftDrawRect(draw, &innerBottomRight, b.x + 1, b.y + b.height - 2, b.width - 2,
              1);
  XftDrawRect(draw, &innerBottomRight, b.x + b.width - 2, b.y + 1, 1,
              b.height - 2);
}

// The dotted ring of the classic look, every other pixel.
void DrawFocusRing(XftDraw* draw, const Box& b) {
  XftColor ink = Colour(26, 26, 26);
  const Box ring{b.x + 4, b.y + 4, b.width - 8, b.height - 8};
  for (int x = ring.x; x < ring.x + ring.width; x += 2) {
    XftDrawRect(draw, &ink, x, ring.y, 1, 1);
    XftDrawRect(draw, &ink, x, ring.y + ring.height - 1, 1, 1);
  }
  for (int y = ring.y; y < ring.y + ring.height; y += 2) {
    XftDrawRect(draw, &ink, ring.x, y, 1, 1);
    XftDrawRect(draw, &ink, ring.x + ring.width - 1, y, 1, 1);
  }
}

void DrawLabel(Display* display, XftDraw* draw, const Box& b,
               const std::string& label, bool sunk) {
  if (labelFont == nullptr)
    labelFont = XftFontOpenName(display, DefaultScreen(display), kLabelFont);
  if (labelFont == nullptr) return;
  const auto* text = reinterpret_cast<const FcChar8*>(label.data());
  const int length = static_cast<int>(label.size());
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display, labelFont, text, length, &extents);
  const int shift = sunk ? 1 : 0;  // a held button's face moves in
  const int x = b.x + (b.width - extents.xOff) / 2 + shift;
  const int y =
      b.y + (b.height + labelFont->ascent - labelFont->descent) / 2 + shift;
  XftColor ink = Colour(26, 26, 26);
  XftDrawStringUtf8(draw, &ink, labelFont, x, y, text, length);
}

void PaintButtonAs(Display* display, Window window, const ButtonState& button) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return;
  const Box box = ButtonBox({0, 0, attributes.width, attributes.height});
  XClearArea(display, window, box.x, box.y, static_cast<unsigned>(box.width),
             static_cast<unsigned>(box.height), False);
  XftDraw* draw =
      XftDrawCreate(display, window, attributes.visual, attributes.colormap);
  if (draw == nullptr) return;
  DrawBevel(draw, box, button.held);
  DrawLabel(display, draw, box, button.label, button.held);
  if (button.focused) DrawFocusRing(draw, box);
  XftDrawDestroy(draw);
  XFlush(display);
}

bool IsPressKey(XKeyEvent key) {
  const KeySym sym = XLookupKeysym(&key, 0);
  return sym == XK_space || sym == XK_Return || sym == XK_KP_Enter;
}

// The new state of a button after the event; true when it was pressed.
bool Follow(Display* display, const XEvent& event, ButtonState& button) {
  switch (event.type) {
    case ButtonPress:
      if (event.xbutton.button != Button1) return false;
      button.held = ButtonBox(InsideOf(display, event.xbutton.window))
                        .Holds(event.xbutton.x, event.xbutton.y);
      return false;
    case ButtonRelease: {
      if (event.xbutton.button != Button1 || !button.held) return false;
      button.held = false;
      // Let go elsewhere: no click, as with any push button.
      return ButtonBox(InsideOf(display, event.xbutton.window))
          .Holds(event.xbutton.x, event.xbutton.y);
    }
    case KeyPress:
      return IsPressKey(event.xkey);
    case FocusIn:
    case FocusOut:
      // Focus moving between our window and its own parts changes nothing.
      if (event.xfocus.detail != NotifyInferior)
        button.focused = event.type == FocusIn;
      return false;
    default:
      return false;
  }
}

}  // namespace

namespace x11 {

void AddButton(Window window, const std::string& label) {
  Display* display = Connection();
  if (display == nullptr) return;
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  record->button = ButtonState{label};
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes))
    XSelectInput(display, window,
                 attributes.your_event_mask | kButtonEventMask);
  PaintButton(window);
}

int ReportBottom(Window window, int insideHeight) {
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || !record->button) return insideHeight;
  return insideHeight - kMargin - kHeight - kGapAbove;
}

void PaintButton(Window window) {
  Display* display = Connection();
  if (display == nullptr) return;
  const WindowRecord* record = FindWindowRecord(window);
  if (record != nullptr && record->button)
    PaintButtonAs(display, window, *record->button);
}

bool ButtonPressedBy(const XEvent& event) {
  Display* display = Connection();
  if (display == nullptr) return false;
  WindowRecord* record = FindWindowRecord(event.xany.window);
  if (record == nullptr || !record->button) return false;
  ButtonState& button = *record->button;
  const ButtonState before = button;
  const bool pressed = Follow(display, event, button);
  if (before.held != button.held || before.focused != button.focused)
    PaintButtonAs(display, event.xany.window, button);
  return pressed;
}

}  // namespace x11
