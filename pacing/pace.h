// The two paces of a run. The prescribed pace (the default) pauses a fixed
// number of 2 ms periods between input steps, whatever the puzzle does. The
// quick pace (opt-in) ends each pause as soon as the screen shows that the
// puzzle has answered, and never lets it last longer than the prescribed
// pause; its glides take fewer, shorter steps, still through intermediate
// points. A puzzle that does not answer early gets the prescribed pauses.
#pragma once

#include <cstdint>
#include <functional>

enum class Pace { Prescribed, Quick };

// Set from the command line at start-up; read by every pause of a run.
extern Pace runPace;

// Looks at the screen: true once it shows the answer the pause waits for.
// May throw RunStopped (a refused screen copy).
using Answered = std::function<bool()>;

// In quick pace, the shortest pause after input whose answer the screen
// never shows (a hover, a press on the tray's background): 10 periods,
// longer than a frame of a puzzle that samples the pointer 60 times a
// second, so it sees the pointer rest before the next step.
constexpr int32_t kQuickRestTicks = 9;
// The quick glide: a tenth of the way per step, a step every 4 ms.
constexpr int32_t kQuickGlideSteps = 10;
constexpr int32_t kQuickGlideStepTicks = 1;

// Prescribed pace: exactly WaitTicks(n). Quick pace: `answered` is looked
// at after each period, and the pause ends as soon as it holds, after at
// most quickBound + 1 periods (n + 1 when quickBound is negative; a larger
// bound only where the prescribed pace goes on looking after its pause, as
// the tray scan does). Each period checks the run (RunStopped). True when
// the answer was seen (quick pace only).
bool PauseUntilAnswered(int32_t n, const Answered& answered,
                        int32_t quickBound = -1);

// The time a puzzle takes to show its answer to input, as the tray scan
// measured it on its drags (the longest of the run): until then a late
// puzzle still shows the picture from before the input. Forgotten at the
// start of each scan; counts of the performance counter.
void ForgetPuzzleLag();
void NotePuzzleLag(int64_t counts);

// Waits, a period at a time, until the puzzle's lag has passed since the
// performance counter stood at `since`: before that a late puzzle may show
// the held piece on its target without having answered the release.
void WaitOutPuzzleLag(int64_t since);

// PauseUntilAnswered, but in quick pace the screen is first looked at once
// the puzzle's lag has passed (a late puzzle may show the held piece on
// its target until it answers the release).
bool PauseUntilAnsweredAfterLag(int32_t n, const Answered& answered);

// A puzzle slower than the pauses (a busy one, say) answers later: the
// screen is looked at every lookPause + 1 periods, for `ticks` periods at
// most (and no longer than they last), until `seen` holds. True once it did;
// the same in both paces.
bool WatchForLateAnswer(int32_t ticks, int32_t lookPause, const Answered& seen);

// A pause after input that nothing on screen answers: WaitTicks(n) in the
// prescribed pace, at most kQuickRestTicks in the quick one.
void PauseWithoutAnswer(int32_t n);

// Steps and ticks per step of a glide whose prescribed form is `steps`
// steps of WaitTicks(2).
struct GlidePace {
  int32_t steps;
  int32_t stepTicks;
};
GlidePace GlidePaceFor(int32_t steps);
