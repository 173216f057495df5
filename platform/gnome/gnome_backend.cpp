// The GNOME back end's record for the Linux desktops' choice at start: the
// desktop portal for the screen and the pointer, GTK 4 for the window.
#include <glib-unix.h>

#include <cstdio>
#include <string_view>

#include "platform/gnome/gnome_session.h"
#include "platform/gnome/gnome_window.h"
#include "platform/gnome/portal_session.h"
#include "platform/linux/linux_backend.h"
#include "platform/linux/solve_socket.h"

namespace gnome {
namespace {

int solveListener = -1;
std::string listenedClass;

bool Open(std::string& reason) {
  if (linux_desktop::WaylandDisplay().empty()) {
    reason = "no Wayland session ($WAYLAND_DISPLAY is not set)";
    return false;
  }
  if (!PortalSession::Available(reason)) return false;
  if (StartGtk()) return true;
  reason = "GTK cannot open the Wayland display";
  return false;
}

// The key bound to --solve starts a run, and pressed again during it,
// stops it as Esc does.
gboolean OnSolveRequest(gint listener, GIOCondition, gpointer) {
  if (!linux_desktop::TakeSolveRequests(listener)) return G_SOURCE_CONTINUE;
  if (ProcedureRuns())
    StopAsEscapeDoes();
  else
    PostToWindow(desktop::WindowMessage::SolveRequested);
  return G_SOURCE_CONTINUE;
}

// The sharing is asked for before the window shows, so the dialog is the
// first thing the user sees; the window then says how it went.
desktop::Handle CreateWindowAfterSharing(const char* className,
                                         const char* title) {
  const Sharing sharing = OpenSharing();
  if (sharing != Sharing::Granted)
    std::fprintf(stderr, "karvento-solver: %s\n",
                 SharingTitle(sharing).substr(sizeof "solver: " - 1).c_str());
  const desktop::Handle window = CreateMainWindow(className, title);
  if (window == 0) return 0;
  solveListener =
      linux_desktop::ListenForSolveRequests(className,
                                            linux_desktop::WaylandDisplay());
  if (solveListener >= 0) {
    listenedClass = className;
    g_unix_fd_add(solveListener, G_IO_IN, OnSolveRequest, nullptr);
  }
  return window;
}

void PlaceAndSaySharing(desktop::Handle window, int32_t x, int32_t y,
                        int32_t width, int32_t height) {
  PlaceWindowOnTop(window, x, y, width, height);
  const Sharing sharing = CurrentSharing();
  if (sharing == Sharing::Granted) return;
  SetWindowTitle(window, SharingTitle(sharing));
  SetWindowReport(window, SharingReport(sharing));
}

// A run that cannot read the screen ends "screen cannot be read"; here the
// back end knows why, and says so.
constexpr std::string_view kUnreadableTitle = "solver: screen cannot be read";
constexpr std::string_view kUnreadableReport = "Screen cannot be read\n";

void SetTitleSayingWhy(desktop::Handle window, const std::string& title) {
  const Sharing sharing = CurrentSharing();
  SetWindowTitle(window, title == kUnreadableTitle && sharing != Sharing::Granted
                             ? SharingTitle(sharing)
                             : title);
}

void SetReportSayingWhy(desktop::Handle window, const std::string& text) {
  const Sharing sharing = CurrentSharing();
  SetWindowReport(window, text.starts_with(kUnreadableReport) &&
                                  sharing != Sharing::Granted
                              ? SharingReport(sharing)
                              : text);
}

// GNOME gives clients no global keys: the user binds one to
// `karvento-solver --solve` in the keyboard settings, so nothing is taken.
bool RegisterNoHotKey(desktop::Handle window, int32_t) { return window != 0; }
void UnregisterNoHotKey(desktop::Handle, int32_t) {
  if (solveListener < 0) return;
  linux_desktop::StopListening(solveListener, listenedClass.c_str(),
                               linux_desktop::WaylandDisplay());
  solveListener = -1;
}

// A client sees no keyboard but through its own window.
bool NoModifiersSeen() { return false; }

const linux_desktop::Backend kBackend{
    .name = "gnome",
    .preference = 50,
    .open = Open,
    .getScreenRect = GetScreenRect,
    .copyScreenRect = CopyScreenRect,
    .getCursor = GetCursor,
    .setCursor = SetCursor,
    .pressLeft = PressLeft,
    .releaseLeft = ReleaseLeft,
    .isCtrlOrAltHeld = NoModifiersSeen,
    .isEscapePressed = IsEscapePressed,
    .registerWindowClass = RegisterWindowClass,
    .unregisterWindowClass = UnregisterWindowClass,
    .createMainWindow = CreateWindowAfterSharing,
    .placeWindowOnTop = PlaceAndSaySharing,
    .setWindowTitle = SetTitleSayingWhy,
    .setWindowReport = SetReportSayingWhy,
    .addSolveButton = AddSolveButton,
    .postSolveRequest = nullptr,
    .registerNumpad0HotKey = RegisterNoHotKey,
    .unregisterHotKey = UnregisterNoHotKey,
    .pumpOneMessage = PumpOneMessage,
    .dispatchPendingMessages = DispatchPendingMessages,
    .postQuit = PostQuit,
};

const linux_desktop::Registration registration(kBackend);

}  // namespace
}  // namespace gnome
