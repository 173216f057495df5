// The main window as other clients see it: class, title, place, icon,
// always on top, and what its procedure is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/main_icon.h"
#include "platform/x11/x11_desktop.h"
#include "tests/x11/x11_test_support.h"

namespace {

using x11test::MainWindowTest;
using x11test::ProcedureCalls;

std::string FetchedName(Display* display, Window window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display, window, &name) && name != nullptr) {
    text = name;
    XFree(name);
  }
  return text;
}

bool Contains(const std::vector<long>& values, Atom atom) {
  return std::find(values.begin(), values.end(), static_cast<long>(atom)) !=
         values.end();
}

TEST_F(MainWindowTest, ShowsTitleClassAndPlaceOnTheDesktop) {
  ASSERT_NE(window, 0u);
  Display* d = probe.display;
  EXPECT_EQ(FetchedName(d, window), " Karvento solver");
  EXPECT_EQ(probe.Utf8Property(window, "_NET_WM_NAME"), " Karvento solver");

  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(d, window, &hint));
  EXPECT_STREQ(hint.res_name, "KarventoSolver");
  EXPECT_STREQ(hint.res_class, "KarventoSolver");
  XFree(hint.res_name);
  XFree(hint.res_class);

  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(d, window, &attributes));
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(attributes.width, 220);
  EXPECT_EQ(attributes.height, 165);
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(d, window, probe.root, 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);

  // Hints that make a window manager keep the place and size.
  XSizeHints size{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(d, window, &size, &supplied));
  EXPECT_EQ(size.flags & (USPosition | USSize), USPosition | USSize);
  EXPECT_EQ(size.min_width, 220);
  EXPECT_EQ(size.max_height, 165);

  EXPECT_TRUE(Contains(probe.LongProperty(window, "_NET_WM_STATE", XA_ATOM),
                       XInternAtom(d, "_NET_WM_STATE_ABOVE", False)));
  EXPECT_TRUE(Contains(probe.LongProperty(window, "WM_PROTOCOLS", XA_ATOM),
                       XInternAtom(d, "WM_DELETE_WINDOW", False)));
  EXPECT_EQ(probe.Stacking().back(), window);
}

