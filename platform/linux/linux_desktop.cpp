// The desktop calls that differ between Linux desktops, passed on to the
// chosen back end. With none, a call does nothing and a query answers its
// type's empty value, as a back end without a display does.
#include <type_traits>
#include <utility>

#include "platform/desktop.h"
#include "platform/linux/linux_backend.h"
#include "platform/linux/solve_socket.h"

namespace {

template <auto Member, typename... Args>
auto Call(Args&&... args) {
  const linux_desktop::Backend* backend = linux_desktop::ActiveBackend();
  using Result = decltype((backend->*Member)(std::forward<Args>(args)...));
  if (backend == nullptr || backend->*Member == nullptr) {
    if constexpr (std::is_void_v<Result>)
      return;
    else
      return Result{};
  }
  return (backend->*Member)(std::forward<Args>(args)...);
}

using B = linux_desktop::Backend;

}  // namespace

namespace desktop {

ScreenRect GetScreenRect() { return Call<&B::getScreenRect>(); }

bool CopyScreenRect(const PixelTarget& target, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  return Call<&B::copyScreenRect>(target, dstX, dstY, width, height, srcX,
                                  srcY);
}

Point GetCursor() { return Call<&B::getCursor>(); }
void SetCursor(int32_t x, int32_t y) { Call<&B::setCursor>(x, y); }
void PressLeft() { Call<&B::pressLeft>(); }
void ReleaseLeft() { Call<&B::releaseLeft>(); }
bool IsCtrlOrAltHeld() { return Call<&B::isCtrlOrAltHeld>(); }
bool IsEscapePressed() { return Call<&B::isEscapePressed>(); }

void RegisterWindowClass(const WindowClass& windowClass) {
  Call<&B::registerWindowClass>(windowClass);
}
void UnregisterWindowClass(const char* className) {
  Call<&B::unregisterWindowClass>(className);
}
Handle CreateMainWindow(const char* className, const char* title) {
  return Call<&B::createMainWindow>(className, title);
}
void PlaceWindowOnTop(Handle window, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
  Call<&B::placeWindowOnTop>(window, x, y, width, height);
}
void SetWindowTitle(Handle window, const std::string& title) {
  Call<&B::setWindowTitle>(window, title);
}
void SetWindowReport(Handle window, const std::string& text) {
  Call<&B::setWindowReport>(window, text);
}
void AddSolveButton(Handle window, const std::string& label) {
  Call<&B::addSolveButton>(window, label);
}

// The socket first: it reaches a solver on any Linux desktop.
bool PostSolveRequest(const char* className) {
  return linux_desktop::SendSolveRequest(className) ||
         Call<&B::postSolveRequest>(className);
}

bool RegisterNumpad0HotKey(Handle window, int32_t id) {
  return Call<&B::registerNumpad0HotKey>(window, id);
}
void UnregisterHotKey(Handle window, int32_t id) {
  Call<&B::unregisterHotKey>(window, id);
}

bool PumpOneMessage() { return Call<&B::pumpOneMessage>(); }
void DispatchPendingMessages() { Call<&B::dispatchPendingMessages>(); }
void PostQuit(int32_t exitCode) { Call<&B::postQuit>(exitCode); }

}  // namespace desktop
