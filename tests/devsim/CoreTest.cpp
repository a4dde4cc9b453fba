// The simulator framework on its own: images, UTF-16 name fields, fault rules and
// the locked state file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "devsim/core/ConfigImage.h"
#include "devsim/core/FaultRule.h"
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

}  // namespace
}  // namespace korvane::devsim
