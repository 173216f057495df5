// The Wayland back end for wlroots compositors (sway, Hyprland, river,
// Wayfire, labwc), through their public protocols: screen copies, a
// virtual pointer and a layer surface for the window.
//
// Works: the whole screen layout (every output, at logical scale), the
// pointer over the whole layout, the window above every other, Esc during
// a run, --solve (the socket; there is no global hot key for clients).
// Does not: see the pointer outside the window, so moving the mouse stops
// a run only where the compositor reports it (over the window, before the
// run moves the pointer); a rotated output is read as it lies in memory.
#include "platform/linux/linux_backend.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_seam.h"

namespace wayland {
namespace {

// Clients have no global keys: the compositor's own binding runs
// `karvento-solver --solve` (see the README), so the key is always there.
bool KeyBoundByTheCompositor(Handle, int32_t) { return true; }

bool OpenBackend(std::string& reason) {
  if (!Open(reason)) return false;
  StartInput();
  return true;
}

const linux_desktop::Backend kBackend{
    .name = "wayland",
    .preference = 10,
    .open = OpenBackend,
    .getScreenRect = GetScreenRect,
    .copyScreenRect = CopyScreenRect,
    .getCursor = GetCursor,
    .setCursor = SetCursor,
    .pressLeft = PressLeft,
    .releaseLeft = ReleaseLeft,
    .isCtrlOrAltHeld = IsCtrlOrAltHeld,
    .isEscapePressed = IsEscapePressed,
    .registerWindowClass = RegisterWindowClass,
    .unregisterWindowClass = UnregisterWindowClass,
    .createMainWindow = CreateMainWindow,
    .placeWindowOnTop = PlaceWindowOnTop,
    .setWindowTitle = SetWindowTitle,
    .setWindowReport = SetWindowReport,
    .addSolveButton = AddSolveButton,
    .postSolveRequest = nullptr,  // the socket is the way
    .registerNumpad0HotKey = KeyBoundByTheCompositor,
    .unregisterHotKey = nullptr,
    .pumpOneMessage = PumpOneMessage,
    .dispatchPendingMessages = DispatchPendingMessages,
    .postQuit = PostQuit,
};

const linux_desktop::Registration registration(kBackend);

}  // namespace
}  // namespace wayland
