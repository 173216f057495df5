// A practice puzzle that answers the mouse late, as a slow puzzle (or a busy
// machine) does: each pointer event waits in a queue and reaches the puzzle
// a fixed delay after it happened, in order. The front ends keep the clock:
// the simulated desktop's virtual one, or a steady clock.
#pragma once

#include <cstdint>
#include <deque>

#include "practice/practice_play.h"

enum class PointerKind { Press, Move, Release };

struct PointerEvent {
  PointerKind kind;
  int32_t x;
  int32_t y;
  int64_t dueUs;  // when the puzzle answers it
};

struct LateAnswers {
  int64_t delayUs = 0;  // 0: every event is answered at once
  std::deque<PointerEvent> waiting;
};

// The delay a puzzle's style asks for.
LateAnswers LateAnswersFor(int answerMs);

// Queues an event that happened at nowUs.
void Delay(LateAnswers& late, PointerKind kind, int32_t x, int32_t y,
           int64_t nowUs);

// Calls answer(event) for every event due by nowUs, oldest first; true when
// there was one.
template <typename Answer>
bool AnswerDue(LateAnswers& late, int64_t nowUs, Answer answer) {
  bool any = false;
  while (!late.waiting.empty() && late.waiting.front().dueUs <= nowUs) {
    const PointerEvent event = late.waiting.front();
    late.waiting.pop_front();
    answer(event);
    any = true;
  }
  return any;
}

// Microseconds from nowUs until the next event is due (0 when one already
// is); -1 when none waits.
int64_t NextAnswerIn(const LateAnswers& late, int64_t nowUs);

// The model's answer to one event; true when the picture changed.
bool ApplyPointer(PracticeModel& model, PointerKind kind, int32_t x, int32_t y);

// The practice windows' answer to one event (PressLeftAt, DragLeftTo or
// ReleaseLeftAt).
void AnswerPointer(PracticePlay& play, const PointerEvent& event);

// The practice windows' clock for late answers.
int64_t SteadyMicroseconds();
// Answers the events that are due now.
void AnswerDueEvents(PracticePlay& play, LateAnswers& late);
// Answers the event at once, or queues it when the puzzle answers late.
void AnswerOrDelay(PracticePlay& play, LateAnswers& late, PointerKind kind,
                   int32_t x, int32_t y);
