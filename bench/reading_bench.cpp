// Board reading on full screens of the practice puzzle, beside the lattice
// scan for white alone, piece extraction on stitched trays of five screen
// widths holding few or many pieces (one colour each), and the pieces found
// on one screen's strip.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "practice/sim_app.h"
#include "puzzles/generator.h"
#include "solver/shapes.h"
#include "vision/board_reading.h"
#include "vision/lattice.h"
#include "vision/piece_extraction.h"
#include "vision/scroll_measurement.h"
#include "vision/strip_pieces.h"

namespace {

constexpr int32_t kPitch = 40;
constexpr long double kCellArea = 36 * 36;
constexpr int32_t kTrayWidth = 5 * 1920;
constexpr int32_t kTrayHeight = 7 * kPitch;

// Pieces of 3 to 6 cells, at most 3 columns wide and 3 rows high.
const std::vector<std::vector<std::string>> kShapes = {
    {"XXX"},         {"XX", "X."},      {"XXX", ".X."}, {"XX", "XX"},
    {"X..", "XXX"},  {"XX.", ".XX"},    {"XXX", "XXX"}, {".X.", "XXX", ".X."},
    {"X", "X", "X"}, {"XX", "X.", "X."}};

// The practice puzzle of a 16 x 10 board on a simulated screen of the given
// size, its pitch growing with the screen as on a scaled display.
void ShowPracticePuzzle(int32_t width, int32_t height) {
  GeneratorSettings generator;
  generator.width = 16;
  generator.height = 10;
  generator.seed = 3;
  generator.blockedFraction = 0.1;
  PracticeSettings settings;
  settings.pitch = kPitch * width / 1920;
  settings.cell = settings.pitch * 9 / 10;
  sim::Reset(width, height);
  SetFrameSize(screenFrame, width, height);
  AttachPracticeToSim(GeneratePuzzle(generator), settings);
}

void BM_ReadBoard(benchmark::State& state) {
  ShowPracticePuzzle(static_cast<int32_t>(state.range(0)),
                     static_cast<int32_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadBoard());
  if (board.cols != 16 || board.rows != 10) state.SkipWithError("misread");
}

// The lattice scan for white alone on the same capture: what ReadBoard adds
// to it is the screen copy and the black ring.
void BM_ScanLatticeWhite(benchmark::State& state) {
  ShowPracticePuzzle(static_cast<int32_t>(state.range(0)),
                     static_cast<int32_t>(state.range(1)));
  ReadBoard();
  for (auto _ : state)
    benchmark::DoNotOptimize(ScanLattice(255, 255, 255, screenFrame));
}

// The screen copy alone, the floor under ReadBoard beside the scan.
void BM_CaptureScreen(benchmark::State& state) {
  ShowPracticePuzzle(static_cast<int32_t>(state.range(0)),
                     static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    CopyFromScreen(screenFrame, 0, 0, screenFrame.width, screenFrame.height, 0,
                   0);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_ReadBoard)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureScreen)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLatticeWhite)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

// Per scrolling drag: the copy of the new slice (dragStep columns), the copy
// of the whole strip from the screen, and the measurement of how far the
// tray moved (the strip's column fingerprints, then the search for the
// shift against the previous look's). A flat tray with few pieces is the
// measurement's hard case: most shifts agree on most columns.
struct StripBench {
  int32_t width;
  int32_t height;
  ScreenFrame before;
  ScreenFrame after;
};

StripBench ShowStrips(const benchmark::State& state) {
  StripBench b{static_cast<int32_t>(state.range(0)),
               static_cast<int32_t>(state.range(2)),
               {},
               {}};
  GeneratorSettings generator{.width = 16, .height = 10, .seed = 3};
  generator.style.pitch = kPitch * b.width / 1920;
  generator.style.tray =
      state.range(1) != 0 ? TrayBackground::Flat : TrayBackground::Textured;
  sim::Reset(b.width, b.height);
  const Puzzle puzzle = GeneratePuzzle(generator);
  const std::shared_ptr<PracticeModel> model = AttachPracticeToSim(
      puzzle, StyledSettings(puzzle.style, b.width, b.height));
  const int32_t stripHeight = model->layout.trayHeight;
  SetFrameSize(b.before, b.width, stripHeight);
  CopyFromScreen(b.before, 0, 0, b.width, stripHeight, 0,
                 model->layout.trayTop);
  model->scroll = std::min(MaxScroll(*model), 5 * generator.style.pitch - 3);
  sim::MarkScreenChanged();
  SetFrameSize(b.after, b.width, stripHeight);
  CopyFromScreen(b.after, 0, 0, b.width, stripHeight, 0, model->layout.trayTop);
  b.height = model->layout.trayTop;  // the strip's top row, for the copies
  return b;
}

void BM_StripCopy(benchmark::State& state) {
  StripBench b = ShowStrips(state);
  for (auto _ : state) {
    CopyFromScreen(b.after, 0, 0, b.width, b.after.height, 0, b.height);
    benchmark::ClobberMemory();
  }
}

void BM_SliceCopy(benchmark::State& state) {
  StripBench b = ShowStrips(state);
  const int32_t step = 5 * (kPitch * b.width / 1920);
  ScreenFrame slice;
  SetFrameSize(slice, step, b.after.height);
  for (auto _ : state) {
    CopyFromScreen(slice, 0, 0, step, slice.height, b.width - step - 31,
                   b.height);
    benchmark::ClobberMemory();
  }
}

