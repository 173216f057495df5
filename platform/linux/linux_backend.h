// The Linux desktops: one executable links several back ends of the seam
// (X11, Wayland compositors) and picks one when it starts. Each back end
// fills one Backend record with its own versions of the desktop calls that
// differ between desktops; the timers, the clock, the folders, the locale
// and the solve-request socket are shared by all and live beside this file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace linux_desktop {

struct Backend {
  const char* name;  // as --backend names it: "x11", "wayland"
  // Lower tries first when the program chooses by itself: a Wayland back
  // end before X11, whose XWayland display would show no other windows.
  int preference;
  // Connects to the desktop; false, with why in `reason`, when it cannot
  // serve this session (no display, a missing protocol).
  bool (*open)(std::string& reason);

  desktop::ScreenRect (*getScreenRect)();
  bool (*copyScreenRect)(const desktop::PixelTarget& target, int32_t dstX,
                         int32_t dstY, int32_t width, int32_t height,
                         int32_t srcX, int32_t srcY);
  desktop::Point (*getCursor)();
  void (*setCursor)(int32_t x, int32_t y);
  void (*pressLeft)();
  void (*releaseLeft)();
  bool (*isCtrlOrAltHeld)();
  bool (*isEscapePressed)();

  void (*registerWindowClass)(const desktop::WindowClass& windowClass);
  void (*unregisterWindowClass)(const char* className);
  desktop::Handle (*createMainWindow)(const char* className, const char* title);
  void (*placeWindowOnTop)(desktop::Handle window, int32_t x, int32_t y,
                           int32_t width, int32_t height);
  void (*setWindowTitle)(desktop::Handle window, const std::string& title);
  void (*setWindowReport)(desktop::Handle window, const std::string& text);
  void (*addSolveButton)(desktop::Handle window, const std::string& label);
  // A back end's own way to reach a running solver, tried after the
  // solve-request socket; nullptr when the socket is its only way.
  bool (*postSolveRequest)(const char* className);
  bool (*registerNumpad0HotKey)(desktop::Handle window, int32_t id);
  void (*unregisterHotKey)(desktop::Handle window, int32_t id);

  bool (*pumpOneMessage)();
  void (*dispatchPendingMessages)();
  void (*postQuit)(int32_t exitCode);
};

// Every back end linked in makes one of these at start-up, as a static
// object beside its record.
struct Registration {
  explicit Registration(const Backend& backend);
};

// The linked back end of that name; nullptr when there is none.
const Backend* FindBackend(std::string_view name);

// Opens the back end named `name`, or, for an empty name, the first linked
// one by preference that opens; that one then serves every desktop call.
// nullptr when none opened, with each one's reason in `reasons` (one line
// each, "name: reason").
const Backend* ChooseBackend(std::string_view name, std::string& reasons);

// Makes `backend` the one the desktop calls go to. Until a program
// chooses, they go to "x11" when it is linked, otherwise nowhere (queries
// answer nothing, as with no display).
void UseBackend(const Backend& backend);
const Backend* ActiveBackend();

// This session's Wayland display ($WAYLAND_DISPLAY); empty when there is
// none.
std::string_view WaylandDisplay();

}  // namespace linux_desktop
