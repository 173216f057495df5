// Settings of the process and of the user: DPI awareness and the locale's
// decimal separator.
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/windows_api.h"

namespace {

// Each monitor in its own physical pixels: per-monitor awareness, of the
// second version where the system has it (Windows 10 from version 1703;
// wine has the first).
TEST(DpiTest, ProcessDeclaresItselfAwareOfEachMonitor) {
  const win32::DpiAwareness declared = win32::DeclareDpiAware();
  EXPECT_GE(declared, win32::DpiAwareness::PerMonitor);
  EXPECT_TRUE(IsProcessDPIAware());
  // Declaring it again changes nothing.
  EXPECT_EQ(win32::DeclareDpiAware(), declared);
}

TEST(LocaleTest, DecimalSeparatorOfTheUsersLocale) {
  char expected[8] = "";
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, expected,
                           sizeof expected),
            0);
  EXPECT_EQ(desktop::LocaleDecimalSeparator(), expected[0]);
  // The runner's prefix is English.
  EXPECT_EQ(desktop::LocaleDecimalSeparator(), '.');
}

// The user's own choice of separator, as the regional settings store it,
// for a while.
struct UserDecimalSeparator {
  explicit UserDecimalSeparator(const char* separator) {
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, sizeof saved);
    set = SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
  }
  ~UserDecimalSeparator() {
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
  }
  char saved[8] = "";
  BOOL set = FALSE;
};

TEST(LocaleTest, FollowsTheUsersOwnSeparator) {
  const struct {
    const char* setting;
    char expected;
  } cases[] = {{",", ','}, {",.", ','}, {"", '.'}};
  for (const auto& c : cases) {
    UserDecimalSeparator user(c.setting);
    ASSERT_TRUE(user.set) << "'" << c.setting << "'";
    EXPECT_EQ(desktop::LocaleDecimalSeparator(), c.expected)
        << "'" << c.setting << "'";
  }
  EXPECT_EQ(desktop::LocaleDecimalSeparator(), '.');
}

}  // namespace
