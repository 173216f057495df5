// Readable parameterised tests: each case type has a PrintTo beside it
// (found by argument-dependent lookup) that prints its name or its fields,
// and the test's name is spelt from that printout, so ctest lists what each
// case is and names stay the same from run to run.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Letters and digits stay; a minus sign before a digit becomes "minus";
// every other run of characters becomes one '_'.
inline std::string TestNameOf(const std::string& printout) {
  std::string name;
  for (size_t i = 0; i < printout.size(); ++i) {
    const auto c = static_cast<unsigned char>(printout[i]);
    const bool digitNext =
        i + 1 < printout.size() &&
        std::isdigit(static_cast<unsigned char>(printout[i + 1]));
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else if (c == '-' && digitNext && (name.empty() || name.back() == '_')) {
      name += "minus";
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The name generator of suites whose case type has a PrintTo.
struct NamedByPrintout {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return TestNameOf(testing::PrintToString(info.param));
  }
};
