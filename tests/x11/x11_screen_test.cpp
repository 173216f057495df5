// Screen size and screen copies against a real X server.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_pixels.h"
#include "tests/case_names.h"
#include "tests/x11/x11_test_support.h"

namespace {

using screencheck::ClipCase;
using screencheck::Colour;
using screencheck::Frame;
using screencheck::kUntouched;
using screencheck::PatternAt;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x11::OpenDisplay());
    ASSERT_NE(probe.display, nullptr);
    screen = desktop::GetScreenRect();
    pattern = probe.MakeWindow(0, 0, screen.width, screen.height, {0, 0, 0});
    probe.Paint(pattern, screen.width, screen.height, PatternAt);
  }
  x11test::Probe probe;
  desktop::ScreenRect screen{};
  Window pattern = None;
};

TEST(ScreenSizeTest, IsTheDefaultScreensSize) {
  ASSERT_TRUE(x11::OpenDisplay());
  x11test::Probe probe;
  ASSERT_NE(probe.display, nullptr);
  const desktop::ScreenRect size = desktop::GetScreenRect();
  EXPECT_EQ(size.width, DisplayWidth(probe.display, 0));
  EXPECT_EQ(size.height, DisplayHeight(probe.display, 0));
  EXPECT_GT(size.width, 0);
}

