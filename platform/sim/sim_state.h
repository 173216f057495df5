// The simulated desktop's state, shared by its source files only.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"

namespace sim::detail {

struct PendingTimer {
  desktop::Handle id;
  int64_t dueUs;
  desktop::TimerCallback callback;
};

struct QueuedMessage {
  enum class Kind { HotKey, Close, SolveClick, SolveRequest };
  Kind kind;
  int32_t id;
};

struct WindowRecord {
  desktop::Handle handle = 0;  // 0 while no window exists
  desktop::WindowProcedure procedure = nullptr;
  std::string className;
  std::string title;
  std::vector<std::string> titleHistory;  // every SetWindowTitle, in order
  std::string report;                     // the text inside the window
  std::string solveButton;  // its label; empty while there is none
  desktop::Point position{0, 0};
  desktop::ScreenSize size{0, 0};
  bool onTop = false;
};

struct State {
  // Screen: rows of 3 * width bytes, bytes blue, green, red; its top-left
  // pixel at `origin` in desktop coordinates.
  desktop::Point origin{0, 0};
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t*> rows;
  bool screenChanged = false;
  bool screenCopiesRefused = false;
  Application application;
  std::function<void(const InputRecord&)> userScript;

  desktop::Point cursor{0, 0};
  bool leftDown = false;
  std::vector<InputRecord> inputLog;
  int64_t modifiersHeldUntilUs = 0;
  std::function<bool()> escapeCondition;

  int64_t nowUs = 0;
  int64_t periodsFired = 0;
  std::vector<PendingTimer> timers;
  bool timersRefused = false;
  bool timersSilent = false;
  int64_t timerLatenessUs = 0;
  int64_t frequency = 10'000'000;
  int64_t counterStep = 0;
  int64_t counterSteps = 0;  // ticks added by reads so far

  std::map<std::string, desktop::WindowProcedure> classes;
  WindowRecord window;
  std::map<int32_t, desktop::Handle> hotKeys;  // id -> window
  bool hotKeyTaken = false;
  std::deque<QueuedMessage> messages;
  bool quitPosted = false;
  int32_t quitExitCode = 0;

  char decimalSeparator = '.';
  std::filesystem::path userStateFolder;
};

State& Current();

// Handles of every kind come from one counter that Reset does not rewind, so
// a stale handle never names a new object.
desktop::Handle NewHandle();

// Events outlive Reset (a test may create its event once); Reset only
// takes back their signals.
void ClearEventSignals();

// A misuse of the simulated desktop by a test: say what, and stop.
[[noreturn]] void Fail(const char* what);

}  // namespace sim::detail
