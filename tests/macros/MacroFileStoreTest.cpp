// File store, folder store with seeding, group files, export and import, and the
// refusal of names that would leave their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "macros/FamilyMacros.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroRecords.h"
#include "platform/ProgramFolders.h"
#include "tests/macros/TempFolder.h"
#include "tests/support/ForkedCall.h"

namespace korvane::macros {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Exercises the macro file functions in a temporary folder tree of fixed-size records from
// EncodeMacroRecord. It covers one file store per family with a fallback to a shipped copy, and
// folder stores of group files seeded on first use. It also covers single-record export and
// import, and the rules that keep names inside their folder. FileStoreFixture puts data_root,
// program_folder and seed_root under a fresh TempFolder but creates only the first two, so each
// test decides whether seeds exist. kData is a short 48xx frame ending in FC 00.
const Bytes kData{0xFD, 0x01, 0x82, 0x04, 0xFC, 0x00};

// Joins one record per name, in order, each with id -1, a 16-byte name and 224-byte data, so 240
// bytes per record.
Bytes Records4820(std::initializer_list<const char*> names) {
  Bytes bytes;
  for (const char* name : names) {
    const Bytes record = *EncodeMacroRecord({name, kData, -1}, {16, 224});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// Names in list order, to compare contents without the data.
std::vector<std::string> Names(const std::vector<MacroEntryPtr>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e->name);
  return names;
}

class FileStoreFixture : public ::testing::Test {
 protected:
  FileStoreFixture() {
    folders_.data_root = temp_ / "Tavrix_MacroBin";
    folders_.program_folder = temp_ / "program";
    folders_.seed_root = temp_ / "work";
    fs::create_directories(folders_.data_root);
    fs::create_directories(folders_.program_folder);
  }
  TempFolder temp_;
  MacroFolders folders_;
};

TEST_F(FileStoreFixture, SaveAndLoad_FileStoreRoundTrips) {
  FileMacroList list;
  list.entries = {MakeMacroEntry("One", kData, 7), MakeMacroEntry("Two", {0x00})};
  ASSERT_TRUE(SaveFileStore(DeviceFamily::k4820, folders_, list));
  const fs::path file = folders_.data_root / "MacroMouse4820Data.hex";
  // Two records of 240 bytes give 480.
  EXPECT_EQ(fs::file_size(file), 480u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folders_.data_root), fs::directory_iterator()), 1)
      << "no temporary file is left beside the store";

  FileMacroList loaded;
  ASSERT_TRUE(
      LoadFileStore(DeviceFamily::k4820, folders_, "MacroMouse4820Data.hex", false, loaded));
  ASSERT_EQ(loaded.entries.size(), 2u);
  // The id 7 is not kept: loaded entries come back as kNotInDevice.
  EXPECT_EQ(*loaded.entries[0], (MacroEntry{"One", kData, kNotInDevice}));
  EXPECT_EQ(*loaded.entries[1], (MacroEntry{"Two", {0x00}, kNotInDevice}));
}

TEST_F(FileStoreFixture, LoadFileStore_FallsBackToTheShippedStore) {
  // At first only the program folder has the file, so the shipped copy is read. Once the data root
  // has its own, that one wins.
  WriteBytes(folders_.program_folder / "MacroMouse4870Data.hex", Records4820({"Shipped"}));
  FileMacroList list;
  ASSERT_TRUE(LoadFileStore(DeviceFamily::k4870, folders_, "MacroMouse4870Data.hex", false, list));
  EXPECT_EQ(Names(list.entries), (std::vector<std::string>{"Shipped"}));
  WriteBytes(folders_.data_root / "MacroMouse4870Data.hex", Records4820({"Mine"}));
  ASSERT_TRUE(LoadFileStore(DeviceFamily::k4870, folders_, "MacroMouse4870Data.hex", false, list));
  EXPECT_EQ(Names(list.entries), (std::vector<std::string>{"Mine"}));
}

TEST_F(FileStoreFixture, LoadFileStore_MissingFileKeepsTheList) {
  FileMacroList list;
  list.entries = {MakeMacroEntry("Kept", kData)};
  // The false call passes a store name and the true call a full path. Both fail on a missing file
  // and leave the entries untouched.
  EXPECT_FALSE(LoadFileStore(DeviceFamily::k4820, folders_, "MacroMouse4820Data.hex", false, list));
  EXPECT_FALSE(LoadFileStore(DeviceFamily::k4820, folders_, temp_ / "none.hex", true, list));
  EXPECT_EQ(Names(list.entries), (std::vector<std::string>{"Kept"}));
}

