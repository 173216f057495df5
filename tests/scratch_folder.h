// A folder of the test's own under the temporary directory, removed again
// when the test ends; ctest runs cases side by side, so each has its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test =
        testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" +
                       test->name() + "-" +
                       std::to_string(std::random_device{}());
    for (char& c : name)
      if (c == '/') c = '-';
    folder_ = std::filesystem::temp_directory_path() / ("karvento-" + name);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
};
