// What the Win32 back end offers beyond the desktop seam.
#pragma once

namespace win32 {

// Ctrl+Alt, and a key held down counts once: the keyboard's repeats of it
// post nothing (MOD_ALT | MOD_CONTROL | MOD_NOREPEAT).
constexpr unsigned int kHotKeyModifiers = 0x0001 | 0x0002 | 0x4000;

// A window program starts without a console: what it prints goes to the
// console of the program that started it, if any, unless the caller sent
// standard output and error elsewhere.
void UseParentConsole();

enum class DpiAwareness { None, System, PerMonitor, PerMonitorV2 };

// Screen sizes, copies and cursor positions in physical pixels even on a
// scaled display, on every monitor at its own scale where the system can
// (per-monitor awareness, its second version first), else at the system's
// scale; call before anything else touches the desktop. Returns the
// awareness in force afterwards.
DpiAwareness DeclareDpiAware();

}  // namespace win32
