#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "platform/gnome/frame_store.h"
#include "platform/gnome/pixel_rows.h"
#include "platform/gnome/sharing_outcome.h"

namespace gnome {
namespace {

using std::chrono::milliseconds;

// A picture of one grey level, `width` x `height` 24-bit pixels.
std::vector<uint8_t> Flat(int32_t width, int32_t height, uint8_t level) {
  return std::vector<uint8_t>(3 * size_t(width) * size_t(height), level);
}

// A 24-bit target of its own, every byte 7 to start with.
struct Target {
  int32_t width, height;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
  Target(int32_t w, int32_t h) : width(w), height(h), bytes(3 * w * h, 7) {
    for (int32_t y = 0; y < h; ++y) rows.push_back(bytes.data() + 3 * w * y);
  }
  desktop::PixelTarget View() { return {rows.data(), width, height}; }
  uint8_t At(int32_t x, int32_t y) const { return bytes[3 * (width * y + x)]; }
};

// Two monitors side by side, the second a little lower and smaller.
const std::vector<StreamPlace> kTwoMonitors = {{0, 0, 8, 6}, {8, 2, 4, 4}};

TEST(GnomeFrameStore, TheDesktopSpansEveryMonitor) {
  const desktop::ScreenRect extent = DesktopExtent(kTwoMonitors);
  EXPECT_EQ(extent.x, 0);
  EXPECT_EQ(extent.y, 0);
  EXPECT_EQ(extent.width, 12);
  EXPECT_EQ(extent.height, 6);
  const desktop::ScreenRect left = DesktopExtent({{-4, -2, 4, 4}, {0, 0, 8, 6}});
  EXPECT_EQ(left.x, -4);
  EXPECT_EQ(left.y, -2);
  EXPECT_EQ(left.width, 12);
  EXPECT_EQ(left.height, 8);
  EXPECT_EQ(DesktopExtent({}).width, 0);
}

TEST(GnomeFrameStore, CopiesEachMonitorWhereItLiesAndBlackElsewhere) {
  FrameStore store(kTwoMonitors);
  Target target(12, 6);
  EXPECT_FALSE(store.Copy(target.View(), 0, 0, 12, 6, 0, 0))
      << "no picture yet";
  store.Deliver(0, 8, 6, Flat(8, 6, 100), 10);
  EXPECT_FALSE(store.Copy(target.View(), 0, 0, 12, 6, 0, 0))
      << "the second monitor has shown nothing";
  store.Deliver(1, 4, 4, Flat(4, 4, 200), 11);
  ASSERT_TRUE(store.WaitForEveryPicture(milliseconds(0)));
  ASSERT_TRUE(store.Copy(target.View(), 0, 0, 12, 6, 0, 0));
  EXPECT_EQ(target.At(0, 0), 100);
  EXPECT_EQ(target.At(7, 5), 100);
  EXPECT_EQ(target.At(8, 2), 200);
  EXPECT_EQ(target.At(11, 5), 200);
  EXPECT_EQ(target.At(9, 1), 0) << "above the smaller monitor: no screen";

  // A rectangle reaching off the desktop: black there, the target's other
  // pixels untouched.
  Target part(6, 6);
  ASSERT_TRUE(store.Copy(part.View(), 1, 1, 4, 4, 10, 4));
  EXPECT_EQ(part.At(1, 1), 200);
  EXPECT_EQ(part.At(2, 2), 200) << "desktop (11, 5)";
  EXPECT_EQ(part.At(3, 1), 0) << "desktop (12, 4), right of every monitor";
  EXPECT_EQ(part.At(0, 0), 7);
  EXPECT_EQ(part.At(5, 5), 7);
}

TEST(GnomeFrameStore, APictureSmallerThanItsMonitorLeavesTheRestBlack) {
  FrameStore store({{0, 0, 4, 4}});
  store.Deliver(0, 2, 2, Flat(2, 2, 50), 1);
  Target target(4, 4);
  ASSERT_TRUE(store.Copy(target.View(), 0, 0, 4, 4, 0, 0));
  EXPECT_EQ(target.At(1, 1), 50);
  EXPECT_EQ(target.At(3, 3), 0);
}

TEST(GnomeFrameStore, AStreamThatEndsMakesTheScreenUnreadable) {
  FrameStore store(kTwoMonitors);
  store.Deliver(0, 8, 6, Flat(8, 6, 1), 1);
  store.Deliver(1, 4, 4, Flat(4, 4, 1), 1);
  store.End(1);
  Target target(12, 6);
  EXPECT_TRUE(store.Ended());
  EXPECT_FALSE(store.Copy(target.View(), 0, 0, 12, 6, 0, 0));
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(5000)), FrameWait::Ended)
      << "an ended stream ends the wait at once";
  EXPECT_FALSE(store.WaitForEveryPicture(milliseconds(5000)));
}

