#include "solver/shape_classes.h"

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <utility>

namespace {

NormalShape Normalise(const elem& piece) {
  NormalShape shape;
  int first = -1, last = -1;
  int low = kMaskBits;
  for (size_t a = 0; a < piece.masks.size(); ++a) {
    const uint32_t mask = static_cast<uint32_t>(piece.masks[a]);
    if (mask == 0) continue;
    if (first < 0) first = static_cast<int>(a);
    last = static_cast<int>(a);
    low = std::min(low, LowestBit(mask));
    shape.area += BitCount(mask);
  }
  if (first < 0) return shape;
  shape.topRow = first;
  shape.lowBit = low;
  for (int a = first; a <= last; ++a) {
    shape.rows.push_back(static_cast<uint32_t>(piece.masks[a]) >> low);
  }
  return shape;
}

// The piece's listed placements as anchors of its normal shape.
std::vector<uint32_t> AnchorsOf(const elem& piece, const NormalShape& shape,
                                const std::vector<uint32_t>& taken) {
  std::vector<uint32_t> anchors(taken.size(), 0);
  for (Tplace place : piece.placements) {
    const int row = place.row + shape.topRow;
    const int shift = place.shift + shape.lowBit;
    if (ShapeFitsAt(shape, taken, row, shift)) {
      anchors[row] |= uint32_t{1} << shift;
    }
  }
  return anchors;
}

void ListShapeCells(ShapeClass& klass) {
  for (size_t j = 0; j < klass.shape.rows.size(); ++j) {
    for (uint32_t bits = klass.shape.rows[j]; bits != 0; bits &= bits - 1) {
      klass.cellRow.push_back(static_cast<uint8_t>(j));
      klass.cellBit.push_back(static_cast<uint8_t>(LowestBit(bits)));
    }
  }
}

// A fixed generator, so that every build counts the same passes.
uint64_t NextRandom(uint64_t& state) {
  state += 0x9e3779b97f4a7c15;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

}  // namespace

bool ShapeFitsAt(const NormalShape& shape, const std::vector<uint32_t>& taken,
                 int row, int shift) {
  if (shift >= kMaskBits || row + shape.rows.size() > taken.size()) {
    return false;
  }
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    const uint32_t moved = shape.rows[j] << shift;
    if ((moved >> shift) != shape.rows[j]) return false;  // off the word
    if ((moved & taken[row + j]) != 0) return false;
  }
  return true;
}

bool ShapeIsConnected(const NormalShape& shape) {
  if (shape.rows.empty()) return true;
  std::vector<uint32_t> reached(shape.rows.size(), 0);
  reached[0] = shape.rows[0] & (~shape.rows[0] + 1);  // its lowest cell
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t j = 0; j < shape.rows.size(); ++j) {
      uint32_t next = reached[j] | (reached[j] << 1) | (reached[j] >> 1);
      if (j > 0) next |= reached[j - 1];
      if (j + 1 < shape.rows.size()) next |= reached[j + 1];
      next &= shape.rows[j];
      if (next != reached[j]) {
        reached[j] = next;
        grew = true;
      }
    }
  }
  return reached == shape.rows;
}

std::vector<uint32_t> TakenCells(const Tpole& board) {
  std::vector<uint32_t> taken(board.masks.size());
  const uint32_t outside = ~ColumnsMask(board.cols);
  for (size_t r = 0; r < taken.size(); ++r) {
    taken[r] = static_cast<uint32_t>(board.masks[r]) | outside;
  }
  return taken;
}

std::vector<ShapeClass> GroupPieces(const Tfishki& pieces,
                                    const std::vector<uint32_t>& taken) {
  std::vector<ShapeClass> classes;
  std::map<std::pair<std::vector<uint32_t>, std::vector<uint32_t>>, size_t>
      classOf;
  for (size_t i = 0; i < pieces.size(); ++i) {
    NormalShape shape = Normalise(pieces[i]);
    if (shape.area == 0) continue;
    std::vector<uint32_t> anchors = AnchorsOf(pieces[i], shape, taken);
    const auto [entry, isNew] =
        classOf.try_emplace({shape.rows, anchors}, classes.size());
    if (isNew) {
      classes.push_back({std::move(shape), std::move(anchors), {}, {}, {}});
      ListShapeCells(classes.back());
    }
    classes[entry->second].members.push_back(static_cast<int>(i));
  }
  return classes;
}

void OrderClasses(const std::vector<ShapeClass>& classes, int64_t run,
                  std::vector<int>& order) {
  order.resize(classes.size());
  std::iota(order.begin(), order.end(), 0);
  uint64_t state = static_cast<uint64_t>(run);
  for (size_t i = order.size(); run > 0 && i > 1; --i) {
    std::swap(order[i - 1], order[NextRandom(state) % i]);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return classes[a].shape.area > classes[b].shape.area;
  });
}

int PlacementIndex(const elem& piece, const NormalShape& shape, int row,
                   int shift) {
  for (size_t i = 0; i < piece.placements.size(); ++i) {
    const Tplace place = piece.placements[i];
    if (place.row + shape.topRow == row &&
        place.shift + shape.lowBit == shift) {
      return static_cast<int>(i);
    }
  }
  return 0;  // not reached: every anchor came from the piece's list
}
