// Seeded random numbers that come out the same with every standard library
// (the std:: distributions and std::shuffle may differ between them).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

using Random = std::mt19937_64;

// A whole number in 0 .. bound - 1; bound must be above 0.
inline uint64_t RandomBelow(Random& random, uint64_t bound) {
  return random() % bound;
}

template <typename T>
void ShuffleInPlace(std::vector<T>& items, Random& random) {
  for (size_t i = items.size(); i > 1; --i) {
    const size_t j = static_cast<size_t>(RandomBelow(random, i));
    std::swap(items[i - 1], items[j]);
  }
}
