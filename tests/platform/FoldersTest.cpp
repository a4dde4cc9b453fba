// Folder rules: XDG variables, defaults, the data folder's creation and the backslash conversion.
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(Folders_ToPlatformPath, ConvertsSystemPaths) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"res\\Skin\\XML\\main_frame.xml", "res/Skin/XML/main_frame.xml"},
      {"res\\\\Skin\\\\\\XML", "res/Skin/XML"},  // doubled and tripled separators collapse
      {"Languages\\", "Languages/"},             // trailing separator kept once
      {"\\\\macros\\a.hex", "/macros/a.hex"},    // leading run stays absolute
      {"mixed/\\path//x", "mixed/path/x"},
      {"plain.hex", "plain.hex"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToPlatformPath(c.in), c.out) << c.in;
}

TEST(Folders_TempFolder, FollowsTmpdirOnlyWhenAbsolute) {
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp/k");
    EXPECT_EQ(TempFolder(), "/var/tmp/k");
  }
  {
    ScopedEnv tmp("TMPDIR", "relative");
    EXPECT_EQ(TempFolder(), "/tmp");
  }
  ScopedEnv tmp("TMPDIR", std::nullopt);
  EXPECT_EQ(TempFolder(), "/tmp");
}

TEST(Folders_AppDataFolder, CreatedWithParentsUnderXdgDataHome) {
  TempDir root;
  ScopedEnv data("XDG_DATA_HOME", (root.Path() / "a" / "b").string());
  const auto folder = EnsureAppDataFolder();
  EXPECT_EQ(folder, root.Path() / "a" / "b" / "Tavrix_MacroBin");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(EnsureAppDataFolder(), folder);  // existing folder is fine
}

TEST(Folders_AppDataFolder, DefaultsBelowHome) {
  TempDir root;
  ScopedEnv home("HOME", root.Path().string());
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(AppDataFolderPath(), root.Path() / ".local/share/Tavrix_MacroBin");
  ScopedEnv relative("XDG_DATA_HOME", "not/absolute");
  EXPECT_EQ(AppDataFolderPath(), root.Path() / ".local/share/Tavrix_MacroBin");
}

TEST(Folders_AppDataFolder, FileInTheWayIsNotAFolder) {
  TempDir root;
  ScopedEnv data("XDG_DATA_HOME", root.Path().string());
  std::ofstream(root.Path() / "Tavrix_MacroBin") << "x";
  EXPECT_TRUE(EnsureAppDataFolder().empty());
}

TEST(Folders_ConfigFolder, FollowsXdgConfigHome) {
  TempDir root;
  ScopedEnv config("XDG_CONFIG_HOME", root.Path().string());
  EXPECT_EQ(ConfigFolder(), root.Path() / "Korvane");
  ScopedEnv home("HOME", "/home/someone");
  ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(ConfigFolder(), "/home/someone/.config/Korvane");
}

TEST(Folders_ExecutableFolder, IsTheTestBinaryFolder) {
  EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "platform_tests"));
}

}  // namespace
}  // namespace korvane::platform
