// Labelling and the lattice scan for white on synthetic full screens, beside
// one read-only pass over the same bytes (the memory floor) and, when
// available, OpenCV's exact-colour mask plus connected components.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "vision/labelling.h"
#include "vision/lattice.h"

#ifdef KARVENTO_HAVE_OPENCV
// Its headers still mix enumeration types, which C++20 warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int32_t kPitch = 40;
constexpr int32_t kCellSide = 36;
constexpr int32_t kBoardColumns = 16;
constexpr int32_t kBoardRows = 10;
constexpr size_t kBoardCells = 150;  // 160 positions, 10 blocked

struct Screen {
  int32_t width;
  int32_t height;
  const char* name;
};

constexpr Screen kScreens[] = {{1920, 1080, "1080p"}, {3840, 2160, "4K"}};

void Fill(ScreenFrame& frame, int32_t left, int32_t top, int32_t width,
          int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
  const int32_t x0 = std::max(left, 0);
  const int32_t y0 = std::max(top, 0);
  const int32_t x1 = std::min(left + width, frame.width);
  const int32_t y1 = std::min(top + height, frame.height);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) SetPixel(frame, x, y, red, green, blue);
}

void FillWhite(ScreenFrame& frame, int32_t left, int32_t top, int32_t width,
               int32_t height) {
  Fill(frame, left, top, width, height, 255, 255, 255);
}

// A desktop-like picture: a shaded background, a photo-like patch of mixed
// colours (many with one or two channels at 255), the board, white bars,
// a white page with dark text, white text on dark menus, and white specks.
ScreenFrame DrawScreen(int32_t width, int32_t height) {
  ScreenFrame frame;
  SetFrameSize(frame, width, height);
  std::mt19937 random(7);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      SetPixel(frame, x, y, static_cast<uint8_t>(40 + (x / 16) % 30),
               static_cast<uint8_t>(60 + (y / 8) % 40), 90);
  const int32_t scale = width / 1920;  // clutter grows with the area
  const int32_t area = scale * scale;

  // Photo-like patches.
  for (int32_t patch = 0; patch < 2 * area; ++patch) {
    const int32_t left = static_cast<int32_t>(random() % (width - 400));
    const int32_t top = static_cast<int32_t>(random() % (height - 300));
    for (int32_t y = top; y < top + 300; ++y)
      for (int32_t x = left; x < left + 400; ++x) {
        // Each channel at 255 one time in four: about 1 pixel in 64 white.
        const uint32_t r = random();
        SetPixel(frame, x, y, (r & 3) == 0 ? 255 : static_cast<uint8_t>(r >> 8),
                 (r & 12) == 0 ? 255 : static_cast<uint8_t>(r >> 16),
                 (r & 48) == 0 ? 255 : static_cast<uint8_t>(r >> 24));
      }
  }

  // White page with lines of dark text.
  for (int32_t page = 0; page < area; ++page) {
    const int32_t left = 60 + page * 900;
    const int32_t top = height - 420;
    FillWhite(frame, left, top, 700, 360);
    for (int32_t line = top + 12; line + 14 < top + 350; line += 22)
      for (int32_t x = left + 12; x < left + 680;) {
        const int32_t strokeWidth = 1 + static_cast<int32_t>(random() % 2);
        const int32_t strokeHeight = 6 + static_cast<int32_t>(random() % 8);
        Fill(frame, x, line + 14 - strokeHeight, strokeWidth, strokeHeight, 20,
             20, 20);
        x += strokeWidth + 2 + static_cast<int32_t>(random() % 5);
      }
  }

  // Menus: white glyph strokes on a dark strip.
  for (int32_t menu = 0; menu < 3 * area; ++menu) {
    const int32_t left = static_cast<int32_t>(random() % (width - 600));
    const int32_t top = 40 + static_cast<int32_t>(random() % (height / 3));
    Fill(frame, left, top, 600, 24, 30, 30, 34);
    for (int32_t x = left + 6; x < left + 590;) {
      const int32_t strokeWidth = 1 + static_cast<int32_t>(random() % 3);
      const int32_t strokeHeight = 2 + static_cast<int32_t>(random() % 10);
      FillWhite(frame, x, top + 18 - strokeHeight, strokeWidth, strokeHeight);
      x += strokeWidth + 1 + static_cast<int32_t>(random() % 4);
    }
  }

  // White bars and panels that are not squares.
  for (int32_t bar = 0; bar < 12 * area; ++bar) {
    const int32_t w = 20 + static_cast<int32_t>(random() % 300);
    const int32_t h =
        (bar % 2) ? 6 + static_cast<int32_t>(random() % 30) : w / 3 + 2;
    FillWhite(frame, static_cast<int32_t>(random() % (width - w)),
              static_cast<int32_t>(random() % (height - h)), w, h);
  }

  // The board, on its own clear background.
  const int32_t boardLeft = width / 2 - kBoardColumns * kPitch / 2;
  const int32_t boardTop = height / 2 - kBoardRows * kPitch / 2;
  Fill(frame, boardLeft - 20, boardTop - 20, kBoardColumns * kPitch + 40,
       kBoardRows * kPitch + 40, 90, 50, 60);
  int32_t position = 0;
  for (int32_t row = 0; row < kBoardRows; ++row)
    for (int32_t column = 0; column < kBoardColumns; ++column, ++position)
      if (position % 16 != 7)  // 10 positions blocked
        FillWhite(frame, boardLeft + column * kPitch, boardTop + row * kPitch,
                  kCellSide, kCellSide);

  // Specks away from the board.
  for (int32_t speck = 0; speck < 3000 * area; ++speck) {
    const int32_t x = static_cast<int32_t>(random() % width);
    const int32_t y = static_cast<int32_t>(random() % height);
    if (x > boardLeft - 30 && x < boardLeft + kBoardColumns * kPitch + 30 &&
        y > boardTop - 30 && y < boardTop + kBoardRows * kPitch + 30)
      continue;
    const int32_t side = 1 + static_cast<int32_t>(random() % 3);
    FillWhite(frame, x, y, side, side);
  }

  // Board reading blackens the outer ring before it scans.
  Fill(frame, 0, 0, width, 1, 0, 0, 0);
  Fill(frame, 0, height - 1, width, 1, 0, 0, 0);
  Fill(frame, 0, 0, 1, height, 0, 0, 0);
  Fill(frame, width - 1, 0, 1, height, 0, 0, 0);
  return frame;
}

