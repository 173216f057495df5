// The one rule by which reals become whole pixels or cells.
#pragma once

#include <cstdint>

// Half up for positive values by the first fraction digit (2.5 -> 3,
// 2.49 -> 2); towards zero for negative ones (-2.7 -> -2, -0.6 -> 0).
int32_t RoundHalfUp(long double x);
