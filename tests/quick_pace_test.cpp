// The quick pace on the simulated desktop: whole runs against practice
// puzzles that answer at once, late, or refuse a drop. Quick runs solve what
// answers in time, never pause longer than the prescribed pace would, and
// end with the same titles where the puzzle does not answer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pacing/pace.h"
#include "pacing/pacing.h"
#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "practice/late_answers.h"
#include "practice/picture.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"
#include "shell/program_shell.h"
#include "solver/search.h"
#include "tests/paced_runs.h"
#include "vision/frame.h"

namespace {

using sim::InputRecord;
using Kind = InputRecord::Kind;

constexpr int64_t kPeriodUs = 2000;

// A tray of about three screens, so the scan drags several times.
Puzzle WideTrayPuzzle(int answerMs) {
  GeneratorSettings settings{.width = 14, .height = 7, .seed = 7};
  settings.style.answerMs = answerMs;
  return GeneratePuzzle(settings);
}

// The prescribed pace's pauses, in 2 ms periods.
constexpr int64_t kPressPause = 31;     // before and after a press
constexpr int64_t kGlideStep = 3;       // before each glide step
constexpr int64_t kReleasePause = 201;  // around a piece's release
constexpr int64_t kDragPause = 31;      // around a scrolling drag's steps
// After a scrolling drag's pause the scan looks until two looks agree: up
// to 24 more looks, 6 periods apart; where the tray seems not to have moved,
// it watches for a late move up to 1 s more, and then settles once more.
constexpr int64_t kScanLooks = 24 * 6;
constexpr int64_t kLateMoveWatch = 500 + kScanLooks;
// A drop that seems refused is watched 1 s more (then made once more, in
// quick pace).
constexpr int64_t kLateDropWatch = 500;

// Where the input stands in the drag it belongs to.
struct DragState {
  bool held = false;
  int heldMoves = 0;  // moves since the press: 1 for a scrolling drag
};

// The longest pause the prescribed pace makes before `input`, in periods.
int64_t PrescribedBoundPeriods(const InputRecord& before,
                               const InputRecord& input,
                               const DragState& drag) {
  const bool scrolling = drag.heldMoves == 1;
  if (input.kind == Kind::Press) return kPressPause;
  if (before.kind == Kind::Press) return kPressPause + kGlideStep;
  if (input.kind == Kind::Release)
    return scrolling ? kDragPause : kReleasePause;
  if (before.kind == Kind::Release)
    return scrolling ? kDragPause + kScanLooks + kLateMoveWatch
                     : kReleasePause + kLateDropWatch;
  if (drag.held) return kGlideStep;
  return kDragPause + kScanLooks;  // the scan's first looks
}

struct Gap {
  size_t index;  // of the input the pause came before
  int64_t us;
  int64_t boundUs;
};

// Every pause of the run longer than the prescribed pace's bound for it.
std::vector<Gap> PausesOverTheirBound() {
  std::vector<Gap> over;
  const std::vector<InputRecord>& log = sim::InputLog();
  DragState drag;
  for (size_t i = 1; i < log.size(); ++i) {
    if (log[i - 1].kind == Kind::Press) drag = {true, 0};
    if (log[i - 1].kind == Kind::Release) drag.held = false;
    if (log[i].kind == Kind::Move && drag.held) ++drag.heldMoves;
    const int64_t us = log[i].timeUs - log[i - 1].timeUs;
    const int64_t boundUs =
        PrescribedBoundPeriods(log[i - 1], log[i], drag) * kPeriodUs;
    if (us > boundUs) over.push_back({i, us, boundUs});
  }
  return over;
}

using QuickPaceTest = PacedRunTest;

struct LateCase {
  const char* name;
  int answerMs;
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

class QuickPaceAgainstLatePuzzles
    : public QuickPaceTest,
      public testing::WithParamInterface<LateCase> {};

TEST_P(QuickPaceAgainstLatePuzzles, SolvesWithinThePrescribedPauses) {
  const Puzzle puzzle = WideTrayPuzzle(GetParam().answerMs);
  const std::shared_ptr<PracticeModel> model = AttachPracticeToSim(puzzle);
  const std::string title = Run(Pace::Quick);

  EXPECT_EQ(title.rfind("solver time=", 0), 0u) << title;
  EXPECT_EQ(title.find("no packing"), std::string::npos) << title;
  EXPECT_TRUE(IsSolved(*model)) << StatusText(*model);
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(CountInput(Kind::Press), CountInput(Kind::Release));
  for (const Gap& gap : PausesOverTheirBound())
    ADD_FAILURE() << "a pause of " << gap.us << " us before input " << gap.index
                  << ", over the prescribed " << gap.boundUs;
}

INSTANTIATE_TEST_SUITE_P(Answers, QuickPaceAgainstLatePuzzles,
                         testing::Values(LateCase{"AtOnce", 0},
                                         LateCase{"After50ms", 50},
                                         LateCase{"After300ms", 300}),
                         [](const testing::TestParamInfo<LateCase>& info) {
                           return info.param.name;
                         });

// A puzzle that answers later than a drag's pauses (a busy machine): a
// scrolling drag seems not to have moved the tray, and a drop seems refused,
// until the puzzle catches up. Both paces wait for it, read the whole tray
// and solve it, rather than stopping the scan at its first screen.
struct PaceLateCase {
  const char* name;
  Pace pace;
  int answerMs;
};

void PrintTo(const PaceLateCase& c, std::ostream* out) { *out << c.name; }

class BothPacesAgainstSlowPuzzles
    : public QuickPaceTest,
      public testing::WithParamInterface<PaceLateCase> {};

TEST_P(BothPacesAgainstSlowPuzzles, ReadTheWholeTrayAndSolve) {
  const Puzzle puzzle = WideTrayPuzzle(GetParam().answerMs);
  const std::shared_ptr<PracticeModel> model = AttachPracticeToSim(puzzle);
  const std::string title = Run(GetParam().pace);

  EXPECT_EQ(title.rfind("solver time=", 0), 0u) << title;
  // The last drop shows as the puzzle catches up.
  desktop::SleepMilliseconds(GetParam().answerMs);
  uint8_t pixel[3];
  uint8_t* rows[1] = {pixel};
  desktop::CopyScreenRect({rows, 1, 1}, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(PlacedCount(*model), static_cast<int>(PiecesOf(puzzle).size()));
  EXPECT_TRUE(IsSolved(*model)) << StatusText(*model);
  EXPECT_FALSE(sim::LeftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BothPacesAgainstSlowPuzzles,
    testing::Values(PaceLateCase{"Prescribed150msLate", Pace::Prescribed, 150},
                    PaceLateCase{"Prescribed450msLate", Pace::Prescribed, 450},
                    PaceLateCase{"Quick450msLate", Pace::Quick, 450}),
    [](const testing::TestParamInfo<PaceLateCase>& info) {
      return info.param.name;
    });

TEST_F(QuickPaceTest, ThePrescribedPaceKeepsItsOwnBounds) {
  // The bounds above are the prescribed pace's own: checked here on it.
  const std::shared_ptr<PracticeModel> model =
      AttachPracticeToSim(WideTrayPuzzle(0));
  Run(Pace::Prescribed);
  EXPECT_TRUE(IsSolved(*model));
  EXPECT_TRUE(PausesOverTheirBound().empty());
}

// The demo puzzle: 42 pieces, a tray of about three screens.
Puzzle DemoPuzzle() {
  Puzzle puzzle;
  PuzzleError error;
  EXPECT_TRUE(ReadPuzzleFile(
      KARVENTO_SOURCE_DIR "/practice/puzzles/wide-tray.txt", puzzle, error))
      << error.message;
  return puzzle;
}

TEST_F(QuickPaceTest, IsFasterAndReportsTheSameSearch) {
  sim::Reset(1920, 1080);
  AttachPracticeToSim(DemoPuzzle());
  const std::string prescribed = Run(Pace::Prescribed);
  const int64_t prescribedUs = sim::VirtualMicroseconds();
  const int64_t prescribedSteps = stepCount;

  sim::Reset(1920, 1080);
  AttachPracticeToSim(DemoPuzzle());
  const std::string quick = Run(Pace::Quick);
  EXPECT_EQ(stepCount, prescribedSteps);
  EXPECT_EQ(quick.substr(quick.rfind(' ')),
            prescribed.substr(prescribed.rfind(' ')));
  // A puzzle that answers at once spares nearly every pause.
  EXPECT_LT(sim::VirtualMicroseconds() * 5, prescribedUs)
      << sim::VirtualMicroseconds() << " us against " << prescribedUs;
}

TEST_F(QuickPaceTest, TheQuickGlideStillPassesThroughIntermediatePoints) {
  AttachPracticeToSim(WideTrayPuzzle(0));
  Run(Pace::Quick);
  // Between every press and its release: kQuickGlideSteps moves, each a
  // step of the way, none of them a jump to the target.
  const std::vector<InputRecord>& log = sim::InputLog();
  int pieces = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].kind != Kind::Press) continue;
    size_t release = i + 1;
    while (log[release].kind != Kind::Release) ++release;
    const size_t moves = release - i - 1;
    if (moves == 1) continue;  // a scrolling drag: one move of the tray
    ++pieces;
    EXPECT_EQ(moves, static_cast<size_t>(kQuickGlideSteps));
    for (size_t k = i + 2; k < release; ++k)
      EXPECT_EQ(log[k].timeUs - log[k - 1].timeUs,
                (kQuickGlideStepTicks + 1) * kPeriodUs);
  }
  EXPECT_GT(pieces, 0);
}

// A busy puzzle can stop half way through drawing its answer: for 40 ms
// after each change the screen shows the new picture only down to the
// middle of the tray strip, the old one below.
std::shared_ptr<PracticeModel> AttachHalfDrawingPuzzle() {
  auto model =
      std::make_shared<PracticeModel>(*AttachPracticeToSim(WideTrayPuzzle(0)));
  struct Drawing {
    ScreenFrame next;    // the model's picture
    bool behind = true;  // the model changed since `next` was drawn
    int64_t changedAt = -1'000'000;
  };
  auto drawing = std::make_shared<Drawing>();
  sim::Application application;
  application.onPointer = [model, drawing](const InputRecord& input) {
    if (!ApplyPointer(*model, PointerKindOf(input), input.x, input.y)) return;
    drawing->behind = true;
    drawing->changedAt = input.timeUs;
    sim::MarkScreenChanged();
  };
  application.render = [model, drawing](const desktop::PixelTarget& target) {
    ScreenFrame& next = drawing->next;
    if (drawing->behind) {
      SetFrameSize(next, target.width, target.height);
      RenderPicture(*model, {next.rowTable.data(), next.width, next.height});
      drawing->behind = false;
    }
    const PracticeLayout& l = model->layout;
    const bool halfWay =
        sim::VirtualMicroseconds() < drawing->changedAt + 40'000;
    const int32_t rows = halfWay ? l.trayTop + l.trayHeight / 2 : target.height;
    for (int32_t y = 0; y < rows; ++y)
      std::memcpy(target.rows[y], next.rowTable[static_cast<size_t>(y)],
                  3 * static_cast<size_t>(target.width));
    if (halfWay) sim::MarkScreenChanged();  // the rest comes later
  };
  sim::SetApplication(application);
  sim::MarkScreenChanged();
  return model;
}

TEST_F(QuickPaceTest, WaitsForAScrollDrawnInTwoGoes) {
  const std::shared_ptr<PracticeModel> model = AttachHalfDrawingPuzzle();
  const std::string title = Run(Pace::Quick);
  EXPECT_EQ(title.rfind("solver time=", 0), 0u) << title;
  EXPECT_TRUE(IsSolved(*model)) << StatusText(*model);
  EXPECT_TRUE(PausesOverTheirBound().empty());
}

// --- Puzzles that do not answer in time: the same titles in both paces
// --------------

enum class Refusal { None, EveryDrop, EverythingIgnored };

struct RefusalCase {
  const char* name;
  Refusal refusal;
  int answerMs;
  const char* title;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

bool Answer(PracticeModel& model, Refusal refusal, PointerKind kind, int32_t x,
            int32_t y) {
  if (refusal == Refusal::EverythingIgnored) return false;
  // Let go over the tray: the piece goes back to its place.
  if (refusal == Refusal::EveryDrop && kind == PointerKind::Release)
    y = model.layout.trayTop;
  return ApplyPointer(model, kind, x, y);
}

// The practice puzzle, answering answerMs late, and sending every dropped
// piece back to the tray, or taking no input at all, or neither.
std::shared_ptr<PracticeModel> AttachRefusingPuzzle(Refusal refusal,
                                                    int answerMs) {
  auto model =
      std::make_shared<PracticeModel>(*AttachPracticeToSim(WideTrayPuzzle(0)));
  auto late = std::make_shared<LateAnswers>(LateAnswersFor(answerMs));
  sim::Application application;
  application.onPointer = [late](const InputRecord& input) {
    Delay(*late, PointerKindOf(input), input.x, input.y, input.timeUs);
    sim::MarkScreenChanged();
  };
  auto drawn = std::make_shared<bool>(false);
  application.render = [model, late, refusal,
                        drawn](const desktop::PixelTarget& target) {
    bool changed = !*drawn;
    AnswerDue(*late, sim::VirtualMicroseconds(), [&](const PointerEvent& e) {
      changed |= Answer(*model, refusal, e.kind, e.x, e.y);
    });
    if (!late->waiting.empty()) sim::MarkScreenChanged();
    if (changed) RenderPicture(*model, target);
    *drawn = true;
  };
  sim::SetApplication(application);
  sim::MarkScreenChanged();
  return model;
}

class QuickPaceAgainstRefusals
    : public QuickPaceTest,
      public testing::WithParamInterface<RefusalCase> {};

TEST_P(QuickPaceAgainstRefusals, EndsWithThePrescribedTitle) {
  AttachRefusingPuzzle(GetParam().refusal, GetParam().answerMs);
  const std::string prescribed = Run(Pace::Prescribed);
  const std::vector<InputRecord> prescribedLog = sim::InputLog();
  const int prescribedPresses = CountInput(Kind::Press);

  sim::Reset(1280, 800);
  const std::shared_ptr<PracticeModel> model =
      AttachRefusingPuzzle(GetParam().refusal, GetParam().answerMs);
  const std::string quick = Run(Pace::Quick);

  if (GetParam().title != nullptr) {
    EXPECT_EQ(quick, GetParam().title);
  }
  EXPECT_EQ(quick, prescribed);
  if (GetParam().refusal != Refusal::None) {
    EXPECT_EQ(PlacedCount(*model), 0);
  }
  EXPECT_FALSE(sim::LeftButtonDown());
  EXPECT_EQ(CountInput(Kind::Press), CountInput(Kind::Release));
  // The last input was a release in both paces, and one piece more was
  // dragged in quick pace: the refused drop once more, at the prescribed
  // pace. The quick pace judged each drop only once the puzzle had
  // answered it.
  EXPECT_EQ(CountInput(Kind::Press), prescribedPresses + 1);
  ASSERT_FALSE(prescribedLog.empty());
  EXPECT_EQ(prescribedLog.back().kind, Kind::Release);
  EXPECT_EQ(sim::InputLog().back().kind, Kind::Release);
  for (const Gap& gap : PausesOverTheirBound())
    ADD_FAILURE() << "a pause of " << gap.us << " us before input " << gap.index
                  << " of " << sim::InputLog().size()
                  << ", over the prescribed " << gap.boundUs;
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, QuickPaceAgainstRefusals,
    testing::Values(RefusalCase{"EveryDropSentBack", Refusal::EveryDrop, 0,
                                "solver: a piece did not stay on the board"},
                    // The held piece shows on the target until the puzzle
                    // answers the release: only then may the drop be judged.
                    RefusalCase{"EveryDropSentBack100msLate",
                                Refusal::EveryDrop, 100,
                                "solver: a piece did not stay on the board"},
                    RefusalCase{"NoInputTaken", Refusal::EverythingIgnored, 0,
                                "solver: a piece did not stay on the board"}),
    [](const testing::TestParamInfo<RefusalCase>& info) {
      return info.param.name;
    });

// A puzzle that sends a dropped piece back when the pointer rested less than
// 100 ms over its place before the release: the quick pace's drop is
// refused, and the same piece made once more at the prescribed pace stays.
TEST_F(QuickPaceTest, ADropRefusedInHasteIsMadeOnceMoreUnhurried) {
  const std::shared_ptr<PracticeModel> model =
      AttachPracticeToSim(WideTrayPuzzle(0));
  auto lastMoveUs = std::make_shared<int64_t>(0);
  sim::Application application;
  application.onPointer = [model, lastMoveUs](const InputRecord& input) {
    int32_t y = input.y;
    if (input.kind == Kind::Move) *lastMoveUs = input.timeUs;
    if (input.kind == Kind::Release && model->drag.kind == DragKind::Piece &&
        input.timeUs - *lastMoveUs < 100'000)
      y = model->layout.trayTop;
    if (ApplyPointer(*model, PointerKindOf(input), input.x, y))
      sim::MarkScreenChanged();
  };
  application.render = [model](const desktop::PixelTarget& target) {
    RenderPicture(*model, target);
  };
  sim::SetApplication(application);
  sim::MarkScreenChanged();

  const std::string title = Run(Pace::Quick);

  EXPECT_EQ(title.rfind("solver time=", 0), 0u) << title;
  EXPECT_TRUE(IsSolved(*model)) << StatusText(*model);
  // Every piece twice: hurried, then unhurried.
  int drops = 0;
  for (const InputRecord& input : sim::InputLog())
    drops += input.kind == Kind::Release && input.x > model->layout.boardLeft &&
             input.y < model->layout.trayTop;
  EXPECT_EQ(drops, 2 * PieceCount(*model));
  EXPECT_FALSE(sim::LeftButtonDown());
}

}  // namespace