TEST_F(FileStoreFixture, LoadFileStore_ReadsAtMostTheLimit) {
  // 900 records of 240 bytes = 216000 bytes; only 853 whole records fit 204800 bytes.
  Bytes bytes;
  for (int i = 0; i < 900; ++i) {
    const Bytes record = *EncodeMacroRecord({"M" + std::to_string(i), kData, -1}, {16, 224});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  const fs::path file = temp_ / "big.hex";
  WriteBytes(file, bytes);
  FileMacroList list;
  ASSERT_TRUE(LoadFileStore(DeviceFamily::k4820, folders_, file, true, list));
  // Load still succeeds: the count follows kMacroFileReadLimit, and records past it are not read.
  EXPECT_EQ(list.entries.size(), kMacroFileReadLimit / 240);
  EXPECT_EQ(list.entries.back()->name, "M852");
}

TEST_F(FileStoreFixture, SaveMacroFile_RefusesNamesThatLeaveTheFolder) {
  const std::vector<MacroEntryPtr> list{MakeMacroEntry("A", kData)};
  // Parent and current directory names, the empty name, and names holding either kind of slash are
  // each refused.
  const char* bad_names[] = {"../escape.hex", "..", ".", "", "a/b.hex", "a\\b.hex"};
  for (const char* name : bad_names) {
    EXPECT_FALSE(SaveMacroFile(list, name, "MacroMouse4820Data", 224, 16, true, folders_.data_root))
        << name;
  }
  // The folder argument is checked too: a parent step or an absolute path is refused before
  // anything is created.
  EXPECT_FALSE(SaveMacroFile(list, "ok.hex", "../outside", 224, 16, true, folders_.data_root));
  EXPECT_FALSE(SaveMacroFile(list, "ok.hex", "/tmp", 224, 16, true, folders_.data_root));
  EXPECT_FALSE(fs::exists(temp_ / "escape.hex"));
  EXPECT_FALSE(fs::exists(temp_ / "outside"));
  // GroupFilePath applies the same name rule and gives no path for the keyboard family.
  EXPECT_FALSE(GroupFilePath(DeviceFamily::k4820, folders_, "../x.hex").has_value());
  EXPECT_FALSE(GroupFilePath(DeviceFamily::kK58, folders_, "x.hex").has_value())
      << "the keyboard has no folder store";
}

TEST_F(FileStoreFixture, SaveMacroFile_MissingFolderWritesNothing) {
  const std::vector<MacroEntryPtr> list{MakeMacroEntry("A", kData)};
  // A save does not create missing folders, whether given folder-store form or a full path.
  EXPECT_FALSE(SaveMacroFile(list, "g.hex", "NoSuchFolder", 224, 16, true, folders_.data_root));
  EXPECT_FALSE(SaveMacroFile(list, temp_ / "no" / "such" / "x.hex", {}, 224, 16, false, {}));
}

TEST_F(FileStoreFixture, SaveMacroFile_ReplacesTheOldFile) {
  const fs::path file = temp_ / "export.hex";
  WriteBytes(file, Bytes(1000, 0x55));
  const std::vector<MacroEntryPtr> list{MakeMacroEntry("A", kData)};
  // The 1000-byte file becomes exactly one 240-byte record, with no old tail left.
  ASSERT_TRUE(SaveMacroFile(list, file, {}, 224, 16, false, {}));
  EXPECT_EQ(ReadBytes(file), Records4820({"A"}));
}

TEST_F(FileStoreFixture, LoadFolderStore_SeedsOnFirstUse) {
  const fs::path seed = folders_.seed_root / "MacroMouse4820Data";
  // The stale group already in the map must be replaced by what the load finds.
  WriteBytes(seed / "Game.hex", Records4820({"Jump", "Duck"}));
  WriteBytes(seed / "Work.hex", Records4820({"Copy"}));
  WriteBytes(seed / "notes.txt", {1, 2, 3});
  MacroGroupMap groups;
  groups.groups["Old.hex"] = {MakeMacroEntry("Stale", kData)};
  ASSERT_TRUE(LoadFolderStore(DeviceFamily::k4820, folders_, "MacroMouse4820Data", groups));
  ASSERT_EQ(groups.groups.size(), 2u);
  EXPECT_EQ(Names(groups.groups["Game.hex"]), (std::vector<std::string>{"Jump", "Duck"}));
  EXPECT_EQ(Names(groups.groups["Work.hex"]), (std::vector<std::string>{"Copy"}));
  const fs::path dir = folders_.data_root / "MacroMouse4820Data";
  EXPECT_EQ(ReadBytes(dir / "Game.hex"), ReadBytes(seed / "Game.hex"));
  EXPECT_TRUE(fs::exists(dir / "Work.hex"));
  // Only .hex seeds are copied, byte for byte.
  EXPECT_FALSE(fs::exists(dir / "notes.txt"));

  // The next start reads the folder store, not the seed.
  fs::remove(seed / "Work.hex");
  WriteBytes(dir / "Empty.hex", Bytes(100, 0));
  // Work survives its seed's removal because it now comes from the store folder. The 100-byte file
  // holds no whole record.
  ASSERT_TRUE(LoadFolderStore(DeviceFamily::k4820, folders_, "MacroMouse4820Data", groups));
  ASSERT_EQ(groups.groups.size(), 3u);
  EXPECT_TRUE(groups.groups["Empty.hex"].empty())
      << "a file without whole records is an empty group";
  EXPECT_EQ(groups.groups["Work.hex"].size(), 1u);
}

TEST_F(FileStoreFixture, LoadFolderStore_SeedsNeverFollowLinks) {
  // A link among the seeds, or a seed folder that is a link, would copy a file from
  // anywhere (another user's, or one the user never meant to share) into the store.
  const fs::path outside = temp_ / "outside";
  WriteBytes(outside / "Private.hex", Records4820({"Secret"}));
  const fs::path seed = folders_.seed_root / "MacroMouse4820Data";
  WriteBytes(seed / "Game.hex", Records4820({"Jump"}));
  // Linked.hex points outside the seeds, and the whole 4870 seed folder is a link to that outside
  // folder.
  fs::create_symlink(outside / "Private.hex", seed / "Linked.hex");
  fs::create_directories(folders_.seed_root / "elsewhere");
  fs::create_directory_symlink(outside, folders_.seed_root / "MacroMouse4870Data");

  struct Case {
    DeviceFamily family;
    const char* folder;
    std::vector<std::string> groups;
  } cases[] = {
      {DeviceFamily::k4820, "MacroMouse4820Data", {"Game.hex"}},
      {DeviceFamily::k4870, "MacroMouse4870Data", {}},
  };
  // The group keys and the files actually copied must match. For the 4820 that is only the real
  // Game.hex; the linked 4870 folder loads as an empty store.
  for (const Case& c : cases) {
    MacroGroupMap groups;
    ASSERT_TRUE(LoadFolderStore(c.family, folders_, c.folder, groups)) << c.folder;
    std::vector<std::string> keys;
    for (const auto& [key, group] : groups.groups) keys.push_back(key);
    EXPECT_EQ(keys, c.groups) << c.folder;
    std::vector<std::string> copied;
    for (const auto& entry : fs::directory_iterator(folders_.data_root / c.folder))
      copied.push_back(entry.path().filename().string());
    EXPECT_EQ(copied, c.groups) << c.folder;
  }
}

TEST(ProgramMacroFolders, SeedsAndShippedStoresNeverComeFromTheWorkingDirectory) {
  // Whoever chooses the folder Korvane starts in must not choose what lands in the store.
  TempFolder temp;
  const fs::path work = temp / "work";
  WriteBytes(work / "MacroMouse4820Data" / "Planted.hex", Records4820({"Planted"}));
  WriteBytes(work / "MacroMouse4870Data.hex", Records4820({"Planted"}));
  const fs::path before = fs::current_path();
  // The working directory is changed only around ProgramMacroFolders and restored at once.
  fs::current_path(work);
  MacroFolders folders = ProgramMacroFolders();
  fs::current_path(before);

  const auto& data = platform::ProgramFolders::Running().DataFolder();
  // Seeds and the shipped store both resolve to the program's data folder.
  EXPECT_EQ(folders.seed_root, data);
  EXPECT_EQ(folders.program_folder, data);
  folders.data_root = temp / "Tavrix_MacroBin";
  fs::create_directories(folders.data_root);
  MacroGroupMap groups;
  ASSERT_TRUE(LoadFolderStore(DeviceFamily::k4820, folders, "MacroMouse4820Data", groups));
  EXPECT_FALSE(groups.groups.contains("Planted.hex"));
  EXPECT_FALSE(fs::exists(folders.data_root / "MacroMouse4820Data" / "Planted.hex"));
  FileMacroList list;
  // Only the list's contents matter here, so the result is not checked.
  LoadFileStore(DeviceFamily::k4870, folders, "MacroMouse4870Data.hex", false, list);
  EXPECT_TRUE(list.entries.empty());
}

TEST_F(FileStoreFixture, LoadFolderStore_WithoutSeedCreatesAnEmptyStore) {
  MacroGroupMap groups;
  // With no seed folder, the load still succeeds, creates the group folder and yields no groups.
  ASSERT_TRUE(LoadFolderStore(DeviceFamily::k4890, folders_, "MacroMouse4890Data", groups));
  EXPECT_TRUE(groups.groups.empty());
  EXPECT_TRUE(fs::is_directory(folders_.data_root / "MacroMouse4890Data"));
}

// Keeps the permission bits, set-id and sticky bits included. Gives 0 when stat fails, so a
// missing path never matches a mode.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Recorded keystrokes may hold what the user typed: the store, an export and a group folder
// are the user's alone whatever the umask, and a file the user made private stays so when
// the program saves over it.
TEST_F(FileStoreFixture, Files_ArePrivateWhateverTheUmask) {
  const std::vector<MacroEntryPtr> list{MakeMacroEntry("A", kData)};
  // A permissive and a strict umask must give the same modes.
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    const mode_t old = umask(mask);
    FileMacroList store;
    store.entries = list;
    const bool saved = SaveFileStore(DeviceFamily::k4820, folders_, store);
    const fs::path exported = temp_ / ("export" + std::to_string(mask) + ".hex");
    const bool exported_ok = ExportMacro(*list.front(), 224, 16, exported);
    MacroGroupMap groups;
    // A new folder name each pass, so each pass creates its folder under its own umask.
    const std::string folder = "MacroMouse4890Data" + std::to_string(mask);
    const bool folder_ok = LoadFolderStore(DeviceFamily::k4890, folders_, folder, groups);
    // Restored before any assertion, so a failed check cannot leave the umask changed for later
    // tests.
    umask(old);
    ASSERT_TRUE(saved && exported_ok && folder_ok);
    EXPECT_EQ(ModeOf(folders_.data_root / "MacroMouse4820Data.hex"), 0600u);
    EXPECT_EQ(ModeOf(exported), 0600u);
    EXPECT_EQ(ModeOf(folders_.data_root / folder), 0700u);
    // Removing the store makes the next pass create it anew rather than save over it.
    fs::remove(folders_.data_root / "MacroMouse4820Data.hex");
  }
  // An existing 0600 file is not opened up by the next save.
  const fs::path file = folders_.data_root / "MacroMouse4820Data.hex";
  WriteBytes(file, Records4820({"Old"}));
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  const mode_t old = umask(022);
  FileMacroList store;
  store.entries = list;
  const bool saved = SaveFileStore(DeviceFamily::k4820, folders_, store);
  umask(old);
  ASSERT_TRUE(saved);
  // Saving over the private file keeps 0600 and replaces its contents.
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ReadBytes(file), Records4820({"A"}));
}

