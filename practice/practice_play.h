// What the X11 and Win32 practice windows share: the model, the status
// lines a drop queues, and the rule that a report goes out only after the
// picture that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "practice/model.h"

struct PracticePlay {
  PracticeModel model;
  std::vector<std::string> reports;  // status lines not yet written
  bool changed = false;              // the picture is behind the model
};

// Queues the model's status line ("practice: N of M placed").
void QueueStatus(PracticePlay& play);

// The left button, at screen pixels; a dropped piece queues a status line.
void PressLeftAt(PracticePlay& play, int32_t x, int32_t y);
void DragLeftTo(PracticePlay& play, int32_t x, int32_t y);
void ReleaseLeftAt(PracticePlay& play, int32_t x, int32_t y);

// Writes the queued lines to standard output, one a line, and forgets them.
void WriteReports(PracticePlay& play);

// The picture first, then the words: whoever reads a report finds the
// screen already showing it. `show(everything)` brings the window's picture
// up to date (all of it when `everything`); `settle(latest)` gives the
// window the latest queued line as its title (none: nullptr) and returns
// once the window shows what it was given.
template <typename Show, typename Settle>
void ShowThenReport(PracticePlay& play, bool everything, Show show,
                    Settle settle) {
  if (play.changed || everything) show(everything);
  play.changed = false;
  settle(play.reports.empty() ? nullptr : &play.reports.back());
  WriteReports(play);
}
