#include "platform/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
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
// The keyboard, while the window has it: the keys held (their symbols),
// and an Esc pressed since the last look, however short.
std::set<xkb_keysym_t> keysHeld;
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
// Keys are read through the keymap the compositor sends: a virtual
// keyboard's keymap may put any key at any code.
struct Keyboard {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
} keyboard;

void KeyboardKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd,
                    uint32_t size) {
  xkb_state_unref(keyboard.state);
  xkb_keymap_unref(keyboard.keymap);
  keyboard.state = nullptr;
  keyboard.keymap = nullptr;
  void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
                   ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                   : MAP_FAILED;
  close(fd);
  if (text == MAP_FAILED || keyboard.context == nullptr) return;
  keyboard.keymap = xkb_keymap_new_from_buffer(
      keyboard.context, static_cast<const char*>(text),
      strnlen(static_cast<const char*>(text), size), XKB_KEYMAP_FORMAT_TEXT_V1,
      XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keyboard.keymap != nullptr)
    keyboard.state = xkb_state_new(keyboard.keymap);
}

// The key's symbol without modifiers; XKB_KEY_NoSymbol before a keymap.
xkb_keysym_t SymbolOf(uint32_t key) {
  if (keyboard.keymap == nullptr) return XKB_KEY_NoSymbol;
  const xkb_keysym_t* symbols = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keyboard.keymap, key + 8,
                                                     0, 0, &symbols);
  return count > 0 ? symbols[0] : XKB_KEY_NoSymbol;
}

void Press(uint32_t key) {
  const xkb_keysym_t symbol = SymbolOf(key);
  keysHeld.insert(symbol);
  if (symbol == XKB_KEY_Escape) escapeSeen = true;
}

void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array* keys) {
  keysHeld.clear();
  const auto* key = static_cast<const uint32_t*>(keys->data);
  for (size_t i = 0; i < keys->size / sizeof(uint32_t); ++i) Press(key[i]);
}
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {
  keysHeld.clear();
}
void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
                 uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    keysHeld.erase(SymbolOf(key));
    return;
  }
  Press(key);
  const xkb_keysym_t symbol = SymbolOf(key);
  if (symbol == XKB_KEY_space || symbol == XKB_KEY_Return ||
      symbol == XKB_KEY_KP_Enter)
    PressedButtonKey();
}
void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed,
                       uint32_t latched, uint32_t locked, uint32_t group) {
  if (keyboard.state != nullptr)
    xkb_state_update_mask(keyboard.state, depressed, latched, locked, 0, 0,
                          group);
}
void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{KeyboardKeymap,    KeyboardEnter,
                                             KeyboardLeave,     KeyboardKey,
                                             KeyboardModifiers, KeyboardRepeat};

// --- The seat ----------------------------------------------------------------
void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  Connection& c = *Connected();
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasPointer && c.pointer == nullptr) {
    c.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(c.pointer, &kPointerListener, nullptr);
  } else if (!hasPointer && c.pointer != nullptr) {
    wl_pointer_release(c.pointer);
    c.pointer = nullptr;
    overWindow = false;
  }
  if (hasKeyboard && c.keyboard == nullptr) {
    c.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(c.keyboard, &kKeyboardListener, nullptr);
  } else if (!hasKeyboard && c.keyboard != nullptr) {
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

// Held as a key, or as a modifier the compositor reports held.
bool AnyHeld(std::initializer_list<xkb_keysym_t> keys,
             const char* modifier = nullptr) {
  if (modifier != nullptr && keyboard.state != nullptr &&
      xkb_state_mod_name_is_active(keyboard.state, modifier,
                                   XKB_STATE_MODS_DEPRESSED) > 0)
    return true;
  return std::any_of(keys.begin(), keys.end(),
                     [](xkb_keysym_t key) { return keysHeld.count(key) != 0; });
}

// A run looks at the keys: the window takes the keyboard (once per run)
// and what it said meanwhile is read. False without a connection.
bool LookAtKeyboard() {
  if (Connected() == nullptr) return false;
  TakeKeyboard();
  DispatchArrived();
  return true;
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
  if (!LookAtKeyboard()) return false;
  return AnyHeld({XKB_KEY_Control_L, XKB_KEY_Control_R}, XKB_MOD_NAME_CTRL) ||
         AnyHeld({XKB_KEY_Alt_L, XKB_KEY_Alt_R}, XKB_MOD_NAME_ALT);
}

bool IsEscapePressed() {
  if (!LookAtKeyboard()) return false;
  const bool pressed = escapeSeen || AnyHeld({XKB_KEY_Escape});
  escapeSeen = false;
  return pressed;
}

}  // namespace wayland
