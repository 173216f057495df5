// The simulated window, hot key and message queue. Messages are posted by
// the test (PostHotKey, PostClose, PostSolveClick) or by PostSolveRequest,
// and dispatched one per PumpOneMessage.
#include "platform/desktop.h"
#include "platform/sim/sim_state.h"

namespace {

using sim::detail::Current;
using sim::detail::QueuedMessage;

bool IsTheWindow(desktop::Handle window) {
  return window != 0 && window == Current().window.handle;
}

// The window goes first, so whatever its procedure does in answer sees it
// gone, as after a real destruction.
void CloseWindow() {
  sim::detail::WindowRecord& window = Current().window;
  if (window.handle == 0) return;
  const sim::detail::WindowRecord closed = window;
  window = sim::detail::WindowRecord{};
  if (closed.procedure != nullptr)
    closed.procedure(closed.handle, desktop::WindowMessage::Destroyed, 0);
}

// A hot-key message reaches the window that holds the id when it is
// dispatched; with no such registration it is dropped.
void DeliverHotKey(int32_t id) {
  sim::detail::State& state = Current();
  const auto found = state.hotKeys.find(id);
  if (found == state.hotKeys.end() || !IsTheWindow(found->second)) return;
  if (state.window.procedure != nullptr)
    state.window.procedure(found->second, desktop::WindowMessage::HotKey, id);
}

void DeliverToWindow(desktop::WindowMessage message) {
  const sim::detail::WindowRecord& window = Current().window;
  if (window.handle != 0 && window.procedure != nullptr)
    window.procedure(window.handle, message, 0);
}

void DispatchFirstMessage() {
  sim::detail::State& state = Current();
  const QueuedMessage message = state.messages.front();
  state.messages.pop_front();
  switch (message.kind) {
    case QueuedMessage::Kind::HotKey:
      DeliverHotKey(message.id);
      break;
    case QueuedMessage::Kind::Close:
      CloseWindow();
      break;
    case QueuedMessage::Kind::SolveClick:
      if (!Current().window.solveButton.empty())
        DeliverToWindow(desktop::WindowMessage::SolveClicked);
      break;
    case QueuedMessage::Kind::SolveRequest:
      DeliverToWindow(desktop::WindowMessage::SolveRequested);
      break;
  }
}

}  // namespace

namespace sim {

bool WindowExists() { return Current().window.handle != 0; }
std::string WindowTitle() { return Current().window.title; }
std::string WindowReport() { return Current().window.report; }

const std::vector<std::string>& TitleHistory() {
  return Current().window.titleHistory;
}

desktop::Point WindowPosition() { return Current().window.position; }
desktop::ScreenSize WindowSize() { return Current().window.size; }
bool WindowOnTop() { return Current().window.onTop; }

void PostHotKey(int32_t id) {
  Current().messages.push_back({QueuedMessage::Kind::HotKey, id});
}

void PostClose() {
  Current().messages.push_back({QueuedMessage::Kind::Close, 0});
}

void PostSolveClick() {
  Current().messages.push_back({QueuedMessage::Kind::SolveClick, 0});
}

std::string SolveButtonLabel() { return Current().window.solveButton; }

bool HotKeyRegistered(int32_t id) { return Current().hotKeys.contains(id); }

bool WindowClassRegistered(const std::string& name) {
  return Current().classes.contains(name);
}

bool QuitPosted() { return Current().quitPosted; }
int32_t QuitExitCode() { return Current().quitExitCode; }
size_t PendingMessageCount() { return Current().messages.size(); }

}  // namespace sim

namespace desktop {

void RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.name == nullptr) sim::detail::Fail("a class without a name");
  Current().classes[windowClass.name] = windowClass.procedure;
}

void UnregisterWindowClass(const char* className) {
  if (className != nullptr) Current().classes.erase(className);
}

// One window at a time; an unknown class gives no window, as on a real
// desktop.
Handle CreateMainWindow(const char* className, const char* title) {
  sim::detail::State& state = Current();
  if (className == nullptr) return 0;
  const auto found = state.classes.find(className);
  if (found == state.classes.end()) return 0;
  if (state.window.handle != 0)
    sim::detail::Fail("a second main window while the first still exists");
  state.window = sim::detail::WindowRecord{};
  state.window.handle = sim::detail::NewHandle();
  state.window.procedure = found->second;
  state.window.className = className;
  state.window.title = title == nullptr ? "" : title;
  return state.window.handle;
}

void PlaceWindowOnTop(Handle window, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
  if (!IsTheWindow(window)) return;
  sim::detail::WindowRecord& record = Current().window;
  record.position = {x, y};
  record.size = {width, height};
  record.onTop = true;
}

void SetWindowTitle(Handle window, const std::string& title) {
  if (!IsTheWindow(window)) return;
  Current().window.title = title;
  Current().window.titleHistory.push_back(title);
}

void SetWindowReport(Handle window, const std::string& text) {
  if (IsTheWindow(window)) Current().window.report = text;
}

void AddSolveButton(Handle window, const std::string& label) {
  if (IsTheWindow(window)) Current().window.solveButton = label;
}

// The simulated desktop has one process: the asker finds the window the
// test's program made.
bool PostSolveRequest(const char* className) {
  const sim::detail::WindowRecord& window = Current().window;
  if (className == nullptr || window.handle == 0 ||
      window.className != className)
    return false;
  Current().messages.push_back({QueuedMessage::Kind::SolveRequest, 0});
  return true;
}

bool RegisterNumpad0HotKey(Handle window, int32_t id) {
  sim::detail::State& state = Current();
  if (state.hotKeyTaken || !IsTheWindow(window)) return false;
  // There is one combination: held by ourselves already, it is taken too.
  if (!state.hotKeys.empty()) return false;
  state.hotKeys[id] = window;
  return true;
}

void UnregisterHotKey(Handle window, int32_t id) {
  sim::detail::State& state = Current();
  const auto found = state.hotKeys.find(id);
  if (found != state.hotKeys.end() && found->second == window)
    state.hotKeys.erase(found);
}

// Never waits: with the queue empty it returns false, so a test's message
// loop ends when the test's script of messages does.
bool PumpOneMessage() {
  sim::detail::State& state = Current();
  if (state.quitPosted || state.messages.empty()) return false;
  DispatchFirstMessage();
  return true;
}

void DispatchPendingMessages() {
  while (!Current().messages.empty()) DispatchFirstMessage();
}

void PostQuit(int32_t exitCode) {
  sim::detail::State& state = Current();
  state.quitPosted = true;
  state.quitExitCode = exitCode;
}

}  // namespace desktop
