// Screen size and screen copies, read back from windows of the test's own
// whose pixels are known.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/win32/win32_desktop.h"
#include "tests/win32/win32_test_support.h"

namespace {

using win32test::Colour;
using win32test::Frame;
using win32test::kUntouched;
using win32test::TestWindow;

// The runner's display.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// Every screen pixel a different colour, each channel telling something
// else: red and green the low bits of x and y, blue their high bits (mixed
// so that no channel is all zero).
Colour PatternAt(int x, int y) {
  return {static_cast<uint8_t>(x & 0xff), static_cast<uint8_t>(y & 0xff),
          static_cast<uint8_t>(((x >> 8) << 4 | (y >> 8)) ^ 0xa5)};
}

TEST(ScreenSizeTest, IsTheDisplaysSizeInPhysicalPixels) {
  EXPECT_TRUE(win32::DeclareDpiAware());
  const desktop::ScreenSize size = desktop::GetScreenSize();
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
    screen = desktop::GetScreenSize();
    ASSERT_EQ(screen.width, kScreenWidth);
    ASSERT_EQ(screen.height, kScreenHeight);
    ASSERT_TRUE(pattern->WaitUntilOnScreen());
  }
  inline static std::unique_ptr<TestWindow> pattern;
  desktop::ScreenSize screen{};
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

// A rectangle partly off the screen, partly off the target, or both.
struct ClipCase {
  const char* name;
  int32_t dstX, dstY, width, height, srcX, srcY;
  bool srcFromRight = false;   // srcX counts from the screen's right edge
  bool srcFromBottom = false;  // srcY counts from its bottom edge
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class ScreenClipTest : public ScreenTest,
                       public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ScreenClipTest, OffScreenIsBlackAndOffTargetIsDropped) {
  ClipCase c = GetParam();
  if (c.srcFromRight) c.srcX += screen.width;
  if (c.srcFromBottom) c.srcY += screen.height;
  Frame frame(20, 12);
  desktop::CopyScreenRect(frame.Target(), c.dstX, c.dstY, c.width, c.height,
                          c.srcX, c.srcY);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const bool inRect = x >= c.dstX && x < c.dstX + c.width && y >= c.dstY &&
                          y < c.dstY + c.height;
      const int sx = x - c.dstX + c.srcX, sy = y - c.dstY + c.srcY;
      const bool onScreen =
          sx >= 0 && sx < screen.width && sy >= 0 && sy < screen.height;
      const Colour expected = !inRect
                                  ? Colour{kUntouched, kUntouched, kUntouched}
                              : onScreen ? PatternAt(sx, sy)
                                         : Colour{0, 0, 0};
      ASSERT_EQ(frame.At(x, y), expected) << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenClipTest,
    ::testing::Values(
        ClipCase{"inside", 2, 3, 10, 5, 100, 50},
        ClipCase{"odd width and place", 1, 2, 13, 7, 257, 513},
        ClipCase{"off the left edge", 0, 0, 20, 12, -7, 300},
        ClipCase{"off the top edge", 0, 0, 20, 12, 600, -5},
        ClipCase{"off the right edge", 0, 0, 20, 12, -9, 40, true},
        ClipCase{"off the bottom edge", 0, 0, 20, 12, 700, -4, false, true},
        ClipCase{"past right and bottom edges", 0, 0, 20, 12, -8, -5, true,
                 true},
        ClipCase{"before left and top edges", 1, 1, 15, 10, -6, -4},
        ClipCase{"wholly off screen to the right", 0, 0, 20, 12, 50, 10, true},
        ClipCase{"wholly off screen to the left", 2, 2, 10, 8, -10, 10},
        ClipCase{"wholly off screen above", 0, 0, 20, 12, 10, -12},
        ClipCase{"wholly off screen below", 3, 1, 9, 9, 10, 0, false, true},
        ClipCase{"larger than the screen", -2, -1, 2000, 1000, -5, -3},
        ClipCase{"target clips left and top", -4, -3, 12, 8, 200, 100},
        ClipCase{"target clips right and bottom", 14, 8, 30, 30, 10, 20},
        ClipCase{"both clip at once", -5, 6, 40, 40, -3, -7, false, true},
        ClipCase{"wholly off the target", 25, 0, 5, 5, 0, 0},
        ClipCase{"wholly before the target", -5, -5, 5, 5, 0, 0},
        ClipCase{"empty rectangle", 0, 0, 0, 5, 0, 0},
        ClipCase{"negative size", 5, 5, -3, 4, 0, 0}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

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
