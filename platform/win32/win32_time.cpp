// The 2 ms one-shot multimedia timer, the auto-reset event and the
// performance counter.
#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

// After windows.h: mmsystem.h needs its types.
#include <mmsystem.h>

namespace {

// The seam's callback travels in the timer's user value.
void CALLBACK RunTimerCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR,
                               DWORD_PTR) {
  reinterpret_cast<desktop::TimerCallback>(user)();
}

}  // namespace

namespace desktop {

Handle StartOneShotTimer(uint32_t delayMs, TimerCallback callback) {
  return timeSetEvent(delayMs, 2, RunTimerCallback,
                      reinterpret_cast<DWORD_PTR>(callback), TIME_ONESHOT);
}

void StopTimer(Handle timer) { timeKillEvent(static_cast<UINT>(timer)); }

void SleepMilliseconds(uint32_t ms) { Sleep(ms); }

Handle CreateAutoResetEvent() {
  return reinterpret_cast<Handle>(CreateEventA(nullptr, FALSE, FALSE, nullptr));
}

void SignalEvent(Handle event) { SetEvent(reinterpret_cast<HANDLE>(event)); }

bool WaitForEvent(Handle event, uint32_t timeoutMs) {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(event), timeoutMs) ==
         WAIT_OBJECT_0;
}

int64_t ReadPerformanceCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

int64_t ReadPerformanceFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace desktop
