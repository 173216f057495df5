#include "puzzles/palette.h"

#include <algorithm>
#include <cstdlib>

#include "puzzles/random.h"

namespace {

constexpr int kLowest = 20;
constexpr int kHighest = 210;
constexpr int kMinLevels = 6;
// Colours this close to the background would make placed pieces look like
// holes.
constexpr int kBackgroundDistance = 24;

int Distance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                   std::abs(a.blue - b.blue)});
}

// Every colour of a levels x levels x levels grid, minus those near the
// background.
std::vector<Rgb> Grid(int levels) {
  std::vector<uint8_t> values;
  for (int i = 0; i < levels; ++i) {
    values.push_back(static_cast<uint8_t>(kLowest + (kHighest - kLowest) * i /
                                                        (levels - 1)));
  }
  std::vector<Rgb> grid;
  for (uint8_t red : values) {
    for (uint8_t green : values) {
      for (uint8_t blue : values) {
        const Rgb colour{red, green, blue};
        if (Distance(colour, kAppBackground) >= kBackgroundDistance) {
          grid.push_back(colour);
        }
      }
    }
  }
  return grid;
}

}  // namespace

std::vector<Rgb> DistinctColours(size_t count, uint64_t seed) {
  int levels = kMinLevels;
  std::vector<Rgb> grid = Grid(levels);
  while (grid.size() < count && levels < kHighest - kLowest + 1) {
    grid = Grid(++levels);
  }
  Random random(seed);
  ShuffleInPlace(grid, random);
  grid.resize(std::min(count, grid.size()));
  return grid;
}

std::vector<Rgb> RepeatingColours(size_t count, int paletteSize) {
  const size_t size = static_cast<size_t>(std::max(paletteSize, 2));
  const std::vector<Rgb> palette = DistinctColours(size, 11);
  Random random(static_cast<uint64_t>(size));
  std::vector<Rgb> colours;
  size_t previous = size;  // none yet
  for (size_t i = 0; i < count; ++i) {
    // Any of the others: a step of 1 to size - 1 from the previous one.
    size_t next = RandomBelow(random, size);
    if (previous < size)
      next = (previous + 1 + RandomBelow(random, size - 1)) % size;
    colours.push_back(palette[next]);
    previous = next;
  }
  return colours;
}

std::vector<Rgb> ShownColours(const Puzzle& puzzle) {
  std::vector<Rgb> taken;
  size_t missing = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) {
    if (piece.hasColour) {
      taken.push_back(piece.colour);
    } else {
      ++missing;
    }
  }
  // Ask for enough spares that the taken ones cannot exhaust the palette.
  std::vector<Rgb> spare = DistinctColours(missing + taken.size(), 7);
  spare.erase(std::remove_if(spare.begin(), spare.end(),
                             [&taken](const Rgb& colour) {
                               return std::find(taken.begin(), taken.end(),
                                                colour) != taken.end();
                             }),
              spare.end());
  std::vector<Rgb> shown;
  size_t next = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) {
    shown.push_back(piece.hasColour ? piece.colour : spare[next++]);
  }
  return shown;
}
