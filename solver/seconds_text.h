// Elapsed seconds as the title shows them: 15 significant digits, rounded
// half up, trailing zeros dropped; fixed notation from 0.0001 up to below
// 10^15, scientific (5E-5, 1.25E-5) outside that.
#pragma once

#include <string>

std::string SecondsText(long double seconds, char decimalSeparator);
