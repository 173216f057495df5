// The X11 back end's record for the Linux desktops' choice at start.
#include "platform/linux/linux_backend.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_seam.h"

namespace x11 {
namespace {

bool Open(std::string& reason) {
  if (OpenDisplay()) return true;
  reason = "cannot open the X display";
  return false;
}

const linux_desktop::Backend kBackend{
    .name = "x11",
    .preference = 100,
    .open = Open,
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
    .postSolveRequest = PostSolveRequest,
    .registerNumpad0HotKey = RegisterNumpad0HotKey,
    .unregisterHotKey = UnregisterHotKey,
    .pumpOneMessage = PumpOneMessage,
    .dispatchPendingMessages = DispatchPendingMessages,
    .postQuit = PostQuit,
};

const linux_desktop::Registration registration(kBackend);

}  // namespace
}  // namespace x11
