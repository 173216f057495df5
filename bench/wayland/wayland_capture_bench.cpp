// How long a screen copy takes on a wlroots compositor: the whole layout
// (one 1920 x 1080 output in the headless sway of the end-to-end tests) and
// a strip as tall as the tray's, as the tray scan copies it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/linux/linux_backend.h"

namespace {

bool Connected(benchmark::State& state) {
  static std::string reasons;
  static const bool opened =
      linux_desktop::ChooseBackend("wayland", reasons) != nullptr;
  if (!opened)
    state.SkipWithError(("no wlroots compositor: " + reasons).c_str());
  return opened;
}

void Copy(benchmark::State& state, int32_t height) {
  if (!Connected(state)) return;
  const desktop::ScreenRect screen = desktop::GetScreenRect();
  const int32_t rows = height > 0 ? height : screen.height;
  std::vector<uint8_t> bytes(static_cast<size_t>(3 * screen.width * rows));
  std::vector<uint8_t*> lines;
  for (int32_t y = 0; y < rows; ++y)
    lines.push_back(&bytes[3 * screen.width * y]);
  const desktop::PixelTarget target{lines.data(), screen.width, rows};
  for (auto _ : state) {
    if (!desktop::CopyScreenRect(target, 0, 0, screen.width, rows, screen.x,
                                 screen.y)) {
      state.SkipWithError("the compositor refused the copy");
      return;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["pixels"] = static_cast<double>(screen.width) * rows;
}

void WholeLayout(benchmark::State& state) { Copy(state, 0); }
void TrayStrip(benchmark::State& state) { Copy(state, 120); }

BENCHMARK(WholeLayout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TrayStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
