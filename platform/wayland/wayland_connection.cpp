#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/linux/linux_backend.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace wayland {
namespace {

Connection connection;
bool connected = false;

// --- Outputs -----------------------------------------------------------------
void OutputPlace(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t,
                 int32_t, const char*, const char*, int32_t) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width,
                int32_t height, int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->modeWidth = width;
  output->modeHeight = height;
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void* data, wl_output*, int32_t factor) {
  static_cast<Output*>(data)->scale = std::max(factor, 1);
}
// Bound at version 2: the name and description events never come.
const wl_output_listener kOutputListener{OutputPlace, OutputMode, OutputDone,
                                         OutputScale, nullptr,    nullptr};

void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* output = static_cast<Output*>(data);
  output->logical.x = x;
  output->logical.y = y;
  output->hasLogical = true;
}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* output = static_cast<Output*>(data);
  output->logical.width = width;
  output->logical.height = height;
}
void XdgDone(void*, zxdg_output_v1*) {}
void XdgName(void*, zxdg_output_v1*, const char*) {}
void XdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener{
    LogicalPosition, LogicalSize, XdgDone, XdgName, XdgDescription};

void WatchLogicalRect(Output& output) {
  if (connection.xdgOutputManager == nullptr || output.xdgOutput != nullptr)
    return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(
      connection.xdgOutputManager, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
}

void ForgetOutput(uint32_t name) {
  auto& outputs = connection.outputs;
  for (auto it = outputs.begin(); it != outputs.end(); ++it) {
    if ((*it)->globalName != name) continue;
    if ((*it)->xdgOutput != nullptr) zxdg_output_v1_destroy((*it)->xdgOutput);
    wl_output_destroy((*it)->output);
    outputs.erase(it);
    return;
  }
}

// --- Registry ----------------------------------------------------------------
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface,
        uint32_t offered, uint32_t wanted, uint32_t* bound = nullptr) {
  const uint32_t version = std::min(offered, wanted);
  if (bound != nullptr) *bound = version;
  return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

void Global(void*, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
  Connection& c = connection;
  const std::string_view is = interface;
  if (is == wl_compositor_interface.name)
    c.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface,
                                       version, 4);
  else if (is == wl_shm_interface.name)
    c.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  else if (is == wl_seat_interface.name && c.seat == nullptr)
    c.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
  else if (is == zwlr_screencopy_manager_v1_interface.name)
    c.screencopy = Bind<zwlr_screencopy_manager_v1>(
        registry, name, &zwlr_screencopy_manager_v1_interface, version, 3,
        &c.screencopyVersion);
  else if (is == zwlr_virtual_pointer_manager_v1_interface.name)
    c.pointerManager = Bind<zwlr_virtual_pointer_manager_v1>(
        registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, 1);
  else if (is == zwlr_layer_shell_v1_interface.name)
    c.layerShell = Bind<zwlr_layer_shell_v1>(registry, name,
                                             &zwlr_layer_shell_v1_interface,
                                             version, 4, &c.layerShellVersion);
  else if (is == zxdg_output_manager_v1_interface.name)
    c.xdgOutputManager = Bind<zxdg_output_manager_v1>(
        registry, name, &zxdg_output_manager_v1_interface, version, 3);
  else if (is == wl_output_interface.name) {
    auto output = std::make_unique<Output>();
    output->globalName = name;
    output->output =
        Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    WatchLogicalRect(*output);
    c.outputs.push_back(std::move(output));
  }
}

void GlobalRemove(void*, wl_registry*, uint32_t name) { ForgetOutput(name); }

const wl_registry_listener kRegistryListener{Global, GlobalRemove};

const char* MissingProtocol() {
  const Connection& c = connection;
  if (c.compositor == nullptr) return "wl_compositor";
  if (c.shm == nullptr) return "wl_shm";
  if (c.screencopy == nullptr) return "zwlr_screencopy_manager_v1";
  if (c.pointerManager == nullptr) return "zwlr_virtual_pointer_manager_v1";
  if (c.layerShell == nullptr) return "zwlr_layer_shell_v1";
  return nullptr;
}

