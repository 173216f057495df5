#include "platform/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_seam.h"
#include "platform/wayland/wayland_window.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace wayland {
namespace {

// Written by the main thread alone (requests and the seat's events).
Point cursor{0, 0};  // where we put the pointer, or where we saw it last
bool buttonHeld = false;
// Set once a run moves the pointer: the seat's reports of the pointer over
// the window then trail our own moves, and a user's hand cannot be told
// from them; Esc and a second --solve stop the run.
bool driving = false;
// Over the window: where the pointer is in it, and a press begun on it.
bool overWindow = false;
Point inWindow{0, 0};
bool pressedInWindow = false;
// The keyboard, while the window has it: the keys held (evdev codes), and
// an Esc pressed since the last look, however short.
std::set<uint32_t> keysHeld;
bool escapeSeen = false;

void SendFrame() {
  Connection* c = Connected();
  zwlr_virtual_pointer_v1_frame(c->virtualPointer);
  wl_display_flush(c->display);
}

// --- The pointer over the window ---------------------------------------------
void SeeInWindow(wl_fixed_t x, wl_fixed_t y) {
  inWindow = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
  if (driving) return;
  const Point origin = WindowOrigin();
  cursor = {origin.x + inWindow.x, origin.y + inWindow.y};
}
void PointerEnter(void*, wl_pointer*, uint32_t, wl_surface* surface,
                  wl_fixed_t x, wl_fixed_t y) {
  overWindow = surface != nullptr && surface == WindowSurface();
  if (overWindow) SeeInWindow(x, y);
}
void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {
  overWindow = false;
  pressedInWindow = false;
}
void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  if (overWindow) SeeInWindow(x, y);
}
void PointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                   uint32_t state) {
  if (!overWindow || button != BTN_LEFT) return;
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
    pressedInWindow = true;
  } else if (pressedInWindow) {
    pressedInWindow = false;
    ClickedInWindow(inWindow.x, inWindow.y);
  }
}
void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
// The seat is bound at version 5: high-resolution scrolling never comes.
const wl_pointer_listener kPointerListener{
    PointerEnter,        PointerLeave, PointerMotion,     PointerButton,
    PointerAxis,         PointerFrame, PointerAxisSource, PointerAxisStop,
    PointerAxisDiscrete, nullptr};

// --- The keyboard ------------------------------------------------------------
void KeyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
  close(fd);  // keys are told apart by their codes alone
}
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array* keys) {
  keysHeld.clear();
  const auto* key = static_cast<const uint32_t*>(keys->data);
  for (size_t i = 0; i < keys->size / sizeof(uint32_t); ++i)
    keysHeld.insert(key[i]);
  if (keysHeld.count(KEY_ESC) != 0) escapeSeen = true;
}
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {
  keysHeld.clear();
}
void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
                 uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    keysHeld.erase(key);
    return;
  }
  keysHeld.insert(key);
  if (key == KEY_ESC) escapeSeen = true;
  if (key == KEY_SPACE || key == KEY_ENTER || key == KEY_KPENTER)
    PressedButtonKey();
}
void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t,
                       uint32_t, uint32_t) {}
void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{KeyboardKeymap,    KeyboardEnter,
                                             KeyboardLeave,     KeyboardKey,
                                             KeyboardModifiers, KeyboardRepeat};

// --- The seat ----------------------------------------------------------------
void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  Connection& c = *Connected();
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && c.pointer == nullptr) {
    c.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(c.pointer, &kPointerListener, nullptr);
  } else if (!pointer && c.pointer != nullptr) {
    wl_pointer_release(c.pointer);
    c.pointer = nullptr;
    overWindow = false;
  }
  if (keyboard && c.keyboard == nullptr) {
    c.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(c.keyboard, &kKeyboardListener, nullptr);
  } else if (!keyboard && c.keyboard != nullptr) {
    wl_keyboard_release(c.keyboard);
    c.keyboard = nullptr;
    keysHeld.clear();
  }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{SeatCapabilities, SeatName};

void SendButton(bool press) {
  Connection* c = Connected();
  if (c == nullptr) return;
  zwlr_virtual_pointer_v1_button(c->virtualPointer, NowMs(), BTN_LEFT,
                                 press ? WL_POINTER_BUTTON_STATE_PRESSED
                                       : WL_POINTER_BUTTON_STATE_RELEASED);
  buttonHeld = press;
  SendFrame();
}

bool AnyHeld(std::initializer_list<uint32_t> keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [](uint32_t key) { return keysHeld.count(key) != 0; });
}

}  // namespace

void StartInput() {
  Connection& c = *Connected();
  c.virtualPointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
      c.pointerManager, c.seat);
  if (c.seat != nullptr) wl_seat_add_listener(c.seat, &kSeatListener, nullptr);
  RoundTrip(1000);
}

void StopInput() {
  Connection* c = Connected();
  if (c == nullptr || c->virtualPointer == nullptr) return;
  if (buttonHeld) SendButton(false);
  zwlr_virtual_pointer_v1_destroy(c->virtualPointer);
  c->virtualPointer = nullptr;
  wl_display_flush(c->display);
}

void EndOfRun() { driving = false; }

void StopAsEscapeDoes() { escapeSeen = true; }

Point GetCursor() {
  if (Connected() != nullptr) DispatchArrived();
  return cursor;
}

void SetCursor(int32_t x, int32_t y) {
  Connection* c = Connected();
  if (c == nullptr) return;
  TakeKeyboard();
  driving = true;
  // A share of the layout's extent, in logical pixels: the extent is the
  // layout's own size, so the share lands on (x, y) exactly.
  const ScreenRect layout = LayoutRect();
  if (layout.width <= 0 || layout.height <= 0) return;
  const int32_t inX = std::clamp(x - layout.x, 0, layout.width - 1);
  const int32_t inY = std::clamp(y - layout.y, 0, layout.height - 1);
  zwlr_virtual_pointer_v1_motion_absolute(
      c->virtualPointer, NowMs(), static_cast<uint32_t>(inX),
      static_cast<uint32_t>(inY), static_cast<uint32_t>(layout.width),
      static_cast<uint32_t>(layout.height));
  cursor = {layout.x + inX, layout.y + inY};
  SendFrame();
}

void PressLeft() {
  TakeKeyboard();
  SendButton(true);
}
void ReleaseLeft() { SendButton(false); }

bool IsCtrlOrAltHeld() {
  if (Connected() == nullptr) return false;
  TakeKeyboard();
  DispatchArrived();
  return AnyHeld({KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTALT, KEY_RIGHTALT});
}

bool IsEscapePressed() {
  if (Connected() == nullptr) return false;
  TakeKeyboard();
  DispatchArrived();
  const bool pressed = escapeSeen || AnyHeld({KEY_ESC});
  escapeSeen = false;
  return pressed;
}

}  // namespace wayland
