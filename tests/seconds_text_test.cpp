#include "solver/seconds_text.h"

#include <gtest/gtest.h>

namespace {

struct SecondsCase {
  long double seconds;
  char separator;
  const char* expected;
};

class SecondsTextTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsTextTest, WritesFifteenSignificantDigits) {
  const SecondsCase& c = GetParam();
  EXPECT_EQ(SecondsText(c.seconds, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Notations, SecondsTextTest,
    testing::Values(
        SecondsCase{1.5L, '.', "1.5"}, SecondsCase{12.0L, '.', "12"},
        SecondsCase{0.25L, '.', "0.25"},
        SecondsCase{0.000123L, '.', "0.000123"},
        SecondsCase{0.0001L, '.', "0.0001"},  // the smallest fixed value
        SecondsCase{0.00005L, '.', "5E-5"},
        SecondsCase{0.0000125L, '.', "1.25E-5"},
        SecondsCase{0.0123L, ',', "0,0123"}, SecondsCase{0.0L, '.', "0"},
        SecondsCase{-1.5L, '.', "-1.5"}, SecondsCase{100.0L, '.', "100"},
        SecondsCase{1e15L, '.', "1E15"},
        SecondsCase{123456789012345.0L, '.', "123456789012345"},
        // 16 digits: the 16th rounds the 15th half up, carrying through nines.
        SecondsCase{0.1234567890123456L, '.', "0.123456789012346"},
        SecondsCase{9.9999999999999999L, '.', "10"},
        SecondsCase{1.0L / 3.0L, '.', "0.333333333333333"},
        SecondsCase{2.0L / 3.0L, '.', "0.666666666666667"}));

}  // namespace
