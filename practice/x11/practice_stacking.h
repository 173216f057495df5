// The practice window lives under the solver's always-on-top window: the
// solver's window shows in every capture where the puzzle expects it, and
// must never be hidden by the puzzle.
#pragma once

#include "practice/x11/xlib.h"

// Whether window (or, under a window manager, the client window inside this
// frame) has the instance name "KarventoSolver".
bool IsSolverWindow(Display* display, Window window);

// Restacks window right under the lowest solver window, when there is one.
void StackBelowSolver(Display* display, Window window);
