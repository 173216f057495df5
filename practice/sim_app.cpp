#include "practice/sim_app.h"

#include "platform/sim/sim_desktop.h"
#include "practice/late_answers.h"
#include "practice/picture.h"

PointerKind PointerKindOf(const sim::InputRecord& input) {
  switch (input.kind) {
    case sim::InputRecord::Kind::Press:
      return PointerKind::Press;
    case sim::InputRecord::Kind::Release:
      return PointerKind::Release;
    case sim::InputRecord::Kind::Move:
      break;
  }
  return PointerKind::Move;
}

namespace {

// The puzzle answers each event answerMs after it, on the virtual clock: the
// events wait in a queue, and each look at the screen first lets the puzzle
// answer those that are due.
sim::Application LateApplication(
    std::shared_ptr<PracticeModel> model, int answerMs,
    std::function<void(const sim::InputRecord&)> watch) {
  auto late = std::make_shared<LateAnswers>(LateAnswersFor(answerMs));
  auto drawn = std::make_shared<bool>(false);
  sim::Application application;
  application.onPointer = [late, watch](const sim::InputRecord& input) {
    if (watch) watch(input);
    Delay(*late, PointerKindOf(input), input.x, input.y, input.timeUs);
    sim::MarkScreenChanged();
  };
  application.render = [model, late,
                        drawn](const desktop::PixelTarget& target) {
    bool changed = !*drawn;
    AnswerDue(*late, sim::VirtualMicroseconds(), [&](const PointerEvent& e) {
      changed |= ApplyPointer(*model, e.kind, e.x, e.y);
    });
    if (!late->waiting.empty()) sim::MarkScreenChanged();  // look again
    if (!changed) return;
    RenderPicture(*model, target);
    *drawn = true;
  };
  return application;
}

}  // namespace

std::shared_ptr<PracticeModel> AttachPracticeToSim(
    const Puzzle& puzzle, PracticeSettings settings,
    std::function<void(const sim::InputRecord&)> watch) {
  const desktop::ScreenRect screen = desktop::GetScreenRect();
  settings.screenLeft = screen.x;  // a desktop wider than the primary monitor
  settings.screenTop = screen.y;
  settings.screenWidth = screen.width;
  settings.screenHeight = screen.height;
  auto model =
      std::make_shared<PracticeModel>(MakePracticeModel(puzzle, settings));
  sim::Application application;
  if (puzzle.style.answerMs > 0) {
    application = LateApplication(model, puzzle.style.answerMs, watch);
  } else {
    application.onPointer = [model, watch](const sim::InputRecord& input) {
      if (watch) watch(input);
      if (ApplyPointer(*model, PointerKindOf(input), input.x, input.y))
        sim::MarkScreenChanged();
    };
    application.render = [model](const desktop::PixelTarget& target) {
      RenderPicture(*model, target);
    };
  }
  sim::SetApplication(std::move(application));
  sim::MarkScreenChanged();
  return model;
}
