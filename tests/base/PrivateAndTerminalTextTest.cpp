// Control characters made visible for a terminal, and the private-folder rule shared by the
// platform layer and the simulated devices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/PrivateFolder.h"
#include "base/TerminalText.h"

namespace korvane::base {
namespace {

namespace fs = std::filesystem;

TEST(TerminalText_Escape, ControlCharactersBecomeHexEscapesAndTheRestStays) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Reload", "Reload"},
      {"", ""},
      {"a\x1b[2Jb", "a\\x1b[2Jb"},                          // ESC: a terminal command
      {std::string("n\0l", 3), "n\\x00l"},                  // NUL
      {"two\nlines\ttab\r", "two\\x0alines\\x09tab\\x0d"},  // one name stays one line
      {"del\x7f", "del\\x7f"},
      {"c1\xc2\x9b" "31m", "c1\\xc2\\x9b31m"},  // U+009B, a one-character ESC [
      {"\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},  // both ends of the C1 block
      {"\xc2\xa0nbsp \xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc2\xa0nbsp \xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
      {"back\\slash \"quote\"", "back\\slash \"quote\""},  // not control characters
      {"end\xc2", "end\xc2"},                                // a cut sequence is not C1
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlCharacters(c.in), c.out) << c.in;
}

class PrivateFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-private-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(PrivateFolderTest, MadeWithMode0700WhateverTheUmask) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    const fs::path folder = root_ / ("made-" + std::to_string(mask));
    const mode_t old = umask(mask);
    std::string error;
    const bool ok = EnsurePrivateFolder(folder, &error);
    umask(old);
    ASSERT_TRUE(ok) << error;
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << "umask " << mask;
    EXPECT_TRUE(EnsurePrivateFolder(folder));  // the second time it is found and accepted
  }
}

TEST_F(PrivateFolderTest, CreateFoldersPrivatelyMakesEveryMissingParent0700) {
  const mode_t old = umask(022);
  const bool ok = CreateFoldersPrivately(root_ / "a" / "b" / "c");
  umask(old);
  ASSERT_TRUE(ok);
  for (const fs::path& folder : {root_ / "a", root_ / "a" / "b", root_ / "a" / "b" / "c"}) {
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

// A folder someone else could have made first, or that others may enter, is refused with the
// reason.
TEST_F(PrivateFolderTest, OpenLinkedOrForeignFoldersAreRefusedWithTheReason) {
  const fs::path open_folder = root_ / "open";
  ASSERT_EQ(mkdir(open_folder.c_str(), 0700), 0);
  ASSERT_EQ(chmod(open_folder.c_str(), 0755), 0);
  const fs::path target = root_ / "target";
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  const fs::path link = root_ / "link";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const fs::path file = root_ / "file";
  std::FILE* made = std::fopen(file.c_str(), "w");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(std::fclose(made), 0);

  struct Case {
    fs::path folder;
    uid_t owner;
    const char* reason;
  } cases[] = {
      {open_folder, geteuid(), "mode 0755"},
      {link, geteuid(), "symbolic link"},
      {file, geteuid(), "not a folder"},
      // The same folder checked for another user: it belongs to someone else.
      {target, geteuid() + 1, "belongs to user"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder(c.folder, &error, c.owner)) << c.folder;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.folder.string()), std::string::npos) << error;
  }
  // Nothing was changed to make it fit.
  struct stat info {};
  ASSERT_EQ(lstat(open_folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
}

// As root the test can plant a folder of another user for real.
TEST_F(PrivateFolderTest, FolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a folder owned by another user; only root makes one";
  const fs::path planted = root_ / "planted";
  ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
  ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_FALSE(EnsurePrivateFolder(planted, &error));
  EXPECT_NE(error.find("belongs to user 65534"), std::string::npos) << error;
}

}  // namespace
}  // namespace korvane::base
