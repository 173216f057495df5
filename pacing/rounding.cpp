#include "pacing/rounding.h"

#include <cmath>

int32_t RoundHalfUp(long double x) {
  const long double whole = std::trunc(x);
  const long double fraction = x - whole;
  const auto firstDigit = static_cast<int64_t>(fraction * 10.0L);
  const auto result = static_cast<int32_t>(static_cast<int64_t>(whole));
  return firstDigit <= 4 ? result : result + 1;
}
