// Bounded reads of files named by outside input: regular files only, never past the limit,
// and opening a FIFO does not wait for a writer.
#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/PlainFileName.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::TempDir;

// A 10-byte file is read whole at limit 10. At limit 9 with kRefuse the result is kTooLarge, and
// with kCut at limit 4 the result is its first 4 bytes.
TEST(RegularFile_Read, RegularFilesUpToTheLimitAndNothingElse) {
  TempDir dir;
  std::ofstream(dir.Path() / "ten.bin") << "0123456789";
  // The FIFO never gets a writer, so an open that waited for one would hang this test.
  ASSERT_EQ(mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);

  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    OverLimit over;
    RegularFileStatus status;
    std::string content;
  };
  // A path through a regular file ("ten.bin/x") counts as missing. A folder, a FIFO and a device
  // are each kNotRegular.
  const Case cases[] = {
      {dir.Path() / "ten.bin", 10, OverLimit::kRefuse, RegularFileStatus::kOk, "0123456789"},
      {dir.Path() / "ten.bin", 9, OverLimit::kRefuse, RegularFileStatus::kTooLarge, ""},
      {dir.Path() / "ten.bin", 4, OverLimit::kCut, RegularFileStatus::kOk, "0123"},
      {dir.Path() / "none.bin", 10, OverLimit::kRefuse, RegularFileStatus::kMissing, ""},
      {dir.Path() / "ten.bin" / "x", 10, OverLimit::kRefuse, RegularFileStatus::kMissing, ""},
      {dir.Path(), 10, OverLimit::kCut, RegularFileStatus::kNotRegular, ""},
      {dir.Path() / "pipe", 10, OverLimit::kCut, RegularFileStatus::kNotRegular, ""},
      {"/dev/zero", 10, OverLimit::kCut, RegularFileStatus::kNotRegular, ""},
  };
  for (const Case& c : cases) {
    // Content starts as "stale", so every case shows that the output is overwritten, and is empty
    // on each failure.
    std::string content = "stale";
    EXPECT_EQ(ReadRegularFile(c.path, c.limit, &content, c.over), c.status) << c.path;
    EXPECT_EQ(content, c.content) << c.path;
  }
}

TEST(RegularFile_PlainName, OnlyNamesThatStayInTheirFolder) {
  // Dots are allowed inside a name, as in "..hex" and "a..b", as long as the name is not exactly
  // "." or "..".
  for (const char* name : {"English.xml", "..hex", "a..b", "x"}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
  // Refused names are the empty name, "." and "..", any name with a slash or backslash, an
  // absolute path, and an embedded NUL. The NUL name is built with an explicit length of 3 so the
  // NUL stays in the string.
  for (const std::string& name :
       {std::string(""), std::string("."), std::string(".."), std::string("../a"),
        std::string("a/b"), std::string("a\\b"), std::string("/abs"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
}

}  // namespace
}  // namespace korvane::platform
