// Saving never loses macros: a record is written whole or not at all, a file never holds
// more than is read back, a store that was not read is never replaced, and group files
// whose extension is written in capitals are groups like any other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "macros/MacroCodec.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroFileStore.h"
#include "tests/macros/TempFolder.h"

namespace korvane::macros {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Gives each test its own data and program folders, plus the paths of a family's store file and of
// the 4820 group folder.
class StoreSafety : public ::testing::Test {
 protected:
  StoreSafety() {
    folders_.data_root = temp_ / "Tavrix_MacroBin";
    folders_.program_folder = temp_ / "program";
    folders_.seed_root = temp_ / "work";
    fs::create_directories(folders_.data_root);
    fs::create_directories(folders_.program_folder);
  }
  // The file store lies directly in data_root, under the layout's file name.
  fs::path StorePath(DeviceFamily family) const {
    return folders_.data_root / std::string(LayoutOf(family).file_store);
  }
  // The 4820 group files live in this folder, the same name the tests pass to LoadFolderStore.
  fs::path GroupDir() const { return folders_.data_root / "MacroMouse4820Data"; }

  TempFolder temp_;
  MacroFolders folders_;
};

// Key presses (and a mouse button where one byte is missing) encoded to `size` bytes, or as
// close below as the family's encoding allows.
Bytes DataOfSize(DeviceFamily family, std::size_t size) {
  // Starts from the serialization with no rows and a loop count of 1, then grows it.
  MacroSteps steps;
  steps.loop = {LoopMode::kCount, 1};
  Bytes data = SerializeMacroSteps(family, steps).value();
  while (data.size() < size) {
    // One row at a time; when exactly one byte is still missing, the row switches code so the last
    // byte can still be filled.
    steps.rows.emplace_back(size - data.size() == 1 ? 0xA1 : 0x82, 4);
    const auto next = SerializeMacroSteps(family, steps);
    // Stops on a failed serialization, an overshoot or a row that adds no bytes, so the result
    // never exceeds size and the loop always ends.
    if (!next || next->size() > size || next->size() == data.size()) break;
    data = *next;
  }
  return data;
}

// Entry names in list order, for comparing whole groups at once.
std::vector<std::string> Names(const std::vector<MacroEntryPtr>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry->name);
  return names;
}

// ---- records are never cut ----------------------------------------------------------------------

TEST_F(StoreSafety, SaveRefusesDataLongerThanItsFieldAndKeepsTheFile) {
  for (const DeviceFamily family : kAllFamilies) {
    SCOPED_TRACE(std::string(FamilyCode(family)));
    const MacroFamilyLayout& layout = LayoutOf(family);
    FileMacroList list;
    // A small first save gives a known file to compare with after the refused save.
    list.entries = {MakeMacroEntry("Kept", DataOfSize(family, 20))};
    ASSERT_TRUE(SaveFileStore(family, folders_, list));
    const Bytes before = ReadBytes(StorePath(family));

    Bytes over = DataOfSize(family, layout.data_size);
    // When DataOfSize reaches data_size exactly, this makes the data two bytes longer than the
    // field.
    over.insert(over.end() - 2, {0x82, 0x05});  // two bytes beyond the field, end kept
    list.entries.push_back(MakeMacroEntry("Over", over));
    // The save fails as a whole: the entry that fits is not written on its own either.
    EXPECT_FALSE(SaveFileStore(family, folders_, list));
    EXPECT_EQ(ReadBytes(StorePath(family)), before) << "the store is as it was";
    // ExportMacro with the same field sizes also refuses the entry and leaves no file.
    EXPECT_FALSE(
        ExportMacro(*list.entries[1], layout.data_size, layout.name_size, temp_ / "over.hex"));
    EXPECT_FALSE(fs::exists(temp_ / "over.hex"));
  }
}

// ---- a file never holds more than the reader reads ----------------------------------------------

TEST_F(StoreSafety, SaveRefusesMoreMacrosThanAFileReadsBack) {
  for (const DeviceFamily family : kAllFamilies) {
    SCOPED_TRACE(std::string(FamilyCode(family)));
    const std::size_t most = MaxMacrosPerFile(family);
    FileMacroList list;
    // Exactly as many entries as a file reads back; this save must succeed.
    for (std::size_t i = 0; i < most; ++i)
      list.entries.push_back(MakeMacroEntry("M" + std::to_string(i), DataOfSize(family, 12)));
    ASSERT_TRUE(SaveFileStore(family, folders_, list));
    const Bytes full = ReadBytes(StorePath(family));

    list.entries.push_back(MakeMacroEntry("OneMore", DataOfSize(family, 12)));
    // One entry past the limit is refused, and the full file stays the same byte for byte.
    EXPECT_FALSE(SaveFileStore(family, folders_, list));
    EXPECT_EQ(ReadBytes(StorePath(family)), full) << "the store is as it was";
    FileMacroList loaded;
    ASSERT_TRUE(
        LoadFileStore(family, folders_, std::string(LayoutOf(family).file_store), false, loaded));
    // After the refused save the file still loads all of its entries.
    EXPECT_EQ(loaded.entries.size(), most) << "everything written is read back";
  }
}

