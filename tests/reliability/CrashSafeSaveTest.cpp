// Crash-safe saves: a child process saves one kind of file over and over, alternating
// between two versions, and is killed (SIGKILL) at a random moment. Whatever the moment, the
// file on disk must be one complete version the program wrote: the one before, or one of the
// two new ones. One table row per kind of save; each row's save is the program's own code.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigImageFile.h"
#include "config/Mouse27QDriverDevice.h"
#include "config/MouseConfig27QDriver.h"
#include "config/PointerSettings.h"
#include "devicelib/EntryPointTables.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroFileStore.h"
#include "platform/AtomicFile.h"
#include "platform/FileRegistry.h"
#include "platform/SystemPointerParameters.h"

namespace korvane::reliability {
namespace {

namespace fs = std::filesystem;
using assign::DeviceFamily;

// One kind of save. `save` writes version 0, 1 or 2 of the saved data into `folder`; the
// files named by `files` are what a crash must never leave half-written.
struct SaveKind {
  const char* name;
  std::function<void(const fs::path& folder, int version)> save;
  std::function<std::vector<fs::path>(const fs::path& folder)> files;
};

macros::MacroFolders FoldersIn(const fs::path& folder) {
  return {folder / "data", folder / "program", folder / "seed"};
}

// A store big enough that writing it takes a while (so kills land inside the write).
std::vector<macros::MacroEntryPtr> MacroStore(DeviceFamily family, int version) {
  const auto& layout = macros::LayoutOf(family);
  const size_t count = 180000 / layout.record_size();
  std::vector<macros::MacroEntryPtr> list;
  for (size_t i = 0; i < count; ++i) {
    std::vector<uint8_t> data(layout.data_size / 2, static_cast<uint8_t>(0x10 + version));
    data.push_back(0x00);
    list.push_back(macros::MakeMacroEntry("M" + std::to_string(version) + "_" + std::to_string(i),
                                          std::move(data)));
  }
  return list;
}

void SaveFileStore(const fs::path& folder, int version) {
  macros::FileMacroList list{MacroStore(DeviceFamily::k4890, version)};
  macros::SaveFileStore(DeviceFamily::k4890, FoldersIn(folder), list);
}

void SaveGroup(const fs::path& folder, int version) {
  macros::MacroGroupMap groups;
  groups.groups["Group.hex"] = MacroStore(DeviceFamily::k4820, version);
  macros::SaveGroupFile(DeviceFamily::k4820, FoldersIn(folder), groups, "Group.hex");
}

void SaveRegistry(const fs::path& folder, int version) {
  // One value in a file that holds many keys (the whole file is rewritten).
  platform::FileRegistry registry(folder / "registry.txt");
  if (version == 0) {
    for (int key = 0; key < 50; ++key) {
      registry.WriteString("Software\\Tavrix\\Key" + std::to_string(key), "Value",
                           std::string(2000, 'k'));
    }
  }
  registry.WriteString("Software\\Tavrix\\Key25", "Value",
                       std::string(2000, static_cast<char>('a' + version)));
}

void SavePointerSettings(const fs::path& folder, int version) {
  platform::FileRegistry registry(folder / "registry.txt");
  platform::SystemPointerParameters system(folder / "pointer.txt", nullptr);
  config::PointerSettings settings;
  settings.precision = version % 2 == 1;
  settings.page_scroll = version == 2;
  settings.speed_level = 2 + version * 3;
  settings.double_click_level = 9 - version * 3;
  settings.wheel_lines = 3 + version;
  config::ApplyPointerSettings(settings, registry, system);
}

// The system's pointer acceleration: three values that are one setting.
void SaveAcceleration(const fs::path& folder, int version) {
  platform::SystemPointerParameters system(folder / "pointer.txt", nullptr);
  system.SetMouseAcceleration({version * 3, version * 5 + 1, version});
}

void SaveModeBytes(const fs::path& folder, int version) {
  static const devicelib::EntryPoints27QDriver no_library{};
  config::MouseConfig27QDriver store;
  store.mode_bytes.fill(static_cast<uint8_t>(0x40 + version));
  config::SequenceOptions options;
  options.app_data_folder = folder / "data";
  config::Mouse27QDriverDevice device(no_library, store, options);
  device.StoreModeBytes();
}

void SaveImage(const fs::path& folder, int version) {
  const std::vector<uint8_t> image(config::kImageSize27QDriver, static_cast<uint8_t>(version + 1));
  config::WriteImageFile(folder / "saved.bin", image);
}

const SaveKind kKinds[] = {
    {"MacroFileStore", SaveFileStore,
     [](const fs::path& f) {
       return std::vector<fs::path>{f / "data" /
                                    std::string(macros::LayoutOf(DeviceFamily::k4890).file_store)};
     }},
    {"MacroGroupFile", SaveGroup,
     [](const fs::path& f) {
       return std::vector<fs::path>{
           *macros::GroupFilePath(DeviceFamily::k4820, FoldersIn(f), "Group.hex")};
     }},
    {"Registry", SaveRegistry,
     [](const fs::path& f) { return std::vector<fs::path>{f / "registry.txt"}; }},
    // The system's parameters are set one call each (as the system takes them); the
    // program's own record of them is one file version.
    {"PointerSettings", SavePointerSettings,
     [](const fs::path& f) { return std::vector<fs::path>{f / "registry.txt"}; }},
    {"SystemPointerAcceleration", SaveAcceleration,
     [](const fs::path& f) { return std::vector<fs::path>{f / "pointer.txt"}; }},
    {"DriverModeBytes", SaveModeBytes,
     [](const fs::path& f) {
       return std::vector<fs::path>{f / "data" / std::string(config::kModeBytesFileName)};
     }},
    {"ConfigurationImage", SaveImage,
     [](const fs::path& f) { return std::vector<fs::path>{f / "saved.bin"}; }},
};

std::string Content(const fs::path& path) {
  std::string content;
  platform::ReadWholeFile(path, &content);
  return content;
}

// A fresh folder below the temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvane-crashsave-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void Prepare(const fs::path& folder) {
  for (const char* sub : {"data", "program", "seed"}) fs::create_directories(folder / sub);
}

class CrashSafeSaveTest : public ::testing::TestWithParam<SaveKind> {};

TEST_P(CrashSafeSaveTest, KilledSaveLeavesAWholeVersion) {
  const SaveKind& kind = GetParam();
  TempFolder temp;
  // Every content the saves can leave, per file: after version 0, then 1, 2, 1 (a save
  // may depend on what the file held before).
  const fs::path reference = temp.Path() / "reference";
  Prepare(reference);
  const auto reference_files = kind.files(reference);
  std::vector<std::set<std::string>> allowed(reference_files.size());
  for (int version : {0, 1, 2, 1, 2}) {
    kind.save(reference, version);
    for (size_t i = 0; i < reference_files.size(); ++i) {
      allowed[i].insert(Content(reference_files[i]));
    }
  }

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, 30000);
  constexpr int kKills = 25;
  for (int round = 0; round < kKills; ++round) {
    const fs::path folder = temp.Path() / ("run" + std::to_string(round));
    Prepare(folder);
    kind.save(folder, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int version = 1;; version = 3 - version) kind.save(folder, version);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto files = kind.files(folder);
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_TRUE(allowed[i].count(Content(files[i])) == 1)
          << kind.name << ": " << files[i].filename() << " is no whole version after a kill"
          << " (round " << round << ", seed " << seed << ")";
    }
    fs::remove_all(folder);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfSave, CrashSafeSaveTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::reliability
