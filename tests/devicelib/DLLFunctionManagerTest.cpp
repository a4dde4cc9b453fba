// DLLFunctionManager: loading, name resolution and the guards for missing libraries
// and names.
#include "devicelib/DLLFunctionManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "devicelib/FolderLibraryLoader.h"

namespace korvane::devicelib {
namespace {

namespace fs = std::filesystem;

fs::path BinFolder() {
  // Uses the Linux /proc link to the running test executable; its folder holds the simulated
  // libraries built beside it.
  return fs::read_symlink("/proc/self/exe").parent_path();
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvane-devicelib-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and returns the same buffer, which becomes the folder
    // path.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A folder with no libraries still yields a manager. Every entry then reports
// kResultMissingEntryPoint and leaves its output argument untouched, which is why value stays 7.
TEST(DLLFunctionManager_Loading, EmptyFolderCreatesManagerWithEveryEntryFailing) {
  TempFolder empty;
  const auto manager = DLLFunctionManager::CreateFromFolder(empty.Path());
  ASSERT_NE(manager, nullptr);
  for (const auto& info : kLibraryLoadOrder) {
    EXPECT_FALSE(manager->IsLoaded(info.library)) << info.file_name;
    EXPECT_EQ(manager->ResolvedCount(info.library), 0u) << info.file_name;
  }
  int32_t value = 7;
  EXPECT_EQ(manager->InitMCUDevice_4820(1, 2, 0), kResultMissingEntryPoint);
  EXPECT_EQ(manager->Devcie_Get_Report_Rate_4820(&value), kResultMissingEntryPoint);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(manager->ReadDeviceData_4870(), kResultMissingEntryPoint);
  EXPECT_EQ(manager->InitMCUDevice_27Q_Driver(1, 2, 0, 0, 0, 0), kResultMissingEntryPoint);
  EXPECT_EQ(manager->Device_ReloadDevice(), kResultMissingEntryPoint);
}

// Device_WriteMacroData has its own missing result, -1, unlike the general
// kResultMissingEntryPoint. Device_GetMacroData's missing result only has to be nonzero.
TEST(DLLFunctionManager_Loading, MissingKeyboardMacroWriteReportsMinusOne) {
  TempFolder empty;
  const auto manager = DLLFunctionManager::CreateFromFolder(empty.Path());
  uint8_t name[32] = {};
  uint8_t data[144] = {};
  // The keyboard upload stops only at exactly -1.
  EXPECT_EQ(manager->Device_WriteMacroData(0, name, data), -1);
  EXPECT_EQ(manager->Device_WriteMacroData.MissingResult(), -1);
  EXPECT_NE(manager->Device_GetMacroData.MissingResult(), 0);
}

// Each simulated family library must resolve every one of its names, so the resolved counts equal
// kNameCount.
TEST(DLLFunctionManager_Loading, BuildTreeResolvesEveryNameOfTheSimulatedFamilies) {
  const auto manager = DLLFunctionManager::CreateFromFolder(BinFolder());
  ASSERT_TRUE(manager->IsLoaded(DeviceLibrary::k4820));
  ASSERT_TRUE(manager->IsLoaded(DeviceLibrary::k4870));
  ASSERT_TRUE(manager->IsLoaded(DeviceLibrary::k4890));
  EXPECT_EQ(manager->ResolvedCount(DeviceLibrary::k4820), EntryPoints4820::kNameCount);
  EXPECT_EQ(manager->ResolvedCount(DeviceLibrary::k4870), EntryPoints4870::kNameCount);
  EXPECT_EQ(manager->ResolvedCount(DeviceLibrary::k4890), EntryPoints4890::kNameCount);
  EXPECT_TRUE(manager->Device_Get_Increased_Random_Time.Resolved());
  EXPECT_TRUE(manager->Device_SetResetCallBack_4820.Resolved());
}

TEST(DLLFunctionManager_Loading, ChosenLibrariesOnlyAreLoadedTheOthersFail) {
  FolderLibraryLoader loader(BinFolder());
  const DeviceLibrary chosen[] = {DeviceLibrary::k27QDriver, DeviceLibrary::k4890};
  // Built from an explicit list, the manager opens only k27QDriver and k4890. Every other library
  // stays unloaded with nothing resolved, even though its file sits in the same folder.
  const DLLFunctionManager manager(loader, chosen);
  for (const auto& info : kLibraryLoadOrder) {
    const bool wanted =
        info.library == DeviceLibrary::k27QDriver || info.library == DeviceLibrary::k4890;
    EXPECT_EQ(manager.IsLoaded(info.library), wanted) << info.file_name;
    EXPECT_EQ(manager.ResolvedCount(info.library) > 0, wanted) << info.file_name;
  }
  EXPECT_EQ(manager.ResolvedCount(DeviceLibrary::k4890), EntryPoints4890::kNameCount);
  EXPECT_EQ(manager.InitMCUDevice_4820(1, 2, 0), kResultMissingEntryPoint);
}

TEST(DLLFunctionManager_Loading, LibraryLackingNamesLeavesOnlyThoseUnresolved) {
  TempFolder folder;
  // The partial library exports only InitMCUDevice_4870 and Devcie_Get_Report_Rate_4870, so
  // exactly two names resolve.
  fs::copy_file(BinFolder() / "devicelib-partial" / "libTavrix_4870.so",
                folder.Path() / "libTavrix_4870.so");
  const auto manager = DLLFunctionManager::CreateFromFolder(folder.Path());
  ASSERT_TRUE(manager->IsLoaded(DeviceLibrary::k4870));
  EXPECT_EQ(manager->ResolvedCount(DeviceLibrary::k4870), 2u);

  int32_t rate = -1;
  EXPECT_EQ(manager->InitMCUDevice_4870(1, 2, 0), 0);
  EXPECT_EQ(manager->Devcie_Get_Report_Rate_4870(&rate), 0);
  EXPECT_EQ(rate, 2);
  int32_t stage = 5;
  EXPECT_FALSE(manager->Device_Get_Current_CPI_Gear_4870.Resolved());
  EXPECT_EQ(manager->Device_Get_Current_CPI_Gear_4870(&stage), kResultMissingEntryPoint);
  EXPECT_EQ(stage, 5);
}

TEST(DLLFunctionManager_Loading, FolderLoaderRefusesNamesLeavingTheFolder) {
  FolderLibraryLoader loader(BinFolder());
  std::string error;
  // A name with a parent step is refused with an error message instead of being loaded from
  // outside the folder. The plain name loads.
  EXPECT_EQ(loader.Load("../bin/Tavrix_4820.dll", &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_NE(loader.Load("Tavrix_4820.dll"), nullptr);
}

TEST(DLLFunctionManager_Instance, ProcessWideManagerIsCreatedOnceFromTheExecutableFolder) {
  // GetInstance returns the same pointer on every call, built from the executable's folder. After
  // that, SetLibraryFolder with "/nonexistent" returns false.
  DLLFunctionManager* first = DLLFunctionManager::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DLLFunctionManager::GetInstance(), first);
  // The simulated libraries are built beside the test executable.
  EXPECT_TRUE(first->IsLoaded(DeviceLibrary::k4820));
  EXPECT_FALSE(DLLFunctionManager::SetLibraryFolder("/nonexistent"));
}

}  // namespace
}  // namespace korvane::devicelib