TEST_F(StoreSafety, GroupsAndExportsHoldNoMoreThanAFileReadsBack) {
  const DeviceFamily family = DeviceFamily::k27QDriver;  // 100 macros of 2048 bytes a file
  const MacroFamilyLayout& layout = LayoutOf(family);
  MacroGroupMap groups;
  // Loading the folder store first gives SaveGroupFile a map to save from.
  ASSERT_TRUE(LoadFolderStore(family, folders_, layout.folder_store, groups));
  auto& group = groups.groups["Big.hex"];
  // The <= makes MaxMacrosPerFile + 1 entries, one past the limit.
  for (std::size_t i = 0; i <= MaxMacrosPerFile(family); ++i)
    group.push_back(MakeMacroEntry("M" + std::to_string(i), DataOfSize(family, 12)));
  // Neither a group save nor a direct SaveMacroFile may write a file holding too many entries.
  EXPECT_FALSE(SaveGroupFile(family, folders_, groups, "Big.hex"));
  EXPECT_FALSE(fs::exists(folders_.data_root / layout.folder_store / "Big.hex"));
  EXPECT_FALSE(SaveMacroFile(group, temp_ / "export.hex", {}, layout.data_size, layout.name_size,
                             false, {}));
  EXPECT_FALSE(fs::exists(temp_ / "export.hex"));
  // At exactly the limit the group save succeeds, so the refusal came from the count alone.
  group.pop_back();
  EXPECT_TRUE(SaveGroupFile(family, folders_, groups, "Big.hex"));
}

// ---- a store that was not read is never replaced ------------------------------------------------

TEST_F(StoreSafety, StoreThatCannotBeReadIsNotSavedOver) {
  // Not a regular file: it exists, and nothing of it could be read.
  const fs::path store = StorePath(DeviceFamily::k4820);
  // A FIFO stands in the store's place; mkfifo needs a POSIX system.
  ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
  FileMacroList list;
  // Loading fails, and the save after it must fail too instead of putting a regular file over the
  // store that was not read.
  EXPECT_FALSE(LoadFileStore(DeviceFamily::k4820, folders_, "MacroMouse4820Data.hex", false, list));
  list.entries.push_back(MakeMacroEntry("New", DataOfSize(DeviceFamily::k4820, 10)));
  EXPECT_FALSE(SaveFileStore(DeviceFamily::k4820, folders_, list));
  EXPECT_FALSE(fs::is_regular_file(store)) << "the store was replaced";
}

TEST_F(StoreSafety, StoreLongerThanTheReaderReadsIsNotSavedOver) {
  // Written before saves were limited: 101 macros in a 27Q Driver store.
  const DeviceFamily family = DeviceFamily::k27QDriver;
  const MacroFamilyLayout& layout = LayoutOf(family);
  std::vector<MacroEntryPtr> many;
  for (std::size_t i = 0; i <= MaxMacrosPerFile(family); ++i)
    many.push_back(MakeMacroEntry("M" + std::to_string(i), DataOfSize(family, 12)));
  // The first MaxMacrosPerFile entries, which a direct SaveMacroFile writes as a valid full store.
  std::vector<MacroEntryPtr> first(many.begin(), many.end() - 1);
  ASSERT_TRUE(
      SaveMacroFile(first, StorePath(family), {}, layout.data_size, layout.name_size, false, {}));
  Bytes bytes = ReadBytes(StorePath(family));
  // Appends one zeroed record of the layout's record size and writes a name byte into it, so the
  // file holds one macro past the read limit.
  bytes.resize(bytes.size() + layout.record_size(), 0);
  bytes[bytes.size() - layout.record_size() + 1] = 'X';  // the 101st record, named "X"
  WriteBytes(StorePath(family), bytes);

  FileMacroList list;
  // The load succeeds but reads only up to the limit.
  ASSERT_TRUE(LoadFileStore(family, folders_, std::string(layout.file_store), false, list));
  EXPECT_EQ(list.entries.size(), MaxMacrosPerFile(family));
  // With one entry dropped the list would fit, yet the save must fail, because the file holds more
  // than was read, and the extra record must survive.
  list.entries.erase(list.entries.begin());
  EXPECT_FALSE(SaveFileStore(family, folders_, list));
  EXPECT_EQ(ReadBytes(StorePath(family)), bytes) << "the macro beyond the read limit is kept";
}

