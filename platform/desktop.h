// The one seam between the solver and the desktop it runs on.
//
// Every contact with the screen, the pointer, the timers, the window and the
// hot key goes through these plain functions. Each back end (win32/, x11/,
// sim/) implements all of them; an executable links exactly one back end,
// except on Linux, where it links several and picks one when it starts
// (platform/linux/linux_backend.h).
// Coordinates are desktop pixels, y down: (0, 0) is the primary monitor's
// top left, and the desktop (every monitor) may reach left of or above it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace desktop {

// Opaque handle of a window, an event or a timer; 0 means none. Every call
// that takes a handle accepts 0 and then does nothing (a query answers
// false): a failed creation needs no check before its handle is passed on.
using Handle = std::uintptr_t;

struct ScreenSize {
  int32_t width;
  int32_t height;
};

struct Point {
  int32_t x;
  int32_t y;
};

// The desktop's extent: its top-left pixel (x, y), negative where a monitor
// lies left of or above the primary one, and its size.
struct ScreenRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Rows of 24-bit pixels, bytes blue, green, red; rows[0] is the top row.
struct PixelTarget {
  uint8_t* const* rows;
  int32_t width;
  int32_t height;
};

// --- Screen -----------------------------------------------------------------
// Windows: the virtual screen of all monitors; X11: the whole root window.
ScreenRect GetScreenRect();

// Copies the desktop rectangle of width x height at (srcX, srcY) into target
// at (dstX, dstY), exactly as shown at this moment. Target pixels outside the
// rectangle keep their values; rectangle parts outside the target are dropped;
// pixels outside the desktop's rectangle read as black. False when the platform
// refused the copy (no display, a locked or secure desktop, a failed copy):
// the landing part then holds no picture of the screen.
bool CopyScreenRect(const PixelTarget& target, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY);

// --- Pointer and keyboard
// -----------------------------------------------------
Point GetCursor();
void SetCursor(int32_t x, int32_t y);  // moves at once, no glide
void PressLeft();                      // at the current cursor position
void ReleaseLeft();
bool IsCtrlOrAltHeld();  // the user's own modifiers, as the keyboard has them
                         // now
bool IsEscapePressed();  // the user's Esc key, as the keyboard has it now

// --- Time
// -----------------------------------------------------------------------
// Starts a one-shot timer that calls callback once, about delayMs later, on
// another thread. Returns 0 when the timer cannot be started.
using TimerCallback = void (*)();
Handle StartOneShotTimer(uint32_t delayMs, TimerCallback callback);
// A timer stopped before it falls due never calls back. One that has
// already fired or been stopped, and 0: nothing happens. Other timers run on
// either way.
void StopTimer(Handle timer);
// Timers that fall due meanwhile fire as usual.
void SleepMilliseconds(uint32_t ms);

// Auto-reset event, created not signalled; a waiter wakes once per signal.
// Returns 0 when the event cannot be created.
Handle CreateAutoResetEvent();
void SignalEvent(Handle event);  // 0: nothing
// True when the event was signalled; false when timeoutMs passed first, and
// at once for 0.
bool WaitForEvent(Handle event, uint32_t timeoutMs);

int64_t ReadPerformanceCounter();
int64_t ReadPerformanceFrequency();  // counter ticks per second

// --- Window, hot key, message loop ----------------------------------------
// SolveClicked: the window's Solve button was pressed (AddSolveButton).
// SolveRequested: another process asked for a run (PostSolveRequest).
enum class WindowMessage { HotKey, Destroyed, SolveClicked, SolveRequested };

// Called on the main thread from inside PumpOneMessage or
// DispatchPendingMessages, so also in the middle of a solve run. For HotKey,
// id is the registered hot-key identifier; for the others it is 0.
using WindowProcedure = void (*)(Handle window, WindowMessage message,
                                 int32_t id);

struct WindowClass {
  const char* name;
  WindowProcedure procedure;
};

void RegisterWindowClass(const WindowClass& windowClass);
void UnregisterWindowClass(const char* className);

// A small top-level window with a title bar, a system menu, a close box and a
// minimize box; not shown until PlaceWindowOnTop. 0 when it cannot be
// made.
Handle CreateMainWindow(const char* className, const char* title);
// Makes the window always-on-top with its outer rectangle at (x, y), width x
// height, and shows it. Window 0: nothing.
void PlaceWindowOnTop(Handle window, int32_t x, int32_t y, int32_t width,
                      int32_t height);
void SetWindowTitle(Handle window, const std::string& title);  // 0: nothing
// Shows text, UTF-8, inside the window: lines split at '\n', the first a
// headline in a larger bold font, the others plain, each wrapped at spaces
// to the window's width. The window draws it again whenever it is exposed.
// Cheap: it keeps the text and repaints at once. Like the other window
// calls, for the main thread only (the search's threads never show
// anything).
void SetWindowReport(Handle window, const std::string& text);

// A push button with this label at the bottom of the window's inside, the
// report kept above it, in the platform's usual look. A click on it, or
// Space or Enter while it has the keyboard focus, reaches the window's
// procedure as SolveClicked. Window 0: nothing.
void AddSolveButton(Handle window, const std::string& label);

// Asks the window of this class that another process made (the first one
// found) for a run: its procedure hears SolveRequested. False when there is
// no such window. Needs no window of its own.
bool PostSolveRequest(const char* className);

// Ctrl+Alt+Numpad 0 as a system-wide hot key, its presses going to window's
// procedure; a key held down counts once, however long the keyboard
// repeats it. False when another program already holds the combination,
// and for window 0 (no key is taken then).
bool RegisterNumpad0HotKey(Handle window, int32_t id);
void UnregisterHotKey(Handle window, int32_t id);  // 0, or not held: nothing

// Waits for and dispatches one message; false once PostQuit has been called.
bool PumpOneMessage();
// Dispatches every message already queued, without waiting, so that the
// window keeps answering while a solve run holds the main thread. A quit
// stays posted for PumpOneMessage.
void DispatchPendingMessages();
void PostQuit(int32_t exitCode);

// First character of the user's locale decimal separator; '.' when none.
char LocaleDecimalSeparator();

// --- Files -----------------------------------------------------------------
// This program's folder for what it keeps of its own between runs, by the
// desktop's convention for the user (it may not exist yet); empty when the
// user has none.
std::filesystem::path UserStateFolder();

}  // namespace desktop
