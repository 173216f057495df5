// Helpers for the X11 back-end tests: a second connection to the same
// display that plays the other programs on the desktop (paints windows,
// watches events, presses keys), and pumping the back end's messages
// without ever blocking.
#pragma once

// Google Test first: Xlib's None macro would break a name of its own.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/screen_copy_checks.h"

namespace x11test {

using Colour = screencheck::Colour;

// The other side of the desktop: its own connection, errors caught rather
// than fatal.
struct Probe {
  Probe();
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  Display* display = nullptr;
  Window root = None;
  std::vector<Window> windows;  // destroyed with the probe

  // A mapped override-redirect window (no window manager needed to place
  // it), filled with the given colour; eventMask selects its events.
  Window MakeWindow(int x, int y, int width, int height, Colour fill,
                    long eventMask = 0);
  // Draws pixels (x, y) of window, width x height, as colourAt(x, y).
  void Paint(Window window, int width, int height,
             const std::function<Colour(int x, int y)>& colourAt);
  void Destroy(Window window);

  // Sends a key by keysym through XTest, down or up.
  void Key(unsigned long keysym, bool down);
  bool NumLockOn();
  void SetNumLock(bool on);

  // Runs request and tells whether the server refused it with BadAccess.
  bool RefusedWithBadAccess(const std::function<void()>& request);

  // Waits (a few seconds at most) for an event of this type on window.
  bool WaitForWindowEvent(Window window, int type, XEvent& event);

  // Window ids from the bottom of the stack to the top.
  std::vector<Window> Stacking();
  std::string Utf8Property(Window window, const char* name);
  std::vector<long> LongProperty(Window window, const char* name, Atom type);
};

// Handles the back end's queued messages until done() holds or about two
// seconds passed; true when done() held.
bool PumpUntil(const std::function<bool()>& done);
// Handles whatever arrives within a fifth of a second.
void PumpBriefly();

// What the window procedure of the "KarventoSolver" class was told.
struct ProcedureCall {
  unsigned long window;
  int message;  // desktop::WindowMessage as a number
  int32_t id;
};
std::vector<ProcedureCall>& ProcedureCalls();

// The solver's window as the program makes it: class "KarventoSolver",
// placed on top at (100, 200), 220 x 165. Destroyed from outside (as
// another client may) when it goes, unless it is gone already.
struct SolverWindow {
  explicit SolverWindow(Probe& probe);
  ~SolverWindow();
  SolverWindow(const SolverWindow&) = delete;
  SolverWindow& operator=(const SolverWindow&) = delete;
  Probe& probe;
  unsigned long window = 0;
};

struct MainWindowTest : ::testing::Test {
  Probe probe;
  SolverWindow solver{probe};
  const unsigned long window = solver.window;
};

}  // namespace x11test
