// Ctrl+Alt+Numpad 0 on X11: a passive grab of the key on the root window.
// A grab matches the modifier state exactly, so the key is grabbed once for
// each state of NumLock and CapsLock, and for every keycode that carries
// either keysym of the key (KP_0 with NumLock on, KP_Insert with it off).
// A key held down makes the keyboard repeat its press many times a second:
// only a press after a release counts.
#include "platform/x11/x11_hotkey.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_seam.h"

namespace {

// A key that has sent no repeat for this long was let go without our
// seeing it (another client grabbed the keyboard meanwhile): its next
// press counts again. Repeats come many times a second.
constexpr Time kUnseenReleaseMs = 2000;

struct HotKey {
  desktop::Handle window;
  int32_t id;
  std::vector<KeyCode> keycodes;
  unsigned int modifiers;  // Ctrl and Alt as this keyboard maps them
  bool down = false;       // pressed, and no release seen since
  Time lastPress = 0;      // server time of its last press or repeat
};

std::vector<HotKey> hotKeys;

// Whether the server leaves out the releases of a repeating key (XKB's
// detectable auto-repeat, asked for when a key is grabbed).
bool RepeatsWithoutRelease(Display* display) {
  Bool supported = False;
  return XkbGetDetectableAutoRepeat(display, &supported) != False;
}

// The modifier bit that a key with this keysym sets, or 0.
unsigned int ModifierOf(Display* display, KeySym wanted) {
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  unsigned int found = 0;
  for (int modifier = 0; modifier < 8 && found == 0; ++modifier)
    for (int k = 0; k < map->max_keypermod; ++k) {
      const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
      if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) == wanted) {
        found = 1u << modifier;
        break;
      }
    }
  XFreeModifiermap(map);
  return found;
}

unsigned int AltMask(Display* display) {
  const unsigned int mask = ModifierOf(display, XK_Alt_L);
  return mask != 0 ? mask : Mod1Mask;
}

unsigned int NumLockMask(Display* display) {
  const unsigned int mask = ModifierOf(display, XK_Num_Lock);
  return mask != 0 ? mask : Mod2Mask;
}

std::vector<KeyCode> KeycodesOfNumpad0(Display* display) {
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  int perKeycode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first),
                                    last - first + 1, &perKeycode);
  std::vector<KeyCode> codes;
  if (map == nullptr) return codes;
  for (int code = first; code <= last; ++code)
    for (int level = 0; level < perKeycode; ++level) {
      const KeySym sym = map[(code - first) * perKeycode + level];
      if (sym == XK_KP_0 || sym == XK_KP_Insert) {
        codes.push_back(static_cast<KeyCode>(code));
        break;
      }
    }
  XFree(map);
  return codes;
}

// Every combination of the lock modifiers that must not stop the key.
std::vector<unsigned int> LockCombinations(Display* display) {
  const unsigned int numLock = NumLockMask(display);
  return {0, LockMask, numLock, LockMask | numLock};
}

bool HasKeycode(const HotKey& key, unsigned int keycode) {
  return std::find(key.keycodes.begin(), key.keycodes.end(), keycode) !=
         key.keycodes.end();
}

void Ungrab(Display* display, const HotKey& key) {
  const Window root = x11::RootOf(display);
  for (KeyCode code : key.keycodes)
    for (unsigned int locks : LockCombinations(display))
      XUngrabKey(display, code, key.modifiers | locks, root);
}

}  // namespace

namespace x11 {

bool MatchHotKey(const XKeyEvent& event, HotKeyHit& hit) {
  for (HotKey& key : hotKeys)
    if ((event.state & key.modifiers) == key.modifiers &&
        HasKeycode(key, event.keycode)) {
      const bool repeat =
          key.down && event.time - key.lastPress < kUnseenReleaseMs;
      key.down = true;
      key.lastPress = event.time;
      hit = {key.window, key.id, repeat};
      return true;
    }
  return false;
}

void NoteKeyRelease(Display* display, const XKeyEvent& event) {
  // Where the server cannot leave out the releases of a repeating key, each
  // repeat is a release and a press with the same time stamp.
  if (!RepeatsWithoutRelease(display) &&
      XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent next{};
    XPeekEvent(display, &next);
    if (next.type == KeyPress && next.xkey.keycode == event.keycode &&
        next.xkey.time == event.time)
      return;
  }
  for (HotKey& key : hotKeys)
    if (HasKeycode(key, event.keycode)) key.down = false;
}

}  // namespace x11

namespace x11 {

bool RegisterNumpad0HotKey(Handle window, int32_t id) {
  Display* display = x11::Connection();
  if (display == nullptr || window == 0) return false;
  HotKey key{window, id, KeycodesOfNumpad0(display),
             ControlMask | AltMask(display)};
  if (key.keycodes.empty()) return false;
  const Window root = x11::RootOf(display);
  // Another client holding the key answers BadAccess, later: wait for the
  // server's verdict on every grab before saying yes.
  x11::ErrorTrap trap;
  for (KeyCode code : key.keycodes)
    for (unsigned int locks : LockCombinations(display))
      XGrabKey(display, code, key.modifiers | locks, root, False, GrabModeAsync,
               GrabModeAsync);
  if (trap.Finish() != Success) {
    // Drop the part that was granted, so nothing half-registered remains.
    x11::ErrorTrap quiet;
    Ungrab(display, key);
    quiet.Finish();
    return false;
  }
  // Repeats then come as presses alone, without a release between.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  hotKeys.push_back(std::move(key));
  return true;
}

void UnregisterHotKey(Handle window, int32_t id) {
  Display* display = x11::Connection();
  if (display == nullptr) return;
  for (const HotKey& key : hotKeys)
    if (key.window == window && key.id == id) Ungrab(display, key);
  std::erase_if(hotKeys, [window, id](const HotKey& key) {
    return key.window == window && key.id == id;
  });
  XFlush(display);
}

}  // namespace x11
