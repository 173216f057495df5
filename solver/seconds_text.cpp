#include "solver/seconds_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSignificantDigits = 15;

// The value as 0.d1d2...dn x 10^exponent, d1 not zero, rounded half up to
// 15 digits, trailing zeros dropped.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits RoundToSignificantDigits(long double magnitude) {
  // Far more digits than needed, so the half-up decision sees the value
  // itself rather than a rounding of it.
  char text[96];
  std::snprintf(text, sizeof text, "%.40Le", magnitude);
  DecimalDigits result;
  const char* exponentMark = std::strchr(text, 'e');
  std::string all;
  for (const char* p = text; p < exponentMark; ++p)
    if (*p != '.') all += *p;
  result.exponent = std::atoi(exponentMark + 1) + 1;

  result.digits = all.substr(0, kSignificantDigits);
  if (all[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && result.digits[static_cast<size_t>(i)] == '9')
      result.digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      result.digits.insert(result.digits.begin(), '1');
      result.digits.pop_back();
      ++result.exponent;
    } else {
      ++result.digits[static_cast<size_t>(i)];
    }
  }
  while (result.digits.size() > 1 && result.digits.back() == '0')
    result.digits.pop_back();
  return result;
}

std::string FixedNotation(const DecimalDigits& value, char separator) {
  const auto& digits = value.digits;
  const int e = value.exponent;
  if (e > 0) {
    std::string text = digits.substr(0, static_cast<size_t>(e));
    if (static_cast<int>(digits.size()) < e)
      text.append(static_cast<size_t>(e) - digits.size(), '0');
    else if (static_cast<int>(digits.size()) > e)
      text += separator + digits.substr(static_cast<size_t>(e));
    return text;
  }
  return std::string("0") + separator +
         std::string(static_cast<size_t>(-e), '0') + digits;
}

std::string ScientificNotation(const DecimalDigits& value, char separator) {
  std::string text(1, value.digits[0]);
  if (value.digits.size() > 1) text += separator + value.digits.substr(1);
  const int power = value.exponent - 1;
  text += 'E';
  if (power < 0) text += '-';
  text += std::to_string(std::abs(power));
  return text;
}

}  // namespace

std::string SecondsText(long double seconds, char decimalSeparator) {
  if (seconds == 0.0L || std::isnan(seconds)) return "0";
  const std::string sign = seconds < 0 ? "-" : "";
  if (std::isinf(seconds)) return sign + "inf";
  const DecimalDigits value = RoundToSignificantDigits(std::fabs(seconds));
  const bool fixed = value.exponent <= 15 && value.exponent >= -3;
  return sign + (fixed ? FixedNotation(value, decimalSeparator)
                       : ScientificNotation(value, decimalSeparator));
}