TEST_F(MainWindowTest, BackgroundIsPlainAndNotWhite) {
  XSync(probe.display, False);
  XImage* image = XGetImage(probe.display, probe.root, 100, 200, 220, 165,
                            AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  const unsigned long first = XGetPixel(image, 0, 0);
  bool plain = true;
  for (int y = 0; y < 165; ++y)
    for (int x = 0; x < 220; ++x)
      plain = plain && XGetPixel(image, x, y) == first;
  XDestroyImage(image);
  EXPECT_TRUE(plain);
  EXPECT_NE(first & 0xffffff, 0xffffffu);
}

// Pixels of the window's inside (at (100, 200), 220 x 165) that differ from
// its background, counted where left <= x < right.
int InkedPixels(Display* display, Window root, int left = 0, int right = 220) {
  XSync(display, False);
  XImage* image =
      XGetImage(display, root, 100, 200, 220, 165, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const unsigned long background = XGetPixel(image, 0, 0);  // in the margin
  int inked = 0;
  for (int y = 0; y < 165; ++y)
    for (int x = left; x < right; ++x)
      inked += XGetPixel(image, x, y) != background;
  XDestroyImage(image);
  return inked;
}

TEST_F(MainWindowTest, ReportIsDrawnInsideAndAgainWhenExposed) {
  Display* d = probe.display;
  desktop::SetWindowReport(window,
                           "Solved\nSearch: 0.000408 s\nSteps: 131,996");
  EXPECT_GT(InkedPixels(d, probe.root), 200);
  // Another client wipes it, and the server says so with an Expose.
  XClearArea(d, window, 0, 0, 0, 0, False);
  EXPECT_EQ(InkedPixels(d, probe.root), 0);
  XClearArea(d, window, 0, 0, 0, 0, True);
  XSync(d, False);
  EXPECT_TRUE(
      x11test::PumpUntil([&] { return InkedPixels(d, probe.root) > 200; }));
  // The title is untouched by the report.
  EXPECT_EQ(FetchedName(d, window), " Karvento solver");
  desktop::SetWindowReport(window, "");
  EXPECT_EQ(InkedPixels(d, probe.root), 0);
}

TEST_F(MainWindowTest, LongReportLinesWrapInsideTheWindow) {
  desktop::SetWindowReport(
      window,
      "Hot key taken\nAnother program holds Ctrl+Alt+Numpad 0; close it, then "
      "start the solver again");
  EXPECT_GT(InkedPixels(probe.display, probe.root), 200);
  // Nothing runs into the right margin.
  EXPECT_EQ(InkedPixels(probe.display, probe.root, 212, 220), 0);
}

TEST_F(MainWindowTest, TitleCanBeRewritten) {
  const std::string titles[] = {"solver time=0.00123 4567",
                                " Karvento solver: Ctrl+Alt+Num 0 is taken",
                                "solver time=1,5 42", ""};
  for (const std::string& title : titles) {
    desktop::SetWindowTitle(window, title);
    XSync(probe.display, False);
    EXPECT_EQ(FetchedName(probe.display, window), title);
    EXPECT_EQ(probe.Utf8Property(window, "_NET_WM_NAME"), title);
  }
}

TEST_F(MainWindowTest, IconIsTheMainIcon) {
  const std::vector<long> icon =
      probe.LongProperty(window, "_NET_WM_ICON", XA_CARDINAL);
  ASSERT_EQ(icon.size(), 2u + kMainIconSize * kMainIconSize);
  EXPECT_EQ(icon[0], kMainIconSize);
  EXPECT_EQ(icon[1], kMainIconSize);
  for (int y = 0; y < kMainIconSize; ++y)
    for (int x = 0; x < kMainIconSize; ++x) {
      const IconColour c = kMainIconPalette[MainIconIndexAt(x, y)];
      const uint32_t argb = 0xff000000u | static_cast<uint32_t>(c.red) << 16 |
                            c.green << 8 | c.blue;
      // Xlib hands 32-bit items over as longs, sign extended.
      ASSERT_EQ(static_cast<uint32_t>(icon[2 + y * kMainIconSize + x]), argb)
          << x << "," << y;
    }
}

// Without a window manager the window keeps itself above ordinary windows
// that cover it, but lets other always-on-top windows be.
TEST_F(MainWindowTest, RaisesItselfOverACoveringWindow) {
  const Window cover = probe.MakeWindow(90, 190, 100, 100, {9, 9, 9});
  ASSERT_EQ(probe.Stacking().back(), cover);
  EXPECT_TRUE(
      x11test::PumpUntil([&] { return probe.Stacking().back() == window; }));
}

TEST_F(MainWindowTest, LeavesAnotherAlwaysOnTopWindowAbove) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window other = XCreateWindow(
      probe.display, probe.root, 90, 190, 100, 100, 0, CopyFromParent,
      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  probe.windows.push_back(other);
  Atom above = XInternAtom(probe.display, "_NET_WM_STATE_ABOVE", False);
  XChangeProperty(probe.display, other,
                  XInternAtom(probe.display, "_NET_WM_STATE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(&above),
                  1);
  XMapRaised(probe.display, other);
  XSync(probe.display, False);
  // Give the window every chance to answer, then look.
  x11test::PumpBriefly();
  EXPECT_EQ(probe.Stacking().back(), other);
}

TEST_F(MainWindowTest, CloseBoxDestroysTheWindowAndTellsTheProcedure) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type =
      XInternAtom(probe.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(probe.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(probe.display, window, False, NoEventMask, &event);
  XSync(probe.display, False);

  ASSERT_TRUE(x11test::PumpUntil([] { return !ProcedureCalls().empty(); }));
  const std::vector<Window> stack = probe.Stacking();
  EXPECT_EQ(std::find(stack.begin(), stack.end(), window), stack.end());
  // Told once, although the server reports the destruction as well.
  x11test::PumpBriefly();
  ASSERT_EQ(ProcedureCalls().size(), 1u);
  EXPECT_EQ(ProcedureCalls()[0].window, window);
  EXPECT_EQ(ProcedureCalls()[0].message,
            static_cast<int>(desktop::WindowMessage::Destroyed));
  EXPECT_EQ(ProcedureCalls()[0].id, 0);
  // The title of a window that is gone can still be set, harmlessly.
  desktop::SetWindowTitle(window, "late");
}

TEST(MainIconTest, IcoFileHoldsTheIconPixelByPixel) {
  const std::vector<uint8_t> ico = MainIconIcoFile();
  auto u16 = [&](size_t at) { return ico[at] | ico[at + 1] << 8; };
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16);
  };
  ASSERT_EQ(ico.size(), 22u + 40 + 64 + 128 + 64);
  EXPECT_EQ(u16(2), 1);  // an icon
  EXPECT_EQ(u16(4), 1);  // one image
  EXPECT_EQ(ico[6], 16);
  EXPECT_EQ(ico[7], 16);
  EXPECT_EQ(ico[8], 16);  // colours
  EXPECT_EQ(u16(12), 4);  // bits a pixel
  EXPECT_EQ(u32(14), ico.size() - 22);
  EXPECT_EQ(u32(18), 22u);
  EXPECT_EQ(u32(22), 40u);
  EXPECT_EQ(u32(26), 16u);
  EXPECT_EQ(u32(30), 32u);  // colour rows and mask rows
  const size_t palette = 22 + 40, pixels = palette + 64, mask = pixels + 128;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t packed =
          ico[pixels + static_cast<size_t>(15 - y) * 8 + x / 2];
      const int index = x % 2 == 0 ? packed >> 4 : packed & 15;
      ASSERT_EQ(index, MainIconIndexAt(x, y)) << x << "," << y;
      const IconColour c = kMainIconPalette[index];
      EXPECT_EQ(ico[palette + 4 * static_cast<size_t>(index)], c.blue);
      EXPECT_EQ(ico[palette + 4 * static_cast<size_t>(index) + 2], c.red);
    }
  EXPECT_TRUE(std::all_of(ico.begin() + static_cast<long>(mask), ico.end(),
                          [](uint8_t b) { return b == 0; }));
}

}  // namespace
