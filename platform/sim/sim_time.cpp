// The virtual clock under the one-shot timers, the events and the
// performance counter. Time moves only when the caller waits or sleeps, and
// timer callbacks run on the caller's thread as the clock passes them, so a
// wait costs no real time and every run is repeatable.
#include <algorithm>
#include <map>

#include "platform/desktop.h"
#include "platform/sim/sim_state.h"

namespace {

using sim::detail::Current;
using sim::detail::Fail;

// Events outlive Reset, so they live outside the state it renews.
std::map<desktop::Handle, bool>& Events() {
  static std::map<desktop::Handle, bool> signalled;
  return signalled;
}

bool& SignalOf(desktop::Handle event) {
  const auto found = Events().find(event);
  if (found == Events().end()) Fail("an event handle that was never created");
  return found->second;
}

// The timer due first; of two due together, the one started first.
std::vector<sim::detail::PendingTimer>::iterator NextTimer() {
  auto& timers = Current().timers;
  return std::min_element(
      timers.begin(), timers.end(), [](const auto& a, const auto& b) {
        return a.dueUs < b.dueUs || (a.dueUs == b.dueUs && a.id < b.id);
      });
}

// Moves the clock to the next timer (never backwards) and fires it.
void FireNextTimer() {
  sim::detail::State& state = Current();
  const auto next = NextTimer();
  const sim::detail::PendingTimer timer = *next;
  state.timers.erase(next);
  state.nowUs = std::max(state.nowUs, timer.dueUs);
  ++state.periodsFired;
  timer.callback();
}

}  // namespace

namespace sim {

size_t PendingTimerCount() { return Current().timers.size(); }

}  // namespace sim

namespace sim::detail {

void ClearEventSignals() {
  for (auto& [event, signalled] : Events()) signalled = false;
}

}  // namespace sim::detail

namespace desktop {

// A silent timer gets a handle but is never listed, so it never fires.
Handle StartOneShotTimer(uint32_t delayMs, TimerCallback callback) {
  sim::detail::State& state = Current();
  if (state.timersRefused) return 0;
  if (callback == nullptr) Fail("a timer without a callback");
  const Handle id = sim::detail::NewHandle();
  if (state.timersSilent) return id;
  state.timers.push_back(
      {id, state.nowUs + int64_t{delayMs} * 1000 + state.timerLatenessUs,
       callback});
  return id;
}

// A timer that has fired is already gone; stopping it again does nothing.
void StopTimer(Handle timer) {
  auto& timers = Current().timers;
  std::erase_if(timers, [timer](const auto& t) { return t.id == timer; });
}

// Timers that fall due while sleeping fire on the way, as they would on
// their own thread.
void SleepMilliseconds(uint32_t ms) {
  sim::detail::State& state = Current();
  const int64_t wakeUs = state.nowUs + int64_t{ms} * 1000;
  while (!state.timers.empty() && NextTimer()->dueUs <= wakeUs) FireNextTimer();
  state.nowUs = std::max(state.nowUs, wakeUs);
}

Handle CreateAutoResetEvent() {
  const Handle event = sim::detail::NewHandle();
  Events()[event] = false;
  return event;
}

void SignalEvent(Handle event) {
  if (event != 0) SignalOf(event) = true;
}

bool WaitForEvent(Handle event, uint32_t timeoutMs) {
  if (event == 0) return false;  // as on the real desktops: nothing to wait for
  sim::detail::State& state = Current();
  const int64_t deadlineUs = state.nowUs + int64_t{timeoutMs} * 1000;
  while (!SignalOf(event)) {
    if (state.timers.empty() || NextTimer()->dueUs > deadlineUs) {
      state.nowUs = std::max(state.nowUs, deadlineUs);
      return false;
    }
    FireNextTimer();
  }
  SignalOf(event) = false;  // auto-reset: one signal wakes one wait
  return true;
}

// The counter follows the virtual clock; each read adds the test's step on
// top, so two reads around a computation differ by exactly that step.
int64_t ReadPerformanceCounter() {
  sim::detail::State& state = Current();
  state.counterSteps += state.counterStep;
  const int64_t seconds = state.nowUs / 1'000'000;
  const int64_t restUs = state.nowUs % 1'000'000;
  return seconds * state.frequency + restUs * state.frequency / 1'000'000 +
         state.counterSteps;
}

int64_t ReadPerformanceFrequency() { return Current().frequency; }

}  // namespace desktop
