// The per-user state folder of the Win32 back end: the user's local
// application data, with the program's own folder name.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop.h"

namespace {

TEST(Win32FoldersTest, TheStateFolderLiesInTheUsersLocalApplicationData) {
  const std::filesystem::path folder = desktop::UserStateFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute()) << folder.string();
  EXPECT_EQ(folder.filename(), std::filesystem::path(L"Karvento solver"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.parent_path()))
      << folder.string();
}

}  // namespace
