// The simulated desktop: an in-process desktop for tests, behind the same
// seam as the real back ends. A virtual 24-bit screen, a pointer with a left
// button, a virtual clock under the one-shot timers (a wait costs no real
// time), a recorded window title, posted hot keys, an "application" that
// answers pointer input and redraws the screen, and a log of the input sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace sim {

struct InputRecord {
  enum class Kind { Move, Press, Release };
  Kind kind;
  int32_t x;
  int32_t y;
  int64_t timeUs;  // virtual microseconds since Reset
};

// What runs on the simulated screen. Both callbacks may be empty.
struct Application {
  // Every pointer event the seam receives, after the pointer state changed.
  std::function<void(const InputRecord&)> onPointer;
  // Draws the whole screen; called before a screen copy whenever the
  // application said its picture changed (MarkScreenChanged).
  std::function<void(const desktop::PixelTarget& screen)> render;
};

// A fresh desktop: black screen of the given size whose top-left pixel is
// `origin` in desktop coordinates (negative for a monitor left of or above
// the primary one: (-1920, 0) with 3840 x 1080 is two monitors, the primary
// on the right), pointer at (0, 0), button
// up, clock 0, empty log and title, no application, no window, no hot key,
// no timer, no message, every switch back to its default. Events already
// created stay valid, but lose any pending signal.
//
// Time passes only in WaitForEvent (the clock jumps to each pending timer in
// turn and fires it on the caller's thread until the event is signalled or
// the time-out is reached) and SleepMilliseconds (timers due meanwhile
// fire). PumpOneMessage never waits: it returns false once PostQuit was
// called and also when no message is queued, so a test's loop ends.
void Reset(int32_t width, int32_t height, desktop::Point origin = {0, 0});

// The virtual screen's pixels, writable: row 0, column 0 is the desktop's
// top-left pixel (the origin); pointer input comes in desktop coordinates.
desktop::PixelTarget Screen();
void SetApplication(Application application);
void MarkScreenChanged();  // render before the next screen copy

const std::vector<InputRecord>& InputLog();
bool LeftButtonDown();
int64_t VirtualMicroseconds();
int64_t TimerPeriodsElapsed();  // one-shot timer periods fired since Reset
size_t PendingTimerCount();     // started, neither fired nor stopped

// The window the shell created, as the desktop shows it.
bool WindowExists();
std::string WindowTitle();
// Every title set with SetWindowTitle since Reset, in order.
const std::vector<std::string>& TitleHistory();
std::string WindowReport();  // as last set by SetWindowReport
desktop::Point WindowPosition();
desktop::ScreenSize WindowSize();
bool WindowOnTop();

// Queue a hot-key press for the message loop, as the desktop would post it.
void PostHotKey(int32_t id);
// Queue the user closing the window.
void PostClose();
// Queue a click on the window's Solve button (dropped when it has none).
void PostSolveClick();
// The Solve button's label; empty while the window has none.
std::string SolveButtonLabel();
bool HotKeyRegistered(int32_t id);
bool WindowClassRegistered(const std::string& name);
bool QuitPosted();
int32_t QuitExitCode();
size_t PendingMessageCount();  // posted, not yet pumped

// The user's side, for tests that play a user at the desk. The script is
// called after the application saw each input the seam received, and may
// use the calls below or post messages; an empty script does nothing.
void SetUserScript(std::function<void(const InputRecord&)> script);
// The user takes the mouse: the cursor moves, and nothing is logged, as no
// input was sent.
void MoveCursorAsUser(int32_t x, int32_t y);
// Esc reads as pressed whenever the condition holds; empty: never.
void PressEscapeWhen(std::function<bool()> condition);

// Failure switches for the error paths.
void SetTimersRefused(bool refused);  // StartOneShotTimer returns 0
// Timers start but never fire (a stuck timer service).
void SetTimersSilent(bool silent);
// Timers fire this long after they are due.
void SetTimerLateness(int64_t lateUs);
// CopyScreenRect fails, as on a locked or secure desktop.
void SetScreenCopiesRefused(bool refused);
void SetHotKeyTaken(bool taken);  // RegisterNumpad0HotKey returns false
// Ctrl/Alt read as held until the virtual clock reaches this time.
void HoldModifiersUntil(int64_t timeUs);
void SetDecimalSeparator(char separator);
// What UserStateFolder returns; empty (no folder) after Reset.
void SetUserStateFolder(const std::filesystem::path& folder);
void SetPerformanceFrequency(int64_t ticksPerSecond);
// Each ReadPerformanceCounter advances the counter by this many ticks, so
// a test can fix the seconds a search appears to take.
void SetCounterStep(int64_t ticks);

}  // namespace sim
