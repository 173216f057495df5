// The message loop: the window's queued messages one at a time; between
// them it waits for the compositor, for `karvento-solver --solve`, and for
// SIGINT or SIGTERM, which close the window as its close box does (a run
// stops, the button is let go).
#include <signal.h>
#include <unistd.h>

#include <cstdint>

#include "platform/linux/solve_socket.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_seam.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {
namespace {

bool quitPosted = false;
volatile sig_atomic_t endAsked = 0;
int signalWake = -1;

void AskToEnd(int) {
  endAsked = 1;
  const uint64_t one = 1;
  if (signalWake >= 0 && write(signalWake, &one, sizeof one) < 0) {
    // The loop looks at endAsked when it wakes anyway.
  }
}

void CatchEndSignals() {
  if (signalWake == WakeDescriptor()) return;
  signalWake = WakeDescriptor();
  struct sigaction action {};
  action.sa_handler = AskToEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// What woke the loop besides the compositor: queued as messages.
void LookAtOtherSources() {
  DrainWake();
  if (endAsked) {
    endAsked = 0;
    QueueWindowMessage(desktop::WindowMessage::Destroyed);
  }
  // The key bound to --solve is the one way to start a run here: pressed
  // again during the run, it stops it, as Esc does.
  const int listener = SolveRequestDescriptor();
  if (listener >= 0 && linux_desktop::TakeSolveRequests(listener)) {
    if (RunGoesOn())
      StopAsEscapeDoes();
    else
      QueueWindowMessage(desktop::WindowMessage::SolveRequested);
  }
}

void Deliver(Handle window, desktop::WindowMessage message) {
  const desktop::WindowProcedure procedure = ProcedureOfWindow();
  // Gone before the procedure hears of it.
  if (message == desktop::WindowMessage::Destroyed) ForgetWindow();
  if (procedure != nullptr) procedure(window, message, 0);
}

}  // namespace

bool PumpOneMessage() {
  if (quitPosted || Connected() == nullptr) return false;
  CatchEndSignals();
  for (;;) {
    Handle window = 0;
    desktop::WindowMessage message{};
    if (TakeWindowMessage(window, message)) {
      Deliver(window, message);
      return true;
    }
    GiveKeyboardBack();
    // Until the compositor's events make a message (a click, a close) or
    // another source wakes the loop.
    if (!DispatchUntil([](void*) { return HasWindowMessage(); }, nullptr, -1,
                       {WakeDescriptor(), SolveRequestDescriptor()})) {
      // The compositor is gone: nothing more can come.
      QueueWindowMessage(desktop::WindowMessage::Destroyed);
    }
    LookAtOtherSources();
  }
}

void DispatchPendingMessages() {
  if (Connected() == nullptr) return;
  if (!DispatchArrived()) QueueWindowMessage(desktop::WindowMessage::Destroyed);
  LookAtOtherSources();
  Handle window = 0;
  desktop::WindowMessage message{};
  while (TakeWindowMessage(window, message)) Deliver(window, message);
}

void PostQuit(int32_t) {
  quitPosted = true;
  StopInput();
}

}  // namespace wayland
