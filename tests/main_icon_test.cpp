// The Windows build embeds platform/main_icon.ico as its MAINICON resource; the
// cross compiler cannot run our code to write it, so it is checked in and
// must stay equal to the drawing in main_icon.h.
#include "platform/main_icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(MainIconFileTest, TheCheckedInIcoFileHoldsTheIconAsDrawn) {
  std::ifstream file(KARVENTO_SOURCE_DIR "/platform/main_icon.ico",
                     std::ios::binary);
  ASSERT_TRUE(file) << "platform/main_icon.ico is missing";
  const std::vector<uint8_t> checkedIn{std::istreambuf_iterator<char>(file),
                                       std::istreambuf_iterator<char>()};
  const std::vector<uint8_t> drawn = MainIconIcoFile();
  if (checkedIn != drawn) {
    std::ofstream fresh("main_icon.ico", std::ios::binary);
    fresh.write(reinterpret_cast<const char*>(drawn.data()),
                static_cast<std::streamsize>(drawn.size()));
    FAIL() << "platform/main_icon.ico differs from main_icon.h: copy the fresh "
              "main_icon.ico written beside this test over it";
  }
}

}  // namespace
