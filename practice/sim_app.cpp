#include "practice/sim_app.h"

#include "platform/sim/sim_desktop.h"
#include "practice/picture.h"

namespace {

bool Apply(PracticeModel& model, const sim::InputRecord& input) {
  switch (input.kind) {
    case sim::InputRecord::Kind::Move:
      return MoveTo(model, input.x, input.y);
    case sim::InputRecord::Kind::Press:
      return PressAt(model, input.x, input.y);
    case sim::InputRecord::Kind::Release:
      return ReleaseAt(model, input.x, input.y);
  }
  return false;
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
  application.onPointer = [model, watch](const sim::InputRecord& input) {
    if (watch) watch(input);
    if (Apply(*model, input)) sim::MarkScreenChanged();
  };
  application.render = [model](const desktop::PixelTarget& target) {
    RenderPicture(*model, target);
  };
  sim::SetApplication(std::move(application));
  sim::MarkScreenChanged();
  return model;
}