TEST_F(FileStoreFixture, LoadFolderStore_RefusesFolderNamesThatLeaveTheRoot) {
  MacroGroupMap groups;
  EXPECT_FALSE(LoadFolderStore(DeviceFamily::k4820, folders_, "../elsewhere", groups));
  EXPECT_FALSE(fs::exists(temp_ / "elsewhere"));
}

TEST_F(FileStoreFixture, LoadGroupFile_AppendsUnderTheFileName) {
  const fs::path file = temp_ / "Shared.hex";
  WriteBytes(file, Records4820({"B"}));
  MacroGroupMap groups;
  groups.groups["Shared.hex"] = {MakeMacroEntry("A", kData)};
  // Records are appended after the group's existing entries, under the file name alone as key.
  ASSERT_TRUE(LoadGroupFile(DeviceFamily::k4820, file, groups));
  EXPECT_EQ(Names(groups.groups["Shared.hex"]), (std::vector<std::string>{"A", "B"}));
  // A missing file fails without adding an empty group.
  EXPECT_FALSE(LoadGroupFile(DeviceFamily::k4820, temp_ / "missing.hex", groups));
  EXPECT_EQ(groups.groups.count("missing.hex"), 0u);
}

TEST_F(FileStoreFixture, SaveGroupFile_WritesIntoTheFolderStore) {
  MacroGroupMap groups;
  ASSERT_TRUE(LoadFolderStore(DeviceFamily::k4820, folders_, "MacroMouse4820Data", groups));
  groups.groups["Game.hex"] = {MakeMacroEntry("Jump", kData)};
  // Only a group already in the map can be saved; an absent key fails.
  ASSERT_TRUE(SaveGroupFile(DeviceFamily::k4820, folders_, groups, "Game.hex"));
  EXPECT_EQ(ReadBytes(folders_.data_root / "MacroMouse4820Data" / "Game.hex"),
            Records4820({"Jump"}));
  EXPECT_FALSE(SaveGroupFile(DeviceFamily::k4820, folders_, groups, "Missing.hex"));
}

