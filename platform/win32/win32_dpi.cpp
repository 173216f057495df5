// DPI awareness: without it a scaled display hands the program a smaller,
// virtual screen, and its copies and cursor positions miss the real pixels.
// Aware of the system's scale only, a second monitor at another scale is
// still scaled by the system: the program declares per-monitor awareness
// where the system has it. The calls are looked up at run time, as older
// systems lack them.
#include <cstdint>

#include "platform/win32/win32_desktop.h"
#include "platform/win32/windows_api.h"

namespace win32 {

namespace {

// The awareness contexts of Windows 10 (version 1703 for the second one of
// per-monitor awareness), as <windows.h> defines them.
HANDLE AwarenessContext(intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}
constexpr intptr_t kUnawareContext = -1;
constexpr intptr_t kSystemAwareContext = -2;
constexpr intptr_t kPerMonitorContext = -3;
constexpr intptr_t kPerMonitorV2Context = -4;

// shcore's PROCESS_DPI_AWARENESS (Windows 8.1).
constexpr int kProcessSystemAware = 1;
constexpr int kProcessPerMonitorAware = 2;

template <typename Function>
Function Find(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  // Through a function type of no arguments, which the compiler lets any
  // function pointer pass.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

using SetContextCall = BOOL(WINAPI*)(HANDLE);
using GetContextCall = HANDLE(WINAPI*)();
using ContextsEqualCall = BOOL(WINAPI*)(HANDLE, HANDLE);
using SetProcessAwarenessCall = HRESULT(WINAPI*)(int);
using GetProcessAwarenessCall = HRESULT(WINAPI*)(HANDLE, int*);

// The awareness in force, by the newest call the system has.
DpiAwareness AwarenessInForce() {
  const auto getContext =
      Find<GetContextCall>(L"user32.dll", "GetThreadDpiAwarenessContext");
  const auto equal =
      Find<ContextsEqualCall>(L"user32.dll", "AreDpiAwarenessContextsEqual");
  if (getContext != nullptr && equal != nullptr) {
    const HANDLE context = getContext();
    const auto is = [&](intptr_t value) {
      return equal(context, AwarenessContext(value)) != FALSE;
    };
    if (is(kPerMonitorV2Context)) return DpiAwareness::PerMonitorV2;
    if (is(kPerMonitorContext)) return DpiAwareness::PerMonitor;
    if (is(kSystemAwareContext)) return DpiAwareness::System;
    if (is(kUnawareContext)) return DpiAwareness::None;
  }
  const auto getProcess =
      Find<GetProcessAwarenessCall>(L"shcore.dll", "GetProcessDpiAwareness");
  int awareness = 0;
  if (getProcess != nullptr && getProcess(nullptr, &awareness) == S_OK) {
    if (awareness == kProcessPerMonitorAware) return DpiAwareness::PerMonitor;
    if (awareness == kProcessSystemAware) return DpiAwareness::System;
    return DpiAwareness::None;
  }
  return IsProcessDPIAware() != FALSE ? DpiAwareness::System
                                      : DpiAwareness::None;
}

// Each declaration in turn until one is taken; one already made (by a
// manifest, or an earlier call) refuses the later ones and stays.
void DeclareBestAwareness() {
  const auto setContext =
      Find<SetContextCall>(L"user32.dll", "SetProcessDpiAwarenessContext");
  if (setContext != nullptr &&
      (setContext(AwarenessContext(kPerMonitorV2Context)) != FALSE ||
       setContext(AwarenessContext(kPerMonitorContext)) != FALSE))
    return;
  const auto setProcess =
      Find<SetProcessAwarenessCall>(L"shcore.dll", "SetProcessDpiAwareness");
  if (setProcess != nullptr && setProcess(kProcessPerMonitorAware) == S_OK)
    return;
  SetProcessDPIAware();
}

}  // namespace

DpiAwareness DeclareDpiAware() {
  DeclareBestAwareness();
  return AwarenessInForce();
}

}  // namespace win32
