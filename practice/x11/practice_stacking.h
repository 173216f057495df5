// The practice window lives under the solver's always-on-top window: the
// solver's window shows in every capture where the puzzle expects it, and
// must never be hidden by the puzzle.
#pragma once

#include "practice/x11/xlib.h"

// Whether window (or, under a window manager, the client window inside this
// frame) has the instance name "KarventoSolver".
bool IsSolverWindow(Display* display, Window window);

// Restacks window right under the lowest solver window, when there is one.
// Without a window manager this is all the stacking there is.
void StackBelowSolver(Display* display, Window window);

// Under a window manager: asks it, before the window is first mapped, to
// treat the window as the desktop: at the bottom of the stack whether it has
// the focus or not, and so under the solver's window. (A plain window the
// size of the screen is taken for a full-screen one, which goes over every
// other window, even always-on-top ones, once it is clicked.)
void AskToStayBelow(Display* display, Window window);
