#include "pacing/rounding.h"

#include <gtest/gtest.h>

namespace {

struct RoundingCase {
  long double value;
  int32_t expected;
};

class RoundHalfUpTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundHalfUpTest, RoundsByFirstFractionDigitAndTowardsZeroBelowZero) {
  EXPECT_EQ(RoundHalfUp(GetParam().value), GetParam().expected)
      << static_cast<double>(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfUpTest,
    testing::Values(RoundingCase{0.5L, 1}, RoundingCase{0.4999L, 0},
                    RoundingCase{2.5L, 3}, RoundingCase{2.49L, 2},
                    RoundingCase{7.0L, 7}, RoundingCase{3.0L, 3},
                    RoundingCase{107.5L, 108}, RoundingCase{529.6L, 530},
                    RoundingCase{778.5L, 779}, RoundingCase{0.0L, 0},
                    RoundingCase{-0.5L, 0}, RoundingCase{-0.6L, 0},
                    RoundingCase{-1.9L, -1}, RoundingCase{-2.5L, -2},
                    RoundingCase{-2.7L, -2}, RoundingCase{-1.0L, -1}));

}  // namespace