void CloseDisplay() {
  wl_display_disconnect(connection.display);
  connection = Connection{};
}

void SyncDone(void* data, wl_callback* callback, uint32_t) {
  *static_cast<bool*>(data) = true;
  wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener{SyncDone};

}  // namespace

desktop::ScreenRect Output::LogicalRect() const {
  if (hasLogical && logical.width > 0 && logical.height > 0) return logical;
  return {x, y, modeWidth / scale, modeHeight / scale};
}

Connection* Connected() { return connected ? &connection : nullptr; }

bool Open(std::string& reason) {
  if (connected) return true;
  const std::string_view name = linux_desktop::WaylandDisplay();
  if (name.empty()) {
    reason = "WAYLAND_DISPLAY is not set";
    return false;
  }
  connection.display = wl_display_connect(nullptr);
  if (connection.display == nullptr) {
    reason = "cannot connect to the Wayland display " + std::string(name);
    return false;
  }
  connection.registry = wl_display_get_registry(connection.display);
  wl_registry_add_listener(connection.registry, &kRegistryListener, nullptr);
  connected = true;
  // The globals, then each output's events and its xdg output's.
  bool answered = RoundTrip(2000);
  if (answered && connection.xdgOutputManager != nullptr)
    for (auto& output : connection.outputs) WatchLogicalRect(*output);
  answered = answered && RoundTrip(2000);
  const char* missing = MissingProtocol();
  if (!answered || missing != nullptr || connection.outputs.empty()) {
    reason = !answered ? "the compositor did not answer"
             : missing != nullptr
                 ? std::string("the compositor offers no ") + missing
                 : "the compositor has no output";
    connected = false;
    CloseDisplay();
    return false;
  }
  return true;
}

std::vector<OutputGeometry> OutputGeometries() {
  std::vector<OutputGeometry> geometries;
  for (const auto& output : connection.outputs)
    geometries.push_back({output->LogicalRect()});
  return geometries;
}

desktop::ScreenRect LayoutRect() { return LayoutExtent(OutputGeometries()); }

bool DispatchUntil(bool (*done)(void* context), void* context, int timeoutMs,
                   std::initializer_list<int> others) {
  wl_display* display = connection.display;
  if (display == nullptr) return false;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (wl_display_dispatch_pending(display) < 0) return false;
    if (done != nullptr && done(context)) return true;
    while (wl_display_prepare_read(display) != 0)
      if (wl_display_dispatch_pending(display) < 0) return false;
    wl_display_flush(display);
    const long left =
        timeoutMs < 0
            ? -1
            : std::max<long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now())
                      .count(),
                  0);
    std::vector<pollfd> fds{{wl_display_get_fd(display), POLLIN, 0}};
    for (int fd : others)
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(left));
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
      if (wl_display_read_events(display) < 0) return false;
    } else {
      wl_display_cancel_read(display);
      if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) != 0)
        return false;
    }
    if (wl_display_dispatch_pending(display) < 0) return false;
    if (done != nullptr && done(context)) return true;
    for (size_t i = 1; i < fds.size(); ++i)
      if ((fds[i].revents & POLLIN) != 0) return true;
    if (left == 0) return true;
  }
}

bool DispatchArrived() { return DispatchUntil(nullptr, nullptr, 0); }

bool RoundTrip(int timeoutMs) {
  if (connection.display == nullptr) return false;
  bool answered = false;
  wl_callback* callback = wl_display_sync(connection.display);
  wl_callback_add_listener(callback, &kSyncListener, &answered);
  DispatchUntil([](void* flag) { return *static_cast<bool*>(flag); }, &answered,
                timeoutMs);
  // A late answer must not reach `answered` once it is gone.
  if (!answered) wl_callback_destroy(callback);
  return answered;
}

uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace wayland
