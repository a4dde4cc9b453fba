// What a store saves, the next start reads back: seeded random lists of every family (names of
// any characters up to the name field, data of any length up to the data field, lists up to
// the most a file holds) written as the file store and as a group file, then loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "macros/MacroCodec.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroNameCodec.h"
#include "tests/macros/TempFolder.h"

namespace korvane::macros {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

// Every family is checked with the same 12 seeds in each test, so a run repeats exactly and a
// failing seed can be traced.
constexpr unsigned kSeedsPerFamily = 12;

// Draws names, step data and loop settings for one family from a seeded std::mt19937, so one seed
// always produces the same macros.
class RandomMacros {
 public:
  RandomMacros(DeviceFamily family, unsigned seed) : family_(family), rng_(seed) {}

  // Both bounds are included, as with std::uniform_int_distribution.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A name of 1 to the field's code units, of ASCII, Latin, CJK and characters outside the
  // basic plane (two units each).
  std::string Name() {
    static const char* const kPieces[] = {
        "a", "Z", "7", " ", "-", "~", "\xC3\xA9", "\xC3\x9F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    // The limit is counted in UTF-16 code units, not in bytes or characters.
    const std::size_t units = LayoutOf(family_).name_units();
    const std::size_t wanted = static_cast<std::size_t>(Int(1, static_cast<int>(units)));
    std::string name;
    // Pieces are appended until the next one would exceed the drawn length; a two-unit piece can
    // stop the name one unit short of it.
    while (true) {
      const std::string next = name + kPieces[Int(0, std::size(kPieces) - 1)];
      if (Utf16Length(next) > wanted) break;
      name = next;
    }
    // The name is empty only when the first piece drawn is already too long, e.g. wanted 1 and a
    // two-unit piece; "n" keeps every name non-empty.
    return name.empty() ? "n" : name;
  }

  // Steps of the family's encoding, encoded to a random length up to the data field.
  Bytes Data() {
    const MacroFamilyLayout& layout = LayoutOf(family_);
    MacroSteps steps;
    steps.loop = Loop();
    steps.end = Int(0, 1) ? EndMode::kStop : EndMode::kContinue;
    // The row count is capped at data_size, or at half of it three times in four; rows can encode
    // to several bytes, so the list may still overflow and is cut below.
    const int rows = Int(0, static_cast<int>(layout.data_size) / (Int(0, 3) == 0 ? 1 : 2));
    for (int i = 0; i < rows; ++i) steps.rows.push_back(Row());
    // The most rows that fit the field, found by halving.
    const auto fits = [&](std::size_t count) {
      MacroSteps part = steps;
      part.rows.resize(count);
      const auto data = SerializeMacroSteps(family_, part);
      return data && data->size() <= layout.data_size;
    };
    std::size_t lo = 0, hi = steps.rows.size();
    while (lo < hi) {
      // Rounding the midpoint up keeps "lo = mid" from looping forever: with lo 3 and hi 4, mid is
      // 4, and either branch ends the loop.
      const std::size_t mid = (lo + hi + 1) / 2;
      if (fits(mid)) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    steps.rows.resize(lo);
    return SerializeMacroSteps(family_, steps).value();
  }

 private:
  // Count ranges differ per family: 1 to 254 on the 27Q families, 1 to 256 on the K58, 1 to 126 on
  // the 4890 and 1 to 255 on the others.
  LoopSetting Loop() {
    if (assign::Is27Q(family_))
      return Int(0, 1) ? LoopSetting{LoopMode::kAll, 0}
                       : LoopSetting{LoopMode::kCount, Int(1, 254)};
    if (family_ == DeviceFamily::kK58) {
      static constexpr LoopMode kModes[] = {LoopMode::kNone, LoopMode::kCount, LoopMode::kStop,
                                            LoopMode::kContinue};
      return {kModes[Int(0, 3)], Int(1, 256)};
    }
    if (family_ == DeviceFamily::k4890) {
      static constexpr LoopMode kModes[] = {LoopMode::kNone, LoopMode::kCount,
                                            LoopMode::kStopAnyKey, LoopMode::kStop};
      return {kModes[Int(0, 3)], Int(1, 126)};
    }
    static constexpr LoopMode kModes[] = {LoopMode::kNone, LoopMode::kCount, LoopMode::kAll};
    return {kModes[Int(0, 2)], Int(1, 255)};
  }

  MacroStep Row() {
    static constexpr std::uint8_t kMouse[] = {0xA1, 0xA2, 0xA4, 0xA8, 0xB0,
                                              0x21, 0x22, 0x24, 0x28, 0x30};
    static constexpr std::int32_t kModifiers[] = {1, 2, 4, 8, 128};
    const bool is_27q = assign::Is27Q(family_);
    const bool keyboard = family_ == DeviceFamily::kK58;
    // Six branches drawn evenly; 4 and 5 both fall to default, so a third of the rows are pauses.
    switch (Int(0, 5)) {
      case 0:
        // One of two codes, with a value taken from the modifier table.
        return {static_cast<std::uint8_t>(Int(0, 1) ? 0x81 : 0x01), kModifiers[Int(0, 4)]};
      case 1:
        return {static_cast<std::uint8_t>(Int(0, 1) ? 0x82 : 0x02), Int(0, 255)};
      case 2:
        // The keyboard family draws no codes from the mouse table; it gets a small value under
        // another code instead.
        if (!keyboard) return {kMouse[Int(0, 9)], 0};
        return {0x82, Int(1, 16)};
      case 3:
        // The 27Q families and the keyboard take one axis per step; the others pack both axes into
        // one value with MoveValue, each in the signed byte range.
        if (is_27q || keyboard)
          return {static_cast<std::uint8_t>(Int(0, 1) ? 0xFB : 0xFA), Int(-128, 127)};
        return {0x04, MoveValue(static_cast<std::int8_t>(Int(-128, 127)),
                                static_cast<std::int8_t>(Int(-128, 127)))};
      default:
        // Pause values reach 2047 on the 27Q families and 65534 elsewhere.
        return {0xFE, is_27q ? Int(0, 2047) : Int(0, 65534)};
    }
  }

  DeviceFamily family_;
  std::mt19937 rng_;
};

// The list size follows the seed: a multiple of 4 gives the file maximum, remainder 1 gives 0 to 3
// entries, other seeds any size up to the maximum; seed 8 gives a full list, seed 5 a short one.
std::vector<MacroEntryPtr> RandomList(DeviceFamily family, unsigned seed) {
  RandomMacros random(family, seed);
  const int most = static_cast<int>(MaxMacrosPerFile(family));
  // Empty, full, and sizes between.
  const int size = seed % 4 == 0 ? most : seed % 4 == 1 ? random.Int(0, 3) : random.Int(0, most);
  std::vector<MacroEntryPtr> list;
  for (int i = 0; i < size; ++i) list.push_back(MakeMacroEntry(random.Name(), random.Data()));
  return list;
}

// The data as the family's loader gives it back: the 27Q Driver and the keyboard keep their
// whole field, zero-padded.
Bytes AsLoaded(DeviceFamily family, Bytes data) {
  // Only families whose layout has FileTrim::kNone are padded, with zeros up to data_size; the
  // others come back at the length written.
  if (LayoutOf(family).trim == FileTrim::kNone) data.resize(LayoutOf(family).data_size, 0);
  return data;
}

// Reduces data to code and value pairs, so lists are compared as parsed rows as well as raw bytes.
std::vector<std::pair<int, std::int32_t>> Rows(DeviceFamily family, const Bytes& data) {
  std::vector<std::pair<int, std::int32_t>> rows;
  for (const MacroStep& row : ParseMacroSteps(family, data).rows)
    rows.emplace_back(row.code, row.value);
  return rows;
}

// Checks the count, then each entry in order: name, raw data against what the loader is expected
// to give, parsed rows and loop mode.
void ExpectSame(DeviceFamily family, const std::vector<MacroEntryPtr>& written,
                const std::vector<MacroEntryPtr>& read) {
  // ASSERT stops the check before the loop could index past the end of read.
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE("macro " + std::to_string(i));
    EXPECT_EQ(read[i]->name, written[i]->name);
    EXPECT_EQ(read[i]->data, AsLoaded(family, written[i]->data));
    EXPECT_EQ(Rows(family, read[i]->data), Rows(family, written[i]->data));
    EXPECT_EQ(ParseMacroSteps(family, read[i]->data).loop.mode,
              ParseMacroSteps(family, written[i]->data).loop.mode);
  }
}

// Runs once per family in kAllFamilies, each test in a fresh temporary folder.
class StoreRoundTrip : public ::testing::TestWithParam<DeviceFamily> {
 protected:
  StoreRoundTrip() {
    folders_.data_root = temp_ / "Tavrix_MacroBin";
    folders_.program_folder = temp_ / "program";
    folders_.seed_root = temp_ / "work";
    // Only data_root is created; the program and seed folders do not exist.
    fs::create_directories(folders_.data_root);
  }
  TempFolder temp_;
  MacroFolders folders_;
};

TEST_P(StoreRoundTrip, FileStoreReadsBackWhatWasSaved) {
  const DeviceFamily family = GetParam();
  const MacroFamilyLayout& layout = LayoutOf(family);
  // Each seed saves over the same store, so each load also shows that the previous save was
  // replaced entirely.
  for (unsigned seed = 1; seed <= kSeedsPerFamily; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FileMacroList list;
    list.entries = RandomList(family, seed);
    ASSERT_TRUE(SaveFileStore(family, folders_, list));
    FileMacroList loaded;
    ASSERT_TRUE(LoadFileStore(family, folders_, std::string(layout.file_store), false, loaded));
    ExpectSame(family, list.entries, loaded.entries);
  }
}

TEST_P(StoreRoundTrip, GroupFileReadsBackWhatWasSaved) {
  const DeviceFamily family = GetParam();
  const MacroFamilyLayout& layout = LayoutOf(family);
  if (layout.folder_store.empty()) GTEST_SKIP() << "the keyboard has no folder store";
  for (unsigned seed = 1; seed <= kSeedsPerFamily; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MacroGroupMap groups;
    // Loading the folder first makes the saved map carry the groups of earlier seeds along with
    // the new one.
    ASSERT_TRUE(LoadFolderStore(family, folders_, layout.folder_store, groups));
    // One key per seed, e.g. seed 3 gives "Group3.hex"; seed + 1000 draws a list unlike those of
    // the file store test.
    const std::string key = "Group" + std::to_string(seed) + ".hex";
    groups.groups[key] = RandomList(family, seed + 1000);
    ASSERT_TRUE(SaveGroupFile(family, folders_, groups, key));
    MacroGroupMap loaded;
    ASSERT_TRUE(LoadFolderStore(family, folders_, layout.folder_store, loaded));
    // Exactly one group must come back under the key.
    ASSERT_EQ(loaded.groups.count(key), 1u);
    ExpectSame(family, groups.groups[key], loaded.groups[key]);
  }
}

// Names each instance by its family code with spaces turned into underscores, since gtest
// parameter names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, StoreRoundTrip, ::testing::ValuesIn(kAllFamilies),
                         [](const auto& info) {
                           std::string code(assign::FamilyCode(info.param));
                           std::replace(code.begin(), code.end(), ' ', '_');
                           return code;
                         });

}  // namespace
}  // namespace korvane::macros