// A strip that moved by a drag, or (unmoved) a look while the tray has not
// moved yet, as the pauses after a drag take them again and again.
void MeasureScrollOf(benchmark::State& state, bool moved) {
  const StripBench b = ShowStrips(state);
  const int32_t step = 5 * (kPitch * b.width / 1920);
  const ScreenFrame& after = moved ? b.after : b.before;
  ScrollMeasurement m{};
  for (auto _ : state) {
    m = MeasureScroll(b.before, after, step, step / 20);
    benchmark::DoNotOptimize(m);
  }
  if (!m.consistent || m.shift != (moved ? step - 3 : 0))
    state.SkipWithError("mismeasured");
}

void BM_MeasureScroll(benchmark::State& state) { MeasureScrollOf(state, true); }

void BM_MeasureScrollUnmoved(benchmark::State& state) {
  MeasureScrollOf(state, false);
}

#define STRIP_ARGS                      \
  ArgNames({"width", "flat", "height"}) \
      ->Args({1920, 0, 1080})           \
      ->Args({1920, 1, 1080})           \
      ->Args({3840, 0, 2160})           \
      ->Args({3840, 1, 2160})           \
      ->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_SliceCopy)->STRIP_ARGS;
BENCHMARK(BM_StripCopy)->STRIP_ARGS;
BENCHMARK(BM_MeasureScroll)->STRIP_ARGS;
BENCHMARK(BM_MeasureScrollUnmoved)->STRIP_ARGS;

void Fill(ScreenFrame& frame, int32_t left, int32_t top, int32_t width,
          int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
  for (int32_t y = top; y < top + height; ++y)
    for (int32_t x = left; x < left + width; ++x)
      SetPixel(frame, x, y, red, green, blue);
}

// What the pieces lie on: a light texture, or a dark gradient in which
// every pixel has a colour of its own: the most colours a picture in the
// strip (a photo in a caption, say) can bring.
enum class Background { Light, Gradient };

// A stitched tray: `count` pieces spread evenly over the background, every
// one in a colour of its own, drawn at `pitch`.
ScreenFrame DrawTray(int32_t count, int32_t width = kTrayWidth,
                     int32_t pitch = kPitch,
                     Background background = Background::Light) {
  ScreenFrame frame;
  SetFrameSize(frame, width, kTrayHeight);
  for (int32_t y = 0; y < kTrayHeight; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (background == Background::Light)
        SetPixel(frame, x, y, static_cast<uint8_t>(214 + (x / 4 * 7 + y) % 36),
                 static_cast<uint8_t>(214 + (x + y / 4 * 5) % 36), 240);
      else
        SetPixel(frame, x, y, static_cast<uint8_t>(x % 200),
                 static_cast<uint8_t>(x / 200 * 50 % 200),
                 static_cast<uint8_t>((x / 800 * 13 + y) % 200));
  const int32_t spacing = (width - 2 * pitch) / count;
  for (int32_t i = 0; i < count; ++i) {
    const std::vector<std::string>& shape =
        kShapes[static_cast<size_t>(i) % kShapes.size()];
    const auto red = static_cast<uint8_t>(10 + i * 3);
    const auto green = static_cast<uint8_t>(200 - i * 3);
    const auto blue = static_cast<uint8_t>(60 + i % 7 * 20);
    for (size_t j = 0; j < shape.size(); ++j)
      for (size_t k = 0; k < shape[j].size(); ++k)
        if (shape[j][k] == 'X')
          Fill(frame, pitch + i * spacing + static_cast<int32_t>(k) * pitch,
               pitch + static_cast<int32_t>(j) * pitch, pitch, pitch, red,
               green, blue);
  }
  return frame;
}

void BM_PieceExtraction(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const ScreenFrame tray = DrawTray(count);
  for (auto _ : state) {
    state.PauseTiming();
    SetFrameSize(trayFrame, tray.width, tray.height);
    CopyFrame(trayFrame, 0, 0, tray.width, tray.height, tray, 0, 0);
    boardPitch = kPitch;
    state.ResumeTiming();
    benchmark::DoNotOptimize(ExtractPieces(kCellArea, 500));
  }
  if (pieces.size() != static_cast<size_t>(count))
    state.SkipWithError("pieces misread");
  state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_PieceExtraction)
    ->ArgName("pieces")
    ->Arg(6)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond);

// The strip in view, 1920 pixels wide, as the player looks at it before
// taking each piece: 12 pieces at the board's pitch or at a tray pitch of
// its own, on a light texture or on a gradient of countless colours.
void BM_FindStripPieces(benchmark::State& state) {
  const auto pitch = static_cast<int32_t>(state.range(0));
  const auto background = static_cast<Background>(state.range(1));
  const ScreenFrame strip = DrawTray(12, 1920, pitch, background);
  StripPieces found;
  for (auto _ : state)
    benchmark::DoNotOptimize(found = FindStripPieces(strip, kCellArea, kPitch));
  if (found.pieces.size() != 12) state.SkipWithError("pieces misread");
}
BENCHMARK(BM_FindStripPieces)
    ->ArgNames({"trayPitch", "gradient"})
    ->ArgsProduct({{kPitch, kPitch * 2 / 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
