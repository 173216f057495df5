// What a failed run adds after its last drag (the capture and a stitched
// tray of five screens written as PNG files), and what karvento-read spends
// on a full-HD screenshot: loading it, and reading it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "practice/model.h"
#include "practice/picture.h"
#include "puzzles/generator.h"
#include "vision/png_file.h"
#include "vision/puzzle_reading.h"

namespace {

// The practice puzzle of a 14 x 7 board on a screen of the given width.
ScreenFrame PracticeScreen(int32_t width) {
  const Puzzle puzzle = GeneratePuzzle({.width = 14, .height = 7, .seed = 3});
  const PracticeModel model =
      MakePracticeModel(puzzle, {.screenWidth = width, .screenHeight = 1080});
  ScreenFrame frame;
  SetFrameSize(frame, width, 1080);
  RenderPicture(model, {frame.rowTable.data(), frame.width, frame.height});
  return frame;
}

std::filesystem::path Scratch(const char* name) {
  return std::filesystem::temp_directory_path() /
         (std::string("karvento-bench-") + name);
}

void BM_WriteScreenPng(benchmark::State& state) {
  const ScreenFrame screen = PracticeScreen(1920);
  const std::filesystem::path path = Scratch("screen.png");
  for (auto _ : state)
    if (!WritePngFile(path, screen)) state.SkipWithError("not written");
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// A stitched tray of five screens: the strip rows of a screen that wide.
void BM_WriteTrayPng(benchmark::State& state) {
  const ScreenFrame wide = PracticeScreen(5 * 1920);
  ScreenFrame tray;
  SetFrameSize(tray, wide.width, 7 * 40);
  CopyFrame(tray, 0, 0, tray.width, tray.height, wide, 0, 640);
  const std::filesystem::path path = Scratch("tray.png");
  for (auto _ : state)
    if (!WritePngFile(path, tray)) state.SkipWithError("not written");
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

void BM_ReadScreenPng(benchmark::State& state) {
  const std::filesystem::path path = Scratch("read.png");
  WritePngFile(path, PracticeScreen(1920));
  ScreenFrame frame;
  std::string error;
  for (auto _ : state)
    if (!ReadPngFile(path, frame, error)) state.SkipWithError(error.c_str());
  std::filesystem::remove(path);
}

void BM_ReadPuzzleOfAStillPicture(benchmark::State& state) {
  const ScreenFrame screen = PracticeScreen(1920);
  for (auto _ : state)
    if (ReadPuzzle({&screen}) != ReadOutcome::Read)
      state.SkipWithError("not read");
}

BENCHMARK(BM_WriteScreenPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTrayPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScreenPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPuzzleOfAStillPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
