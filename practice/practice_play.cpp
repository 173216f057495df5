#include "practice/practice_play.h"

#include <cstdio>

void QueueStatus(PracticePlay& play) {
  play.reports.push_back(StatusText(play.model));
}

void PressLeftAt(PracticePlay& play, int32_t x, int32_t y) {
  play.changed |= PressAt(play.model, x, y);
}

void DragLeftTo(PracticePlay& play, int32_t x, int32_t y) {
  play.changed |= MoveTo(play.model, x, y);
}

void ReleaseLeftAt(PracticePlay& play, int32_t x, int32_t y) {
  const bool drop = play.model.drag.kind == DragKind::Piece;
  play.changed |= ReleaseAt(play.model, x, y);
  if (drop) QueueStatus(play);
}

void WriteReports(PracticePlay& play) {
  for (const std::string& line : play.reports)
    std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  play.reports.clear();
}