TEST_F(FileStoreFixture, ImportMacro_TakesTheFirstRecordOnly) {
  const fs::path file = temp_ / "in.hex";
  // The first record has an empty name and is the only one imported; the second is ignored.
  WriteBytes(file, Records4820({"", "Second"}));
  std::vector<MacroEntryPtr> target{MakeMacroEntry("Existing", kData)};
  ASSERT_TRUE(ImportMacro(file, target, 224, 16, ImportEncoding::k48xxFile));
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(*target[1], (MacroEntry{" ", kData, kNotInDevice})) << "an empty name becomes a blank";
  // Names are not checked for duplicates.
  ASSERT_TRUE(ImportMacro(file, target, 224, 16, ImportEncoding::k48xxFolder));
  EXPECT_EQ(target.size(), 3u);
}

TEST_F(FileStoreFixture, ImportMacro_TrimsByEncodingKind) {
  const Bytes data27q{0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF};
  struct Case {
    ImportEncoding kind;
    std::size_t name_size, data_size;
    Bytes data;
    std::size_t kept;
  };
  // kept is the data size after import trims by kind. 27Q keeps its 8 framed bytes, and the Driver
  // kind keeps all 2016. The 4890 kind cuts at the 00 terminator, and 48xx-file data with no
  // terminator is emptied.
  const Case cases[] = {
      {ImportEncoding::k27Q, 32, 224, data27q, 8},
      {ImportEncoding::k27QDriver, 32, 2016, data27q, 2016},
      {ImportEncoding::k4890, 16, 488, kData, kData.size()},
      {ImportEncoding::k48xxFile, 16, 224, Bytes(224, 0x21), 0},
  };
  for (const auto& c : cases) {
    const fs::path file = temp_ / "one.hex";
    // The record is padded, so the file is exactly name size plus data size.
    ASSERT_TRUE(ExportMacro({"Name", c.data, 3}, c.data_size, c.name_size, file));
    EXPECT_EQ(fs::file_size(file), c.name_size + c.data_size);
    std::vector<MacroEntryPtr> target;
    ASSERT_TRUE(ImportMacro(file, target, c.data_size, c.name_size, c.kind));
    EXPECT_EQ(target[0]->name, "Name");
    // Import does not keep the exported id 3.
    EXPECT_EQ(target[0]->id, kNotInDevice);
    EXPECT_EQ(target[0]->data.size(), c.kept) << static_cast<int>(c.kind);
  }
}

