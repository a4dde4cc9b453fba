// The simulator framework on its own: images, UTF-16 name fields, fault rules and
// the locked state file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "devsim/control/DeviceControl.h"
#include "devsim/core/ConfigImage.h"
#include "devsim/core/FaultRule.h"
#include "devsim/core/SimulatorFolder.h"
#include "devsim/core/StateFile.h"
#include "devsim/core/Utf16.h"

namespace korvane::devsim {
namespace {

namespace fs = std::filesystem;

TEST(ConfigImage_Seal, RoundTripsPayloadAndRefusesEveryDamage) {
  const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7};
  const std::vector<uint8_t> image = SealImage(0x4820, payload, 2048);
  ASSERT_EQ(image.size(), 2048u);
  std::vector<uint8_t> opened;
  ASSERT_TRUE(OpenImage(image, 0x4820, &opened));
  EXPECT_EQ(opened, payload);

  struct Damage {
    const char* what;
    size_t offset;
  };
  const Damage damages[] = {{"magic", 0},   {"version", 5},   {"family", 7},
                            {"length", 11}, {"checksum", 15}, {"payload", 18}};
  for (const auto& damage : damages) {
    std::vector<uint8_t> broken = image;
    broken[damage.offset] ^= 0x01;
    EXPECT_FALSE(OpenImage(broken, 0x4820, &opened)) << damage.what;
  }
  EXPECT_FALSE(OpenImage(image, 0x4870, &opened)) << "image of another family";
  EXPECT_FALSE(OpenImage(std::span(image).first(10), 0x4820, &opened)) << "truncated header";
  EXPECT_TRUE(SealImage(0x4820, std::vector<uint8_t>(2040), 2048).empty()) << "payload too long";
}

TEST(Utf16_Field, EncodesBigEndianZeroPaddedAndCutsWholeUnits) {
  const auto field = Utf8ToUtf16BeField("M1", 16);
  const std::vector<uint8_t> expected = {0x00, 0x4D, 0x00, 0x31, 0, 0, 0, 0,
                                         0,    0,    0,    0,    0, 0, 0, 0};
  EXPECT_EQ(field, expected);
  EXPECT_EQ(Utf16BeFieldToUtf8(field), "M1");
  // Nine characters in an eight-unit field: the ninth is cut.
  EXPECT_EQ(Utf16BeFieldToUtf8(Utf8ToUtf16BeField("ABCDEFGHI", 16)), "ABCDEFGH");
  // A character outside the basic plane needs a surrogate pair and does not fit half.
  EXPECT_EQ(Utf16BeFieldToUtf8(Utf8ToUtf16BeField("ABCDEFG\xF0\x9F\x98\x80", 16)), "ABCDEFG");
  EXPECT_EQ(Utf16BeFieldToUtf8(Utf8ToUtf16BeField("\xC3\xA9\xF0\x9F\x98\x80", 16)),
            "\xC3\xA9\xF0\x9F\x98\x80");
  // A lone high surrogate becomes U+FFFD instead of breaking the text.
  const std::vector<uint8_t> lone = {0xD8, 0x00, 0x00, 0x41};
  EXPECT_EQ(Utf16BeFieldToUtf8(lone),
            "\xEF\xBF\xBD"
            "A");
}

TEST(FaultRule_Count, PassesAfterCallsThenFailsTimesThenPasses) {
  std::vector<FaultRule> rules(1);
  rules[0].entry_point = "X";
  rules[0].result = 42;
  rules[0].after = 2;
  rules[0].times = 2;
  const int32_t expected[] = {0, 0, 42, 42, 0, 0};
  for (const int32_t want : expected) EXPECT_EQ(ApplyFaults(rules, "X"), want);
  EXPECT_EQ(ApplyFaults(rules, "Y"), 0);
  EXPECT_FALSE(HasActiveFault(rules, "X"));
}

TEST(StateFile_Update, ConcurrentWritersLoseNoChange) {
  std::string pattern = (fs::temp_directory_path() / "korvane-statefile-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  constexpr int kWriters = 4;
  constexpr int kIncrements = 50;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&] {
      // Each writer has its own StateFile, as separate processes would.
      StateFile file(folder / "x.json", folder / ".x.lock");
      for (int i = 0; i < kIncrements; ++i) {
        file.Update([](nlohmann::json& document) {
          if (!document.is_object()) document = {{"count", 0}};
          document["count"] = document["count"].get<int>() + 1;
          return true;
        });
      }
    });
  }
  for (auto& writer : writers) writer.join();
  nlohmann::json document;
  ASSERT_TRUE(StateFile(folder / "x.json", folder / ".x.lock").Load(&document));
  EXPECT_EQ(document["count"], kWriters * kIncrements);
  // No temporary file is left behind.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2u);
  fs::remove_all(folder);
}

