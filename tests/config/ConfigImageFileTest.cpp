// Tests of reading and writing configuration image files and of the default image paths.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "config/ConfigImageFile.h"
#include "tests/config/TestFolder.h"
#include "tests/support/ForkedCall.h"

namespace korvane::config {
namespace {

using testing::Pattern;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

// ReadImageFile always leaves the buffer at the requested size. A shorter file is zero-padded and
// reports its own length, a longer one is refused, and an absent path or a directory reads as
// missing.
TEST(ConfigImageFile, Read_ExactShortOversizedAndMissing) {
  TestFolder folder;
  std::vector<uint8_t> buffer;

  WriteBytes(folder / "exact.bin", Pattern(2048, 1));
  auto result = ReadImageFile(folder / "exact.bin", 2048, &buffer);
  EXPECT_EQ(result.status, ImageReadStatus::kOk);
  EXPECT_EQ(result.file_length, 2048u);
  EXPECT_EQ(buffer, Pattern(2048, 1));

  WriteBytes(folder / "short.bin", Pattern(10, 1));
  result = ReadImageFile(folder / "short.bin", 2048, &buffer);
  EXPECT_EQ(result.status, ImageReadStatus::kOk);
  EXPECT_EQ(result.file_length, 10u);
  ASSERT_EQ(buffer.size(), 2048u);
  EXPECT_EQ(buffer[9], Pattern(10, 1)[9]);
  // Every byte after the file's 10 bytes is zero, up to the last of the 2048.
  EXPECT_EQ(buffer[10], 0);
  EXPECT_EQ(buffer[2047], 0);

  WriteBytes(folder / "long.bin", Pattern(2049, 1));
  EXPECT_EQ(ReadImageFile(folder / "long.bin", 2048, &buffer).status, ImageReadStatus::kTooLong);
  // The buffer still held the short file's bytes, so this shows that a refused read zeroes the
  // buffer instead of leaving earlier contents in it.
  EXPECT_EQ(buffer, std::vector<uint8_t>(2048, 0));

  EXPECT_EQ(ReadImageFile(folder / "none.bin", 2048, &buffer).status, ImageReadStatus::kMissing);
  // A directory path gets the same status as a file that does not exist.
  EXPECT_EQ(ReadImageFile(folder.Path(), 2048, &buffer).status, ImageReadStatus::kMissing);
}

// A FIFO would block the transfer thread for ever and /dev/zero would fill the memory: only
// regular files are images.
TEST(ConfigImageFile, Read_RefusesFifosAndDevices) {
  TestFolder folder;
  const auto fifo = folder / "pipe.bin";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
    // The read runs inside RunForked, and the lambda returns true only when the path reads as
    // missing and the buffer is 2048 zero bytes.
    const auto refused = korvane::testing::RunForked([&] {
      std::vector<uint8_t> buffer;
      return ReadImageFile(path, 2048, &buffer).status == ImageReadStatus::kMissing &&
             buffer == std::vector<uint8_t>(2048, 0);
    });
    EXPECT_EQ(refused, korvane::testing::ForkedResult::kTrue) << path;
  }
}

TEST(ConfigImageFile, Write_ReplacesTheFileWhole) {
  TestFolder folder;
  WriteBytes(folder / "img.bin", Pattern(4000, 3));
  EXPECT_TRUE(WriteImageFile(folder / "img.bin", Pattern(2048, 5)));
  EXPECT_EQ(ReadBytes(folder / "img.bin"), Pattern(2048, 5));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
  // A path whose parent folders do not exist and an empty path both make the write return false.
  EXPECT_FALSE(WriteImageFile(folder / "no" / "such" / "dir.bin", Pattern(4, 0)));
  EXPECT_FALSE(WriteImageFile({}, Pattern(4, 0)));
}

// A saved configuration image is the user's file: new ones are private whatever the umask,
// one the user made private stays so when saved over.
TEST(ConfigImageFile, Write_NewFilesArePrivateAndReplacedOnesKeepTheirMode) {
  TestFolder folder;
  // Masking st_mode with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file type. A failed stat gives 0, so a missing file never matches 0600.
  const auto mode_of = [](const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0u;
  };
  // The file must be 0600 under both a loose and a strict mask, so its mode does not follow the
  // process umask.
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    const auto path = folder / ("new" + std::to_string(mask) + ".bin");
    const mode_t old = umask(mask);
    const bool written = WriteImageFile(path, Pattern(2048, 1));
    // The umask is restored before the assertion, so a failed write cannot leave the changed mask
    // for later tests.
    umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(mode_of(path), 0600u) << "umask " << mask;
  }
  const auto kept = folder / "kept.bin";
  WriteBytes(kept, Pattern(2048, 2));
  // A file made private first must stay 0600 when saved over under umask 022.
  ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
  const mode_t old = umask(022);
  const bool written = WriteImageFile(kept, Pattern(2048, 3));
  umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(mode_of(kept), 0600u);
}

// The instance folder is joined with the name the image table gives for the slot. A trailing slash
// on the folder gives no doubled separator, and for kDefaultImages4870 slots 0 and 4 give an empty
// path.
TEST(ConfigImageFile, DefaultPath_AppendsTheBackslashNameToTheInstanceFolder) {
  EXPECT_EQ(DefaultImagePath("/opt/korvane", kDefaultImages4820, 2),
            std::filesystem::path("/opt/korvane/MRVX4820BData_Cfg2.bin"));
  EXPECT_EQ(DefaultImagePath("/opt/korvane/", kDefaultImages27QDriver, 3),
            std::filesystem::path("/opt/korvane/Driver_MRVX27qData_Cfg3.bin"));
  EXPECT_EQ(DefaultImagePath("/opt", kDefaultImages4890, 1),
            std::filesystem::path("/opt/MRVX48x9207CData_Cfg1.bin"));
  EXPECT_TRUE(DefaultImagePath("/opt", kDefaultImages4870, 0).empty());
  EXPECT_TRUE(DefaultImagePath("/opt", kDefaultImages4870, 4).empty());
}

}  // namespace
}  // namespace korvane::config
