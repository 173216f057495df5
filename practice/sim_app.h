// The practice puzzle as the application of the simulated desktop: pointer
// events drive the model, and the model's picture is the virtual screen.
#pragma once

#include <functional>
#include <memory>

#include "platform/sim/sim_desktop.h"
#include "practice/late_answers.h"
#include "practice/model.h"
#include "puzzles/puzzle.h"

// Builds a model of the puzzle for the simulated screen's current size (the
// settings' own screen size is replaced), attaches it with
// sim::SetApplication and marks the screen changed. The returned model is
// the attached one: tests may read it to see what was placed. It stays
// attached until sim::Reset or another sim::SetApplication. `watch`, when
// given, sees every pointer event before the puzzle does. A window that
// cannot hold the puzzle is shown as it is: LayoutProblem says why. A puzzle
// whose style asks for late answers (answer MS) answers each event that many
// virtual milliseconds after it, as the screen is next looked at.
std::shared_ptr<PracticeModel> AttachPracticeToSim(
    const Puzzle& puzzle, PracticeSettings settings = {},
    std::function<void(const sim::InputRecord&)> watch = {});

// The kind of a pointer event of the simulated desktop.
PointerKind PointerKindOf(const sim::InputRecord& input);