TEST_F(ScreenTest, WholeScreenCopyHasExactBlueGreenRedBytes) {
  Frame frame(screen.width, screen.height);
  desktop::CopyScreenRect(frame.Target(), 0, 0, screen.width, screen.height, 0,
                          0);
  int wrong = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (!(frame.At(x, y) == PatternAt(x, y)) && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
  EXPECT_EQ(wrong, 0);
  // Blue first in memory: a swapped order shows here directly.
  EXPECT_EQ(frame.rows[7][3 * 300 + 0], PatternAt(300, 7).blue);
  EXPECT_EQ(frame.rows[7][3 * 300 + 2], PatternAt(300, 7).red);
}

TEST_F(ScreenTest, CopySeesAWindowPaintedJustBefore) {
  const Colour colours[] = {{1, 2, 3}, {255, 254, 253}, {12, 200, 99}};
  for (const Colour& c : colours) {
    probe.MakeWindow(30, 40, 8, 6, c);
    Frame frame(8, 6);
    desktop::CopyScreenRect(frame.Target(), 0, 0, 8, 6, 30, 40);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(frame.At(x, y), c) << x << "," << y;
  }
}

class ScreenClipTest : public ScreenTest,
                       public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ScreenClipTest, OffScreenIsBlackAndOffTargetIsDropped) {
  screencheck::CheckClippedCopy(GetParam(), screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenClipTest,
                         ::testing::ValuesIn(screencheck::kClipCases),
                         NamedByPrintout{});

TEST(PixelConversionTest, ChannelsOfNarrowAndWideMasksSpanTheFullRange) {
  struct Case {
    unsigned long pixel, mask;
    uint8_t expected;
  };
  const Case cases[] = {
      {0xf800, 0xf800, 255},         {0x0000, 0xf800, 0},
      {0x8000, 0xf800, 132},         {0x0400, 0x07e0, 130},
      {0x07e0, 0x07e0, 255},         {0x0010, 0x001f, 132},
      {0x123456, 0xff0000, 0x12},    {0x123456, 0x00ff00, 0x34},
      {0x123456, 0x0000ff, 0x56},    {0x3ff00000, 0x3ff00000, 255},
      {0x20000000, 0x3ff00000, 128}, {0xabc, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(x11::ChannelOf(c.pixel, c.mask), c.expected)
        << std::hex << c.pixel << " mask " << c.mask;
}

TEST(PixelConversionTest, PixelOfThenChannelOfGivesTheColourBack) {
  const x11::ChannelMasks eight{0xff0000, 0x00ff00, 0x0000ff};
  const x11::ChannelMasks rgb565{0xf800, 0x07e0, 0x001f};
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<uint8_t>(v);
    const unsigned long pixel = x11::PixelOf(c, 255 - c, c ^ 0x5a, eight);
    EXPECT_EQ(x11::ChannelOf(pixel, eight.red), c);
    EXPECT_EQ(x11::ChannelOf(pixel, eight.green), 255 - c);
    EXPECT_EQ(x11::ChannelOf(pixel, eight.blue), c ^ 0x5a);
  }
  // Five bits keep the top of the range exact and the rest within a step.
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<uint8_t>(v);
    const unsigned long pixel = x11::PixelOf(c, c, c, rgb565);
    EXPECT_NEAR(x11::ChannelOf(pixel, rgb565.red), c, 4);
    EXPECT_NEAR(x11::ChannelOf(pixel, rgb565.green), c, 2);
  }
  EXPECT_EQ(x11::PixelOf(255, 255, 255, rgb565), 0xffffu);
}

// A 16-bit image takes the general path, pixel by pixel through the masks.
TEST(PixelConversionTest, SixteenBitImageIsConvertedThroughItsMasks) {
  std::vector<char> data(4 * 2 * 2);
  XImage image{};
  image.width = 4;
  image.height = 2;
  image.format = ZPixmap;
  image.data = data.data();
  image.byte_order = LSBFirst;
  image.bitmap_unit = 16;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 16;
  image.depth = 16;
  image.bytes_per_line = 8;
  image.bits_per_pixel = 16;
  image.red_mask = 0xf800;
  image.green_mask = 0x07e0;
  image.blue_mask = 0x001f;
  ASSERT_NE(XInitImage(&image), 0);
  const unsigned long pixels[2][4] = {{0xf800, 0x07e0, 0x001f, 0xffff},
                                      {0x0000, 0x8410, 0xf81f, 0x0400}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) XPutPixel(&image, x, y, pixels[y][x]);

  Frame frame(6, 3);
  x11::CopyImageToTarget(image, frame.Target(), 1, 1);
  const Colour expected[2][4] = {
      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
      {{0, 0, 0}, {132, 130, 132}, {255, 0, 255}, {0, 130, 0}}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(frame.At(x + 1, y + 1), expected[y][x]) << x << "," << y;
  EXPECT_EQ(frame.At(0, 0), (Colour{kUntouched, kUntouched, kUntouched}));
  EXPECT_EQ(frame.At(5, 2), (Colour{kUntouched, kUntouched, kUntouched}));
}

// Client-side image of the given pixel size and channel masks.
struct TestImage {
  TestImage(int width, int height, int bitsPerPixel, x11::ChannelMasks masks)
      : data(static_cast<size_t>(width * height * bitsPerPixel / 8)) {
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = data.data();
    image.byte_order = LSBFirst;
    image.bitmap_unit = bitsPerPixel;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = bitsPerPixel;
    image.depth = bitsPerPixel == 32 ? 24 : bitsPerPixel;
    image.bytes_per_line = width * bitsPerPixel / 8;
    image.bits_per_pixel = bitsPerPixel;
    image.red_mask = masks.red;
    image.green_mask = masks.green;
    image.blue_mask = masks.blue;
    XInitImage(&image);
  }
  std::vector<char> data;
  XImage image{};
};

TEST(PixelConversionTest, TargetToImageAndBackKeepsEveryColour) {
  // 8-bit channels keep every value; 5- and 6-bit ones keep these.
  const Colour colours[] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},
                            {0, 255, 0}, {0, 0, 255},     {12, 200, 99}};
  struct Layout {
    int bitsPerPixel;
    x11::ChannelMasks masks;
    bool exactForAll;
  };
  const Layout layouts[] = {{32, {0xff0000, 0x00ff00, 0x0000ff}, true},
                            {32, {0x0000ff, 0x00ff00, 0xff0000}, true},
                            {16, {0xf800, 0x07e0, 0x001f}, false}};
  for (const Layout& layout : layouts) {
    Frame source(8, 3), back(8, 3);
    for (int i = 0; i < 6; ++i) {
      uint8_t* p = source.rows[1] + 3 * (i + 1);
      p[0] = colours[i].blue;
      p[1] = colours[i].green;
      p[2] = colours[i].red;
    }
    TestImage image(6, 2, layout.bitsPerPixel, layout.masks);
    x11::CopyTargetToImage(source.Target(), 1, 1, 6, 1, image.image, 0, 1);
    x11::CopyImageToTarget(image.image, back.Target(), 1, 1);
    for (int i = 0; i < 6; ++i) {
      if (!layout.exactForAll && i == 5) continue;
      EXPECT_EQ(back.At(i + 1, 2), colours[i])
          << layout.bitsPerPixel << " bits, colour " << i;
    }
  }
}

}  // namespace
