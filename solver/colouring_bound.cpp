#include "solver/colouring_bound.h"

#include <algorithm>
#include <climits>

#include "solver/bits.h"

namespace {

// A colouring that repeats every `period` rows and bits: cell (row, bit) is
// coloured when coloured[row % period][bit % period].
struct Colouring {
  int period = 1;
  bool coloured[kMaxColouringPeriod][kMaxColouringPeriod] = {};
};

std::vector<Colouring> ColouringsOfPeriod(int m) {
  std::vector<Colouring> colourings;
  auto add = [&](auto isColoured) {
    Colouring colouring;
    colouring.period = m;
    for (int r = 0; r < m; ++r) {
      for (int b = 0; b < m; ++b) colouring.coloured[r][b] = isColoured(r, b);
    }
    colourings.push_back(colouring);
  };
  for (int x = 0; x < m; ++x) {
    add([&](int r, int) { return r == x; });
    add([&](int, int b) { return b == x; });
    add([&](int r, int b) { return (r + b) % m == x; });
    add([&](int r, int b) { return (r - b + m) % m == x; });
    for (int y = 0; y < m; ++y) {
      add([&](int r, int b) { return r == x && b == y; });
    }
  }
  return colourings;
}

// Bits b of a row with b % m == residue.
uint32_t EveryMthBit(int m, int residue) {
  uint32_t bits = 0;
  for (int b = residue; b < kMaskBits; b += m) bits |= uint32_t{1} << b;
  return bits;
}

// Per class, which anchor residues (row % m, shift % m) it has:
// bit (rowResidue * m + shiftResidue).
std::vector<uint32_t> AnchorResidues(const std::vector<ShapeClass>& classes,
                                     int m) {
  std::vector<uint32_t> residues(classes.size(), 0);
  for (size_t k = 0; k < classes.size(); ++k) {
    const std::vector<uint32_t>& anchors = classes[k].anchors;
    for (size_t r = 0; r < anchors.size(); ++r) {
      for (int s = 0; s < m; ++s) {
        if ((anchors[r] & EveryMthBit(m, s)) != 0) {
          residues[k] |= uint32_t{1} << (static_cast<int>(r) % m * m + s);
        }
      }
    }
  }
  return residues;
}

int64_t ColouredFreeCells(const Colouring& colouring,
                          const std::vector<uint32_t>& taken) {
  const int m = colouring.period;
  int64_t count = 0;
  for (size_t r = 0; r < taken.size(); ++r) {
    uint32_t coloured = 0;
    for (int b = 0; b < m; ++b) {
      if (colouring.coloured[r % m][b]) coloured |= EveryMthBit(m, b);
    }
    count += BitCount(coloured & ~taken[r]);
  }
  return count;
}

// The fewest and most coloured cells a copy of the class covers over the
// residues of its anchors.
void CoverRange(const ShapeClass& klass, uint32_t residues,
                const Colouring& colouring, int64_t& fewest, int64_t& most) {
  const int m = colouring.period;
  fewest = INT_MAX;
  most = 0;
  for (; residues != 0; residues &= residues - 1) {
    const int residue = LowestBit(residues);
    const int row = residue / m, shift = residue % m;
    int64_t covered = 0;
    for (size_t c = 0; c < klass.cellRow.size(); ++c) {
      covered += colouring.coloured[(row + klass.cellRow[c]) % m]
                                   [(shift + klass.cellBit[c]) % m];
    }
    fewest = std::min(fewest, covered);
    most = std::max(most, covered);
  }
}

bool RulesOut(const std::vector<ShapeClass>& classes,
              const std::vector<uint32_t>& residues, const Colouring& colouring,
              const std::vector<uint32_t>& taken, int64_t spare) {
  int64_t fewest = 0, most = 0;
  for (size_t k = 0; k < classes.size(); ++k) {
    int64_t low = 0, high = 0;
    CoverRange(classes[k], residues[k], colouring, low, high);
    const auto copies = static_cast<int64_t>(classes[k].members.size());
    fewest += low * copies;
    most += high * copies;
  }
  const int64_t free = ColouredFreeCells(colouring, taken);
  return fewest > free || most < free - spare;
}

}  // namespace

bool ColouringRulesOut(const std::vector<ShapeClass>& classes,
                       const std::vector<uint32_t>& taken) {
  int64_t spare = 0;
  for (uint32_t row : taken) spare += BitCount(~row);
  for (const ShapeClass& klass : classes) {
    spare -= klass.shape.area * static_cast<int64_t>(klass.members.size());
  }
  for (int m = 2; m <= kMaxColouringPeriod; ++m) {
    const std::vector<uint32_t> residues = AnchorResidues(classes, m);
    for (const Colouring& colouring : ColouringsOfPeriod(m)) {
      if (RulesOut(classes, residues, colouring, taken, spare)) return true;
    }
  }
  return false;
}
