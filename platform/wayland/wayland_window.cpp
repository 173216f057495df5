#include "platform/wayland/wayland_window.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <map>

#include "platform/linux/linux_backend.h"
#include "platform/linux/solve_socket.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_paint.h"
#include "platform/wayland/wayland_seam.h"
#include "platform/wayland/wayland_shm.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace wayland {
namespace {

constexpr Handle kWindow = 1;  // the one window a program makes
constexpr int kConfigureTimeoutMs = 2000;
constexpr int kKeyboardTimeoutMs = 500;

std::map<std::string, desktop::WindowProcedure> classes;

// The window, the main thread's alone (as every window call is).
struct Window {
  std::string className;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  bool placed = false, configured = false, keyboardTaken = false;
  Point origin{0, 0};
  WindowPicture picture{0, 0, "", "", ""};
  int wake = -1;
  int solveListener = -1;
  std::string display;
};
Window* window = nullptr;
std::deque<desktop::WindowMessage> messages;

// Each drawing has a buffer of its own, freed once the compositor lets it
// go.
void BufferReleased(void* data, wl_buffer*) {
  auto* buffer = static_cast<ShmBuffer*>(data);
  FreeShmBuffer(*buffer);
  delete buffer;
}
const wl_buffer_listener kBufferListener{BufferReleased};

void Paint() {
  if (window == nullptr || !window->configured) return;
  const WindowPicture& picture = window->picture;
  if (picture.width <= 0 || picture.height <= 0) return;
  Connection* c = Connected();
  const int stride =
      cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, picture.width);
  auto* buffer = new ShmBuffer;
  if (!MakeShmBuffer(c->shm, picture.width, picture.height, stride,
                     WL_SHM_FORMAT_ARGB8888, *buffer)) {
    delete buffer;
    return;
  }
  wl_buffer_add_listener(buffer->buffer, &kBufferListener, buffer);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      buffer->data, CAIRO_FORMAT_ARGB32, picture.width, picture.height, stride);
  cairo_t* cairo = cairo_create(surface);
  PaintWindow(cairo, picture);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  wl_surface_attach(window->surface, buffer->buffer, 0, 0);
  wl_surface_damage_buffer(window->surface, 0, 0, picture.width,
                           picture.height);
  wl_surface_commit(window->surface);
  wl_display_flush(c->display);
}

void LayerConfigure(void*, zwlr_layer_surface_v1* layer, uint32_t serial,
                    uint32_t width, uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  if (window == nullptr) return;
  if (width > 0) window->picture.width = static_cast<int>(width);
  if (height > 0) window->picture.height = static_cast<int>(height);
  window->configured = true;
  Paint();
}
void LayerClosed(void*, zwlr_layer_surface_v1*) {
  QueueWindowMessage(desktop::WindowMessage::Destroyed);
}
const zwlr_layer_surface_v1_listener kLayerListener{LayerConfigure,
                                                    LayerClosed};

uint32_t IdleKeyboard() {
  // Keyboard only when clicked, where the compositor offers it; none else.
  return Connected()->layerShellVersion >= 4
             ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
             : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
}

// The output whose rectangle holds (x, y), or the first.
Output* OutputAt(int32_t x, int32_t y) {
  Connection* c = Connected();
  for (auto& output : c->outputs) {
    const ScreenRect r = output->LogicalRect();
    if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
      return output.get();
  }
  return c->outputs.empty() ? nullptr : c->outputs.front().get();
}

void DestroyWindow() {
  if (window == nullptr) return;
  linux_desktop::StopListening(window->solveListener, window->className.c_str(),
                               window->display);
  if (window->layer != nullptr) zwlr_layer_surface_v1_destroy(window->layer);
  if (window->surface != nullptr) wl_surface_destroy(window->surface);
  if (window->wake >= 0) close(window->wake);
  delete window;
  window = nullptr;
  wl_display_flush(Connected()->display);
}

// Sets one text of the picture and draws it again.
void ChangePicture(std::string WindowPicture::*text, const std::string& value) {
  if (window == nullptr) return;
  window->picture.*text = value;
  Paint();
}

}  // namespace

bool TakeWindowMessage(Handle& handle, desktop::WindowMessage& message) {
  if (messages.empty()) return false;
  message = messages.front();
  messages.pop_front();
  handle = kWindow;
  return true;
}

bool HasWindowMessage() { return !messages.empty(); }

void QueueWindowMessage(desktop::WindowMessage message) {
  messages.push_back(message);
}

desktop::WindowProcedure ProcedureOfWindow() {
  if (window == nullptr) return nullptr;
  const auto found = classes.find(window->className);
  return found == classes.end() ? nullptr : found->second;
}

void ForgetWindow() { DestroyWindow(); }

wl_surface* WindowSurface() {
  return window == nullptr ? nullptr : window->surface;
}

Point WindowOrigin() {
  return window == nullptr ? Point{0, 0} : window->origin;
}

