// The solver's window on a wlroots desktop: a layer surface on the overlay
// layer (above every window, as an always-on-top window is), drawn with
// cairo and pango: a title strip with a close box (a layer surface has no
// frame), the report and the Solve button. What happens to it becomes
// messages for the window's procedure, handed out by the message loop.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace wayland {

// The window's messages, queued by the event handlers, taken by the loop.
bool TakeWindowMessage(desktop::Handle& window,
                       desktop::WindowMessage& message);
bool HasWindowMessage();
void QueueWindowMessage(desktop::WindowMessage message);

// The procedure of the window's class; nullptr without a window.
desktop::WindowProcedure ProcedureOfWindow();
// The window goes (closed by the user or the compositor): its surface, its
// socket and its records.
void ForgetWindow();

// The window's surface, to tell the seat's events for it from others.
wl_surface* WindowSurface();
// Where the window's top-left corner lies on the desktop.
desktop::Point WindowOrigin();
// A press and release of the left button at (x, y) inside the window.
void ClickedInWindow(int32_t x, int32_t y);
// Space or Enter while the window has the keyboard.
void PressedButtonKey();

// While a run goes on the window takes the keyboard, so that Esc reaches
// it; it gives it back when the program waits for the next message.
void TakeKeyboard();
void GiveKeyboardBack();
// True from the run's first look at the keyboard or move of the pointer
// until the program waits for its next message.
bool RunGoesOn();

// The descriptor that wakes the loop when the program was asked to end;
// -1 before the window exists.
int WakeDescriptor();
void DrainWake();

// The listener for `karvento-solver --solve`, -1 when there is none.
int SolveRequestDescriptor();

}  // namespace wayland
