// The simulated desktop's state, Reset and the test-side switches.
#include "platform/sim/sim_desktop.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/sim/sim_state.h"

namespace sim::detail {

State& Current() {
  static State state;
  return state;
}

desktop::Handle NewHandle() {
  static desktop::Handle last = 0;
  return ++last;
}

void Fail(const char* what) {
  std::fprintf(stderr, "sim desktop: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace sim::detail

namespace sim {

using detail::Current;

void Reset(int32_t width, int32_t height, desktop::Point origin) {
  if (width < 0 || height < 0) detail::Fail("Reset with a negative size");
  detail::State& state = Current();
  detail::State fresh;
  std::swap(state, fresh);
  state.origin = origin;
  state.width = width;
  state.height = height;
  const size_t stride = 3 * static_cast<size_t>(width);
  state.pixels.assign(stride * static_cast<size_t>(height), 0);
  state.rows.resize(static_cast<size_t>(height));
  for (size_t y = 0; y < state.rows.size(); ++y)
    state.rows[y] = state.pixels.data() + y * stride;
  detail::ClearEventSignals();
}

desktop::PixelTarget Screen() {
  detail::State& state = Current();
  return {state.rows.data(), state.width, state.height};
}

void SetApplication(Application application) {
  Current().application = std::move(application);
}

void MarkScreenChanged() { Current().screenChanged = true; }

const std::vector<InputRecord>& InputLog() { return Current().inputLog; }

bool LeftButtonDown() { return Current().leftDown; }

int64_t VirtualMicroseconds() { return Current().nowUs; }

int64_t TimerPeriodsElapsed() { return Current().periodsFired; }

void SetTimersRefused(bool refused) { Current().timersRefused = refused; }

void SetTimersSilent(bool silent) { Current().timersSilent = silent; }

void SetTimerLateness(int64_t lateUs) { Current().timerLatenessUs = lateUs; }

void SetScreenCopiesRefused(bool refused) {
  Current().screenCopiesRefused = refused;
}

void SetUserScript(std::function<void(const InputRecord&)> script) {
  Current().userScript = std::move(script);
}

void PressEscapeWhen(std::function<bool()> condition) {
  Current().escapeCondition = std::move(condition);
}

void SetHotKeyTaken(bool taken) { Current().hotKeyTaken = taken; }

void HoldModifiersUntil(int64_t timeUs) {
  Current().modifiersHeldUntilUs = timeUs;
}

void SetUserStateFolder(const std::filesystem::path& folder) {
  Current().userStateFolder = folder;
}

void SetDecimalSeparator(char separator) {
  Current().decimalSeparator = separator;
}

void SetPerformanceFrequency(int64_t ticksPerSecond) {
  if (ticksPerSecond <= 0) detail::Fail("a performance frequency below 1");
  Current().frequency = ticksPerSecond;
}

void SetCounterStep(int64_t ticks) { Current().counterStep = ticks; }

}  // namespace sim

namespace desktop {

ScreenRect GetScreenRect() {
  const sim::detail::State& state = sim::detail::Current();
  return {state.origin.x, state.origin.y, state.width, state.height};
}

bool IsCtrlOrAltHeld() {
  const sim::detail::State& state = sim::detail::Current();
  return state.nowUs < state.modifiersHeldUntilUs;
}

bool IsEscapePressed() {
  const auto condition = sim::detail::Current().escapeCondition;
  return condition && condition();
}

std::filesystem::path UserStateFolder() {
  return sim::detail::Current().userStateFolder;
}

char LocaleDecimalSeparator() {
  return sim::detail::Current().decimalSeparator;
}

}  // namespace desktop
