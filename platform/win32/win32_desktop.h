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

// Screen sizes, copies and cursor positions in physical pixels even on a
// scaled display; call before anything else touches the desktop. True when
// the process is DPI-aware afterwards.
bool DeclareDpiAware();

}  // namespace win32
