// Piece colours the tray reader can tell apart from the tray background and
// from each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzles/puzzle.h"

// The practice puzzle's background around the board and the tray.
constexpr Rgb kAppBackground{48, 54, 66};

// `count` distinct colours: every one has all channels in 20..210 (so never
// light, black or white), is clearly apart from kAppBackground, and differs
// from every other one by a full palette step in some channel (at least 38
// up to 200 colours or so, finer only for larger counts). The order is
// shuffled by `seed`.
std::vector<Rgb> DistinctColours(size_t count, uint64_t seed);

// `count` piece colours in tray order drawn from a palette of
// `paletteSize` (at least 2) DistinctColours, as a puzzle with many pieces
// repeats its colours: chosen at random but never the colour of the piece
// before. The same arguments give the same colours.
std::vector<Rgb> RepeatingColours(size_t count, int paletteSize);

// The colour each piece is drawn in: its own when it has one, otherwise a
// palette colour that no other piece uses.
std::vector<Rgb> ShownColours(const Puzzle& puzzle);
