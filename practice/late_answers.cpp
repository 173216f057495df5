#include "practice/late_answers.h"

#include <algorithm>
#include <chrono>

LateAnswers LateAnswersFor(int answerMs) {
  LateAnswers late;
  late.delayUs = int64_t{std::max(answerMs, 0)} * 1000;
  return late;
}

void Delay(LateAnswers& late, PointerKind kind, int32_t x, int32_t y,
           int64_t nowUs) {
  late.waiting.push_back({kind, x, y, nowUs + late.delayUs});
}

int64_t NextAnswerIn(const LateAnswers& late, int64_t nowUs) {
  if (late.waiting.empty()) return -1;
  return std::max<int64_t>(late.waiting.front().dueUs - nowUs, 0);
}

void AnswerPointer(PracticePlay& play, const PointerEvent& event) {
  switch (event.kind) {
    case PointerKind::Press:
      PressLeftAt(play, event.x, event.y);
      return;
    case PointerKind::Move:
      DragLeftTo(play, event.x, event.y);
      return;
    case PointerKind::Release:
      ReleaseLeftAt(play, event.x, event.y);
      return;
  }
}

bool ApplyPointer(PracticeModel& model, PointerKind kind, int32_t x,
                  int32_t y) {
  switch (kind) {
    case PointerKind::Move:
      return MoveTo(model, x, y);
    case PointerKind::Press:
      return PressAt(model, x, y);
    case PointerKind::Release:
      return ReleaseAt(model, x, y);
  }
  return false;
}

int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void AnswerDueEvents(PracticePlay& play, LateAnswers& late) {
  AnswerDue(late, SteadyMicroseconds(),
            [&](const PointerEvent& event) { AnswerPointer(play, event); });
}

void AnswerOrDelay(PracticePlay& play, LateAnswers& late, PointerKind kind,
                   int32_t x, int32_t y) {
  if (late.delayUs == 0)
    AnswerPointer(play, {kind, x, y, 0});
  else
    Delay(late, kind, x, y, SteadyMicroseconds());
}
