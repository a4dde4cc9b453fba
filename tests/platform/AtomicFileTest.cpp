// Atomic replacement keeps files private: a new file is the user's alone whatever the umask,
// and a replaced file keeps the permissions it had.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/Folders.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

TEST(AtomicFile_Write, NewFilesArePrivateAndReplacedFilesKeepTheirMode) {
  struct Case {
    mode_t umask;
    std::optional<mode_t> existing;  // mode of the file replaced, none: a new file
    mode_t expected;
  } cases[] = {
      {022, std::nullopt, 0600},
      {077, std::nullopt, 0600},
      {0, std::nullopt, 0600},
      {022, 0600, 0600},  // a private file stays private
      {077, 0640, 0640},  // a file the user shared with the group stays shared
      {022, 0604, 0604},
  };
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    const auto path = dir.Path() / ("file" + std::to_string(n++));
    if (c.existing) {
      std::ofstream(path) << "old";
      ASSERT_EQ(chmod(path.c_str(), *c.existing), 0);
    }
    const mode_t old = umask(c.umask);
    const bool written = WriteFileAtomically(path, "new content");
    umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(path), c.expected) << "umask " << std::oct << c.umask << " existing "
                                        << (c.existing ? *c.existing : 0);
    std::string content;
    ASSERT_EQ(ReadWholeFile(path, &content), FileReadStatus::kOk);
    EXPECT_EQ(content, "new content");
  }
}

// The data folder holds the macro files: made 0700 with its missing parents.
TEST(AtomicFile_Write, AppDataFolderIsMadePrivate) {
  TempDir root;
  ScopedEnv data("XDG_DATA_HOME", (root.Path() / "share").string());
  const mode_t old = umask(022);
  const auto folder = EnsureAppDataFolder();
  umask(old);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(root.Path() / "share"), 0700u);
}

}  // namespace
}  // namespace korvane::platform