TEST_F(StoreSafety, GroupFileLongerThanTheReaderReadsIsNotSavedOver) {
  const DeviceFamily family = DeviceFamily::k4820;
  // A 4820 record is 240 bytes (a 16-byte name and a 224-byte data field, as the SaveMacroFile
  // calls below use; two entries give the 480 bytes checked later), so this file is one record
  // longer than the read limit.
  Bytes bytes(kMacroFileReadLimit + 240, 0);
  // Every record gets a name, so each one counts as a macro.
  for (std::size_t at = 0; at < bytes.size(); at += 240) {
    bytes[at + 1] = 'G';    // name "G"
    bytes[at + 16] = 0x00;  // data: terminator only
  }
  WriteBytes(GroupDir() / "Long.hex", bytes);
  MacroGroupMap groups;
  // The folder still loads, although the file's tail lies past the read limit.
  ASSERT_TRUE(LoadFolderStore(family, folders_, "MacroMouse4820Data", groups));
  ASSERT_EQ(groups.groups.count("Long.hex"), 1u);
  groups.groups["Long.hex"].push_back(MakeMacroEntry("Added", {0x00}));
  // Adding a macro to the group is refused, and the long file is left unchanged.
  EXPECT_FALSE(SaveGroupFile(family, folders_, groups, "Long.hex"));
  EXPECT_EQ(ReadBytes(GroupDir() / "Long.hex"), bytes);
}

// ---- the group file extension, case ignored -----------------------------------------------------

TEST_F(StoreSafety, GroupFileWithCapitalExtensionIsTheGroupOfItsName) {
  const DeviceFamily family = DeviceFamily::k4820;
  const Bytes jump = DataOfSize(family, 10);
  fs::create_directories(GroupDir());
  // Writes the group file with an upper-case extension, using the 4820 field sizes.
  ASSERT_TRUE(SaveMacroFile(std::vector<MacroEntryPtr>{MakeMacroEntry("Jump", jump)},
                            GroupDir() / "Game.HEX", {}, 224, 16, false, {}));
  MacroGroupMap groups;
  ASSERT_TRUE(LoadFolderStore(family, folders_, "MacroMouse4820Data", groups));
  // The map key ends in lower-case ".hex", whatever the case on disk.
  ASSERT_EQ(groups.groups.count("Game.hex"), 1u) << "the group is \"Game\"";
  EXPECT_EQ(Names(groups.groups["Game.hex"]), std::vector<std::string>{"Jump"});

  groups.groups["Game.hex"].push_back(MakeMacroEntry("Duck", jump));
  ASSERT_TRUE(SaveGroupFile(family, folders_, groups, "Game.hex"));
  // GroupFilePath resolves the key to the existing capitalised file, so the save updates it
  // instead of creating a second file.
  EXPECT_EQ(GroupFilePath(family, folders_, "Game.hex"), GroupDir() / "Game.HEX");
  EXPECT_FALSE(fs::exists(GroupDir() / "Game.hex")) << "the group's own file is written";
  // Two 240-byte records: "Jump" and the added "Duck".
  EXPECT_EQ(ReadBytes(GroupDir() / "Game.HEX").size(), 480u);

  MacroGroupMap again;
  ASSERT_TRUE(LoadFolderStore(family, folders_, "MacroMouse4820Data", again));
  EXPECT_EQ(Names(again.groups["Game.hex"]), (std::vector<std::string>{"Jump", "Duck"}));
  // Still exactly one group after reloading.
  EXPECT_EQ(again.groups.size(), 1u);
}

TEST_F(StoreSafety, OfTwoFilesDifferingInExtensionCaseTheLowerCaseOneIsTheGroup) {
  const DeviceFamily family = DeviceFamily::k4820;
  const Bytes data = DataOfSize(family, 10);
  fs::create_directories(GroupDir());
  // Both spellings are written; on a case-sensitive file system they are two separate files.
  ASSERT_TRUE(SaveMacroFile(std::vector<MacroEntryPtr>{MakeMacroEntry("Upper", data)},
                            GroupDir() / "Game.HEX", {}, 224, 16, false, {}));
  ASSERT_TRUE(SaveMacroFile(std::vector<MacroEntryPtr>{MakeMacroEntry("Lower", data)},
                            GroupDir() / "Game.hex", {}, 224, 16, false, {}));
  const Bytes upper = ReadBytes(GroupDir() / "Game.HEX");
  MacroGroupMap groups;
  ASSERT_TRUE(LoadFolderStore(family, folders_, "MacroMouse4820Data", groups));
  // Only one group results, and it is read from the lower-case file.
  ASSERT_EQ(groups.groups.size(), 1u);
  EXPECT_EQ(Names(groups.groups["Game.hex"]), std::vector<std::string>{"Lower"})
      << "the groups are not merged (a save would double the macros at every start)";
  // The save writes the lower-case file only.
  ASSERT_TRUE(SaveGroupFile(family, folders_, groups, "Game.hex"));
  EXPECT_EQ(ReadBytes(GroupDir() / "Game.HEX"), upper) << "the other file is left alone";
}

}  // namespace
}  // namespace korvane::macros
