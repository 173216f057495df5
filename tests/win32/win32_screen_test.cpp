// Screen size and screen copies, read back from windows of the test's own
// whose pixels are known.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/win32/win32_desktop.h"
#include "tests/case_names.h"
#include "tests/win32/win32_test_support.h"

namespace {

using screencheck::ClipCase;
using screencheck::PatternAt;
using win32test::Colour;
using win32test::Frame;
using win32test::kUntouched;
using win32test::TestWindow;

// The runner's display.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

TEST(ScreenSizeTest, IsTheDisplaysSizeInPhysicalPixels) {
  EXPECT_NE(win32::DeclareDpiAware(), win32::DpiAwareness::None);
  const desktop::ScreenRect size = desktop::GetScreenRect();
  EXPECT_EQ(size.width, kScreenWidth);
  EXPECT_EQ(size.height, kScreenHeight);
}

// The whole screen covered by one window that shows the pattern. One
// window for all tests of a suite: wine takes two seconds to close a window
// that covers the screen.
class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pattern = std::make_unique<TestWindow>(0, 0, kScreenWidth, kScreenHeight,
                                           PatternAt);
  }
  static void TearDownTestSuite() { pattern.reset(); }
  void SetUp() override {
    screen = desktop::GetScreenRect();
    ASSERT_EQ(screen.width, kScreenWidth);
    ASSERT_EQ(screen.height, kScreenHeight);
    ASSERT_TRUE(pattern->WaitUntilOnScreen());
  }
  inline static std::unique_ptr<TestWindow> pattern;
  desktop::ScreenRect screen{};
};

TEST_F(ScreenTest, WholeScreenCopyHasExactBlueGreenRedBytes) {
  Frame frame(screen.width, screen.height);
  desktop::CopyScreenRect(frame.Target(), 0, 0, screen.width, screen.height, 0,
                          0);
  int wrong = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (!(frame.At(x, y) == PatternAt(x, y)) && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                      << frame.At(x, y) << ", not " << PatternAt(x, y);
  EXPECT_EQ(wrong, 0);
  // Blue first in memory: a swapped order shows here directly.
  EXPECT_EQ(frame.rows[7][3 * 300 + 0], PatternAt(300, 7).blue);
  EXPECT_EQ(frame.rows[7][3 * 300 + 2], PatternAt(300, 7).red);
}

// Rectangles in flat colours over the pattern, each copied on its own into
// a frame of its own size; each copy shows the screen as it is right then.
TEST_F(ScreenTest, CopySeesAWindowPaintedJustBefore) {
  const Colour colours[] = {{1, 2, 3}, {255, 254, 253}, {12, 200, 99}};
  for (const Colour& c : colours) {
    TestWindow flat(30, 40, 8, 6, [&](int, int) { return c; });
    ASSERT_TRUE(flat.WaitUntilOnScreen());
    Frame frame(8, 6);
    desktop::CopyScreenRect(frame.Target(), 0, 0, 8, 6, 30, 40);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(frame.At(x, y), c) << x << "," << y;
  }
}

// Two rectangles of a window side by side: a copy of the window lines them
// up pixel for pixel, and a copy shifted by one pixel shows the shift.
TEST_F(ScreenTest, CopyOfAWindowOfRectanglesIsPixelExact) {
  const Colour left{200, 16, 32}, right{8, 64, 250};
  TestWindow two(511, 301, 21, 9,
                 [&](int x, int) { return x < 10 ? left : right; });
  ASSERT_TRUE(two.WaitUntilOnScreen());
  Frame frame(23, 11);
  desktop::CopyScreenRect(frame.Target(), 1, 1, 21, 9, 511, 301);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 23; ++x) {
      const bool inside = x >= 1 && x < 22 && y >= 1 && y < 10;
      const Colour expected = !inside
                                  ? Colour{kUntouched, kUntouched, kUntouched}
                              : x <= 10 ? left
                                        : right;
      ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
    }
  Frame shifted(21, 9);
  desktop::CopyScreenRect(shifted.Target(), 0, 0, 21, 9, 512, 301);
  EXPECT_EQ(shifted.At(8, 4), left);
  EXPECT_EQ(shifted.At(9, 4), right);
  EXPECT_EQ(shifted.At(20, 4), PatternAt(532, 305));
}

class ScreenClipTest : public ScreenTest,
                       public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ScreenClipTest, OffScreenIsBlackAndOffTargetIsDropped) {
  screencheck::CheckClippedCopy(GetParam(), screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenClipTest,
                         ::testing::ValuesIn(screencheck::kClipCases),
                         NamedByPrintout{});

// The back end keeps one capture surface between copies: a small copy
// after a whole-screen one, and a whole-screen one after a small one, both
// see the screen as it is now.
TEST_F(ScreenTest, CopiesOfEverySizeInTurnStayExact) {
  Frame small(5, 4);
  desktop::CopyScreenRect(small.Target(), 0, 0, 5, 4, 1019, 764);
  EXPECT_EQ(small.At(4, 3), PatternAt(1023, 767));
  Frame whole(screen.width, screen.height);
  desktop::CopyScreenRect(whole.Target(), 0, 0, screen.width, screen.height, 0,
                          0);
  EXPECT_EQ(whole.At(1023, 767), PatternAt(1023, 767));
  EXPECT_EQ(whole.At(0, 0), PatternAt(0, 0));
  TestWindow flat(1019, 764, 5, 4, [](int, int) { return Colour{9, 8, 7}; });
  ASSERT_TRUE(flat.WaitUntilOnScreen());
  desktop::CopyScreenRect(small.Target(), 0, 0, 5, 4, 1019, 764);
  EXPECT_EQ(small.At(0, 0), (Colour{9, 8, 7}));
  EXPECT_EQ(small.At(4, 3), (Colour{9, 8, 7}));
}

}  // namespace