TEST(StateFile_Stamp, EveryReplaceChangesTheStamp) {
  std::string pattern = (fs::temp_directory_path() / "korvane-statefile-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  StateFile file(folder / "x.json", folder / ".x.lock");
  std::vector<FileStamp> stamps;
  for (int i = 0; i < 20; ++i) {
    // Same size every time: only the stamp tells the versions apart.
    ASSERT_TRUE(file.WriteAtomically({{"v", i % 10}}));
    stamps.push_back(*file.Stamp());
  }
  for (size_t i = 1; i < stamps.size(); ++i) EXPECT_FALSE(stamps[i] == stamps[i - 1]);
  fs::remove_all(folder);
}

// Anyone who can write the simulator folder can put anything under a device's name. A FIFO
// has no writer to wait for, /dev/zero never ends and an oversized file is no state: each
// reads as "no device", promptly. The lock file is never a FIFO or a link either.
TEST(StateFile_Load, FifoEndlessAndOversizedFilesAreNoState) {
  std::string pattern = (fs::temp_directory_path() / "korvane-statefile-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  const fs::path state = folder / "4820.json";
  const fs::path lock = folder / ".4820.lock";
  struct Case {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"fifo", [&] { return mkfifo(state.c_str(), 0600) == 0; }},
      {"/dev/zero", [&] { return symlink("/dev/zero", state.c_str()) == 0; }},
      {"oversized",
       [&] {
         std::ofstream out(state);
         out << "{\"pad\": \"" << std::string(kMaxStateFileBytes, 'x') << "\"}";
         return out.good();
       }},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove(state, ec);
    ASSERT_TRUE(c.make()) << c.what;
    StateFile file(state, lock);
    auto loading = std::async(std::launch::async, [&] {
      nlohmann::json document;
      return file.Load(&document);
    });
    if (loading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      const int writer = open(state.c_str(), O_WRONLY | O_NONBLOCK);  // free the waiting open
      if (writer >= 0) close(writer);
      loading.wait();
      ADD_FAILURE() << c.what << ": the load waited";
      continue;
    }
    EXPECT_FALSE(loading.get()) << c.what;
  }
  // A FIFO in the lock's place is refused rather than waited on or locked.
  fs::remove(state);
  ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
  StateFile file(state, lock);
  EXPECT_FALSE(file.Update([](nlohmann::json& document) {
    document = {{"count", 1}};
    return true;
  }));
  EXPECT_FALSE(fs::exists(state));
  fs::remove_all(folder);
}

// Without KORVANE_DEVSIM_DIR and XDG_RUNTIME_DIR the simulator folder lies in the shared temp
// folder, where another user could make it first and plant device states. It is made 0700;
// one that is open to others (or, as root can arrange, belongs to another user) is refused,
// and the tool says why instead of plugging a device there.
TEST(SimulatorFolder_Fallback, MadePrivateAndRefusedWhenPlanted) {
  std::string pattern = (fs::temp_directory_path() / "korvane-simtmp-XXXXXX").string();
  const fs::path tmp = mkdtemp(pattern.data());
  const std::string old_tmp = getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "";
  unsetenv("KORVANE_DEVSIM_DIR");
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", tmp.c_str(), 1);
  const fs::path fallback = tmp / ("korvane-devsim-" + std::to_string(getuid()));

  const mode_t old_mask = umask(022);
  EXPECT_EQ(SimulatorFolder(), fallback);
  umask(old_mask);
  struct stat info {};
  ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
  std::string why;
  EXPECT_EQ(SimulatorFolder(&why), fs::path());
  EXPECT_NE(why.find("mode 0777"), std::string::npos) << why;
  DeviceControl control;
  const ControlResult plugged = control.Plug("4820");
  EXPECT_FALSE(plugged.ok);
  EXPECT_NE(plugged.message.find("mode 0777"), std::string::npos) << plugged.message;
  EXPECT_FALSE(fs::exists(fallback / "4820.json"));
  if (geteuid() == 0) {
    ASSERT_EQ(chmod(fallback.c_str(), 0700), 0);
    ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
    EXPECT_EQ(SimulatorFolder(&why), fs::path());
    EXPECT_NE(why.find("belongs to user 65534"), std::string::npos) << why;
  }

  if (old_tmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", old_tmp.c_str(), 1);
  }
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace korvane::devsim
