// The one connection to a wlroots compositor shared by the back end's
// parts: every global bound from the registry, each by its interface name
// at a capped version, and one record per output with its protocol objects
// and its place in the layout.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/wayland/wayland_layout.h"

struct zwlr_screencopy_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace wayland {

struct Output {
  uint32_t globalName = 0;
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  // From wl_output: where it lies and its current mode and scale; from the
  // xdg output, when the compositor offers it, its exact logical rectangle.
  int32_t x = 0, y = 0, modeWidth = 0, modeHeight = 0, scale = 1;
  bool hasLogical = false;
  desktop::ScreenRect logical{0, 0, 0, 0};

  desktop::ScreenRect LogicalRect() const;
};

struct Connection {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  wl_keyboard* keyboard = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  uint32_t screencopyVersion = 0;
  zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
  zwlr_virtual_pointer_v1* virtualPointer = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  uint32_t layerShellVersion = 0;
  zxdg_output_manager_v1* xdgOutputManager = nullptr;
  std::vector<std::unique_ptr<Output>> outputs;
};

// The open connection; nullptr before Open succeeded.
Connection* Connected();

// Connects to $WAYLAND_DISPLAY and binds what the back end needs; false,
// with what is missing in `reason`, when the compositor cannot serve it.
bool Open(std::string& reason);

// The outputs' rectangles in the layout, and their extent.
std::vector<OutputGeometry> OutputGeometries();
desktop::ScreenRect LayoutRect();

// Reads and dispatches the compositor's events until `done` says so or
// timeoutMs passes (0: only what has arrived; -1: no limit). Returns as
// well when one of the other descriptors (those >= 0) can be read. False
// when the connection broke.
bool DispatchUntil(bool (*done)(void* context), void* context, int timeoutMs,
                   std::initializer_list<int> others = {});
// Everything already sent, read and handled without waiting.
bool DispatchArrived();
// A round trip, bounded: every request so far answered, within timeoutMs.
bool RoundTrip(int timeoutMs);

// Milliseconds for the protocol's event times.
uint32_t NowMs();

}  // namespace wayland