void ClickedInWindow(int32_t x, int32_t y) {
  if (window == nullptr) return;
  const WindowPicture& picture = window->picture;
  if (CloseBox(picture.width).Holds(x, y))
    QueueWindowMessage(desktop::WindowMessage::Destroyed);
  else if (!picture.buttonLabel.empty() &&
           SolveButtonBox(picture.width, picture.height).Holds(x, y))
    QueueWindowMessage(desktop::WindowMessage::SolveClicked);
}

void PressedButtonKey() {
  if (window != nullptr && !window->picture.buttonLabel.empty())
    QueueWindowMessage(desktop::WindowMessage::SolveClicked);
}

void TakeKeyboard() {
  if (window == nullptr || !window->placed || window->keyboardTaken) return;
  window->keyboardTaken = true;
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      window->layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  wl_surface_commit(window->surface);
  // The keyboard's enter tells which keys are held at once.
  RoundTrip(kKeyboardTimeoutMs);
}

void GiveKeyboardBack() {
  EndOfRun();
  if (window == nullptr || !window->keyboardTaken) return;
  window->keyboardTaken = false;
  zwlr_layer_surface_v1_set_keyboard_interactivity(window->layer,
                                                   IdleKeyboard());
  wl_surface_commit(window->surface);
  wl_display_flush(Connected()->display);
}

bool RunGoesOn() { return window != nullptr && window->keyboardTaken; }

int WakeDescriptor() { return window == nullptr ? -1 : window->wake; }

void DrainWake() {
  uint64_t count = 0;
  if (window != nullptr && read(window->wake, &count, sizeof count) < 0) {
    // Nothing was waiting.
  }
}

int SolveRequestDescriptor() {
  return window == nullptr ? -1 : window->solveListener;
}

// --- The seam's window calls -------------------------------------------------
void RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.name != nullptr)
    classes[windowClass.name] = windowClass.procedure;
}

void UnregisterWindowClass(const char* className) {
  if (className != nullptr) classes.erase(className);
}

Handle CreateMainWindow(const char* className, const char* title) {
  Connection* c = Connected();
  if (c == nullptr || window != nullptr || className == nullptr ||
      classes.count(className) == 0)
    return 0;
  window = new Window;
  window->className = className;
  window->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  window->display = linux_desktop::WaylandDisplay();
  window->solveListener =
      linux_desktop::ListenForSolveRequests(className, window->display);
  window->surface = wl_compositor_create_surface(c->compositor);
  window->layer = zwlr_layer_shell_v1_get_layer_surface(
      c->layerShell, window->surface, nullptr,
      ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "karvento-solver");
  zwlr_layer_surface_v1_add_listener(window->layer, &kLayerListener, nullptr);
  SetWindowTitle(kWindow, title == nullptr ? "" : title);
  return kWindow;
}

void PlaceWindowOnTop(Handle handle, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
  if (handle != kWindow || window == nullptr || width <= 0 || height <= 0)
    return;
  Output* output = OutputAt(x, y);
  if (output == nullptr) return;
  const ScreenRect place = output->LogicalRect();
  // A layer surface goes on one output, at a margin from its corner.
  if (window->placed) {
    zwlr_layer_surface_v1_destroy(window->layer);
    wl_surface_attach(window->surface, nullptr, 0, 0);
    wl_surface_commit(window->surface);
    window->layer = zwlr_layer_shell_v1_get_layer_surface(
        Connected()->layerShell, window->surface, output->output,
        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "karvento-solver");
    zwlr_layer_surface_v1_add_listener(window->layer, &kLayerListener, nullptr);
    window->configured = false;
  }
  window->origin = {x, y};
  window->picture.width = width;
  window->picture.height = height;
  zwlr_layer_surface_v1* layer = window->layer;
  zwlr_layer_surface_v1_set_size(layer, static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height));
  zwlr_layer_surface_v1_set_anchor(
      layer,
      ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_margin(layer, y - place.y, 0, 0, x - place.x);
  // Other layer surfaces do not push it aside.
  zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer, IdleKeyboard());
  // Input only where the window is: the surface is exactly the window.
  wl_region* input = wl_compositor_create_region(Connected()->compositor);
  wl_region_add(input, 0, 0, width, height);
  wl_surface_set_input_region(window->surface, input);
  wl_region_destroy(input);
  wl_surface_commit(window->surface);
  window->placed = true;
  DispatchUntil([](void*) { return window != nullptr && window->configured; },
                nullptr, kConfigureTimeoutMs);
}

void SetWindowTitle(Handle handle, const std::string& title) {
  if (handle != kWindow || window == nullptr) return;
  // A layer surface has no title bar: the title also goes to standard
  // output, one line each, for whoever started the solver.
  std::printf("%s\n", title.c_str());
  std::fflush(stdout);
  ChangePicture(&WindowPicture::title, title);
}

void SetWindowReport(Handle handle, const std::string& text) {
  if (handle == kWindow) ChangePicture(&WindowPicture::report, text);
}

void AddSolveButton(Handle handle, const std::string& label) {
  if (handle == kWindow) ChangePicture(&WindowPicture::buttonLabel, label);
}

}  // namespace wayland