TEST(GnomeFrameStore, APictureFromBeforeTheLastInputIsWaitedPast) {
  FrameStore store({{0, 0, 4, 4}});
  store.Deliver(0, 4, 4, Flat(4, 4, 10), 100);
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(0)), FrameWait::Fresh)
      << "no input sent yet";
  store.NoteInput(200);
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(0)),
            FrameWait::NoneNewer);
  // The picture that shows the input comes while the run waits for it.
  std::thread stream(
      [&store] { store.Deliver(0, 4, 4, Flat(4, 4, 20), 300); });
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(10000)),
            FrameWait::Fresh);
  stream.join();
  Target target(4, 4);
  ASSERT_TRUE(store.Copy(target.View(), 0, 0, 4, 4, 0, 0));
  EXPECT_EQ(target.At(2, 2), 20);
  store.NoteInput(250);  // an older time never moves the mark back
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(0)), FrameWait::Fresh);

  // A buffer that only moves the pointer says the picture is still
  // current: the wait ends, and the picture stays.
  store.NoteInput(400);
  store.NoteCompositorCaughtUp(350);
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(0)),
            FrameWait::NoneNewer);
  store.NoteCompositorCaughtUp(450);
  EXPECT_EQ(store.WaitForFrameAfterInput(milliseconds(0)), FrameWait::Fresh);
  ASSERT_TRUE(store.Copy(target.View(), 0, 0, 4, 4, 0, 0));
  EXPECT_EQ(target.At(2, 2), 20);
}

TEST(GnomeFrameStore, ThePointerCountsOnlyWhenShownAfterTheGivenTime) {
  FrameStore store(kTwoMonitors);
  EXPECT_FALSE(store.CursorShownAfter(0).has_value());
  store.NoteCursor(1, 3, 1, 500);  // in the second monitor's own pixels
  ASSERT_TRUE(store.CursorShownAfter(499).has_value());
  EXPECT_EQ(store.CursorShownAfter(499)->x, 11);
  EXPECT_EQ(store.CursorShownAfter(499)->y, 3);
  EXPECT_FALSE(store.CursorShownAfter(500).has_value());
}

TEST(GnomePixelRows, EveryChannelOrderBecomesBlueGreenRed) {
  // One pixel whose bytes are 1, 2, 3, 4 in memory.
  const std::array<uint8_t, 4> pixel = {1, 2, 3, 4};
  struct Case {
    const char* format;
    ChannelOffsets offsets;
    std::array<uint8_t, 3> bgr;
  };
  const Case cases[] = {
      {"BGRx", {0, 1, 2}, {1, 2, 3}},
      {"RGBx", {2, 1, 0}, {3, 2, 1}},
      {"xRGB", {3, 2, 1}, {4, 3, 2}},
      {"xBGR", {1, 2, 3}, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> rows =
        ToBgrRows({pixel.data(), 4, 1, 1, 4}, c.offsets);
    ASSERT_EQ(rows.size(), 3u) << c.format;
    EXPECT_EQ(rows[0], c.bgr[0]) << c.format;
    EXPECT_EQ(rows[1], c.bgr[1]) << c.format;
    EXPECT_EQ(rows[2], c.bgr[2]) << c.format;
  }
}

TEST(GnomePixelRows, RowsFollowTheStrideAndBadBuffersGiveNothing) {
  // Two rows of two pixels, each row padded to 12 bytes.
  const std::vector<uint8_t> data = {10, 11, 12, 0, 20, 21, 22, 0, 99, 99, 99, 99,
                                     30, 31, 32, 0, 40, 41, 42, 0};
  const std::vector<uint8_t> rows =
      ToBgrRows({data.data(), uint32_t(data.size()), 2, 2, 12}, {0, 1, 2});
  EXPECT_EQ(rows, (std::vector<uint8_t>{10, 11, 12, 20, 21, 22, 30, 31, 32, 40,
                                        41, 42}));
  const ChannelOffsets bgr{0, 1, 2};
  EXPECT_TRUE(ToBgrRows({data.data(), 19, 2, 2, 12}, bgr).empty())
      << "a buffer one byte short";
  EXPECT_TRUE(ToBgrRows({data.data(), 20, 2, 2, 7}, bgr).empty())
      << "a stride shorter than a row";
  EXPECT_TRUE(ToBgrRows({nullptr, 20, 2, 2, 12}, bgr).empty());
  EXPECT_TRUE(ToBgrRows({data.data(), 20, 0, 2, 12}, bgr).empty());
}

TEST(GnomeSharing, TheDialogsAnswersBecomeOutcomes) {
  EXPECT_EQ(SharingForResponse(0), Sharing::Granted);
  EXPECT_EQ(SharingForResponse(1), Sharing::Refused);
  EXPECT_EQ(SharingForResponse(2), Sharing::PortalFailed);
  EXPECT_EQ(SharingForResponse(77), Sharing::PortalFailed);
  EXPECT_EQ(SharingForDevices(2), Sharing::Granted);
  EXPECT_EQ(SharingForDevices(3), Sharing::Granted);
  EXPECT_EQ(SharingForDevices(1), Sharing::PointerRefused)
      << "a keyboard alone moves no piece";
  EXPECT_EQ(SharingForDevices(0), Sharing::PointerRefused);
}

TEST(GnomeSharing, EveryRefusalHasATitleAndAReportOfItsOwn) {
  EXPECT_TRUE(SharingTitle(Sharing::Granted).empty());
  std::set<std::string> titles;
  for (Sharing sharing :
       {Sharing::Refused, Sharing::PointerRefused, Sharing::PortalMissing,
        Sharing::PortalFailed, Sharing::NoPipeWire, Sharing::Ended,
        Sharing::NotAnswered}) {
    const std::string title = SharingTitle(sharing);
    EXPECT_EQ(title.rfind("solver: ", 0), 0u) << title;
    EXPECT_TRUE(titles.insert(title).second) << title << " twice";
    const std::string report = SharingReport(sharing);
    EXPECT_NE(report.find('\n'), std::string::npos)
        << "a headline and what to do: " << report;
  }
  EXPECT_EQ(SharingTitle(Sharing::Refused), "solver: screen sharing refused");
}

}  // namespace
}  // namespace gnome
