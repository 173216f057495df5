// The Solve button's count-down: a click leaves the user's hand on the
// mouse, so the run waits a few seconds for it to let go, counting down in
// the window.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kCountDownSeconds = 3;

// The title and the window's words while `secondsLeft` remain, and once the
// user cancelled.
std::string CountDownTitle(int32_t secondsLeft);
std::string CountDownReport(int32_t secondsLeft);
constexpr const char* kCancelledTitle = "solver: cancelled";
constexpr const char* kCancelledReport =
    "Cancelled\nThe mouse moved or Esc was pressed; nothing was sent";

// Counts down in the title and the window, handling the window's messages
// meanwhile. True when the time ran out; false, with "Cancelled" shown,
// when the user moved the mouse more than kUserMoveTolerance, pressed Esc
// or closed the window first. Sends no input either way.
bool CountDownToRun();