const ScreenFrame& ScreenOf(int32_t width, int32_t height) {
  static std::map<std::pair<int32_t, int32_t>, ScreenFrame> screens;
  auto found = screens.find({width, height});
  if (found == screens.end())
    found = screens.emplace(std::pair{width, height}, DrawScreen(width, height))
                .first;
  return found->second;
}

size_t CellsInGrid() {
  size_t cells = 0;
  for (const auto& row : latticeGrid)
    for (const uint8_t cell : row) cells += cell;
  return cells;
}

void BM_ReadOnlyPass(benchmark::State& state, Screen screen) {
  const ScreenFrame& frame = ScreenOf(screen.width, screen.height);
  const size_t words = frame.pixels.size() / sizeof(uint64_t);
  for (auto _ : state) {
    uint64_t sum = 0;
    const uint8_t* bytes = frame.pixels.data();
    for (size_t i = 0; i < words; ++i) {
      uint64_t word;
      std::memcpy(&word, bytes + i * sizeof(uint64_t), sizeof(word));
      sum += word;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(words * sizeof(uint64_t)));
}

void BM_LabelWhite(benchmark::State& state, Screen screen) {
  const ScreenFrame& frame = ScreenOf(screen.width, screen.height);
  for (auto _ : state) {
    regionTable.clear();
    LabelColourRegions(255, 255, 255, frame);
    benchmark::DoNotOptimize(regionTable.data());
  }
  state.counters["regions"] = static_cast<double>(regionTable.size() - 1);
  regionTable.clear();
}

void BM_ScanLatticeWhite(benchmark::State& state, Screen screen) {
  const ScreenFrame& frame = ScreenOf(screen.width, screen.height);
  long double area = 0;
  for (auto _ : state) {
    area = ScanLattice(255, 255, 255, frame);
    benchmark::DoNotOptimize(area);
  }
  if (CellsInGrid() != kBoardCells || cellPitch != kPitch)
    state.SkipWithError("the board was not found");
  state.counters["cells"] = static_cast<double>(CellsInGrid());
}

#ifdef KARVENTO_HAVE_OPENCV
void BM_OpenCvPipeline(benchmark::State& state, Screen screen, int threads) {
  const ScreenFrame& frame = ScreenOf(screen.width, screen.height);
  const int defaultThreads = cv::getNumThreads();
  if (threads > 0) cv::setNumThreads(threads);
  cv::Mat image(frame.height, frame.width, CV_8UC3,
                const_cast<uint8_t*>(frame.pixels.data()),
                static_cast<size_t>(FrameStride(frame.width)));
  cv::Mat mask, labels, stats, centroids;
  int components = 0;
  for (auto _ : state) {
    cv::inRange(image, cv::Scalar(255, 255, 255), cv::Scalar(255, 255, 255),
                mask);
    components =
        cv::connectedComponentsWithStats(mask, labels, stats, centroids);
    benchmark::DoNotOptimize(components);
  }
  cv::setNumThreads(defaultThreads);
  state.counters["regions"] = components - 1;
  state.counters["threads"] = threads > 0 ? threads : defaultThreads;
}
#endif

// Console output as usual, then the goals as ratios of this very run. With
// --benchmark_repetitions each program's fastest repetition counts (also
// shown as its "min"), which is the least disturbed by other work on the
// machine.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool counts =
          run.run_type == Run::RT_Iteration || run.aggregate_name == "min";
      if (!counts || run.error_occurred) continue;
      const double milliseconds =
          run.GetAdjustedRealTime() /
          benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      const auto [entry, added] =
          milliseconds_.emplace(run.run_name.function_name, milliseconds);
      if (!added) entry->second = std::min(entry->second, milliseconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Screen& screen : kScreens) {
      const std::string suffix = std::string("/") + screen.name;
      const double scan = Find("ScanLatticeWhite" + suffix);
      const double floor = Find("ReadOnlyPass" + suffix);
      const double opencv = Find("OpenCvPipeline" + suffix);
      if (scan <= 0) continue;
      std::printf("%-6s ScanLattice %.2f ms", screen.name, scan);
      if (floor > 0)
        std::printf("  read-only %.2f ms  ratio %.2f (goal <= 6)", floor,
                    scan / floor);
      if (opencv > 0)
        std::printf("  OpenCV %.2f ms  ratio %.2f (goal <= 0.5)", opencv,
                    scan / opencv);
      std::printf("\n");
    }
  }

 private:
  double Find(const std::string& name) const {
    const auto found = milliseconds_.find(name);
    return found == milliseconds_.end() ? 0.0 : found->second;
  }

  std::map<std::string, double> milliseconds_;
};

double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void RegisterAll() {
  for (const Screen& screen : kScreens) {
    const std::string suffix = std::string("/") + screen.name;
    const auto add = [&](const std::string& name, auto function,
                         auto... arguments) {
      benchmark::RegisterBenchmark((name + suffix).c_str(), function, screen,
                                   arguments...)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->ComputeStatistics("min", Fastest);
    };
    add("ReadOnlyPass", BM_ReadOnlyPass);
    add("LabelWhite", BM_LabelWhite);
    add("ScanLatticeWhite", BM_ScanLatticeWhite);
#ifdef KARVENTO_HAVE_OPENCV
    add("OpenCvPipeline", BM_OpenCvPipeline, 0);
    add("OpenCvPipelineOneThread", BM_OpenCvPipeline, 1);
#endif
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
