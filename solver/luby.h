// Run lengths for restarts.
#pragma once

#include <cassert>
#include <cstdint>

// The n-th term (from 1) of the Luby sequence 1 1 2 1 1 2 4 1 1 2 ...: run
// lengths within a constant factor of the best fixed cutoff for any
// distribution of run times, with no knowledge of it.
constexpr int64_t Luby(int64_t n) {
  assert(n >= 1);
  for (;;) {
    int64_t power = 1;  // 2^k with 2^k - 1 >= n
    while (power - 1 < n) power *= 2;
    if (power - 1 == n) return power / 2;
    n -= power / 2 - 1;
  }
}
