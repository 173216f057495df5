// `karvento-solver --solve` on every Linux desktop: a Unix socket in the
// user's runtime folder, named after the window class and the display, on
// which the running solver listens. A request is one line, "solve".
#pragma once

#include <filesystem>
#include <string_view>

namespace linux_desktop {

// $XDG_RUNTIME_DIR/<class>.<display>.sock; without a runtime folder, one of
// the user's own under /tmp (made with mode 0700). Empty when neither can
// be had. A display name's '/' become '_'.
std::filesystem::path SolveSocketPath(const char* className,
                                      std::string_view display);

// Listens for requests to the window class on `display`: a non-blocking
// socket to poll, or -1 when another solver already listens there (its
// socket answers) or the socket cannot be made. A socket left behind by a
// solver that ended is replaced.
int ListenForSolveRequests(const char* className, std::string_view display);

// Accepts every connection waiting on `listener`: true when at least one
// asked for a run. Waits at most 200 ms for each one's line.
bool TakeSolveRequests(int listener);

// Closes the listener and removes its socket.
void StopListening(int listener, const char* className,
                   std::string_view display);

// Asks the solver listening for the window class on any display of this
// session ($WAYLAND_DISPLAY, then $DISPLAY) for a run. False when none
// listens.
bool SendSolveRequest(const char* className);

}  // namespace linux_desktop