TEST_F(FileStoreFixture, ImportMacro_RefusesFilesWithoutAWholeRecord) {
  const fs::path file = temp_ / "short.hex";
  // 239 bytes is one short of a 240-byte record.
  WriteBytes(file, Bytes(239, 0x41));
  std::vector<MacroEntryPtr> target;
  EXPECT_FALSE(ImportMacro(file, target, 224, 16, ImportEncoding::k48xxFile));
  EXPECT_FALSE(ImportMacro(temp_ / "missing.hex", target, 224, 16, ImportEncoding::k48xxFile));
  EXPECT_TRUE(target.empty());
}

// A FIFO given as a macro file would block the user interface for ever: macro files are
// regular files, anything else cannot be opened and leaves the list as it was.
TEST_F(FileStoreFixture, LoadFileStore_RefusesFifosAndDevices) {
  const fs::path fifo = temp_ / "pipe.hex";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {fifo, fs::path("/dev/zero")}) {
    // RunForked must report kTrue, meaning the load failed and the list still holds only Kept.
    const auto refused = korvane::testing::RunForked([&] {
      FileMacroList list;
      list.entries.push_back(MakeMacroEntry("Kept", kData));
      return !LoadFileStore(DeviceFamily::k4820, folders_, path, true, list) &&
             Names(list.entries) == std::vector<std::string>{"Kept"};
    });
    EXPECT_EQ(refused, korvane::testing::ForkedResult::kTrue) << path;
  }
}

TEST(FileIo_PlainNames, AcceptOnlyNamesInsideTheFolder) {
  EXPECT_TRUE(IsPlainFileName("Game.hex"));
  // ..hex is a plain name, not a dot entry.
  EXPECT_TRUE(IsPlainFileName("..hex"));
  EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
  EXPECT_TRUE(IsContainedRelativePath("MacroMouse4820Data"));
  // The empty relative path is accepted, while a/../../b climbs above its start and is refused.
  EXPECT_TRUE(IsContainedRelativePath(""));
  EXPECT_FALSE(IsContainedRelativePath("a/../../b"));
}

}  // namespace
}  // namespace korvane::macros
