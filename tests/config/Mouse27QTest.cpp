// Tests of the 27Q and 27Q Driver sequences against a recording fake library (their
// simulated libraries come later).
#include <gtest/gtest.h>

#include "config/Mouse27QDevice.h"
#include "config/Mouse27QDriverDevice.h"
#include "config/SharedConfigValues.h"
#include "tests/config/FakeLibrary.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using testing::FakeLibrary;
using testing::Pattern;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

// Does nothing; only its address matters, passed through the hooks so the read sequence has a
// callback to register when it ends with Device_SetCallBack_27Q.
void ChangeCallback(int32_t*, int32_t*, void*) {}

class Mouse27QTest : public ::testing::Test {
 protected:
  // Both entry-point tables are bound to the fake, so every library call is recorded by name and
  // arguments. A key count of 5 sets how many buttons each key list reads: ExpectedRead27Q(5)
  // expects 2 * 5 = 10 profile-data calls.
  Mouse27QTest() {
    FakeLibrary::Bind(dll_);
    FakeLibrary::Bind(driver_dll_);
    store_.key_count = 5;
    driver_store_.key_count = 5;
  }

  // Builds fresh options for each device under test. The sleep hook records each wait in
  // milliseconds instead of sleeping, so the tests can check the exact retry waits.
  SequenceOptions Options() {
    SequenceOptions options;
    options.sleep = [this](std::chrono::milliseconds ms) { sleeps_.push_back(ms.count()); };
    options.instance_folder = instance_.Path();
    // The driver sequences keep their mode-byte copy DriverTempCPIAndLedData.bin in this
    // subfolder, and the driver tests read it back from there.
    options.app_data_folder = app_data_.Path() / "Tavrix_MacroBin";
    // Counters let tests check how many times a sequence cleared the macro list or restored
    // pointer defaults, for example exactly once on an unexpected read and never when no default
    // file exists.
    options.hooks.clear_macro_list = [this] { ++clears_; };
    options.hooks.restore_pointer_defaults = [this] { ++pointer_defaults_; };
    options.hooks.change_callback = &ChangeCallback;
    return options;
  }

  TestFolder instance_;
  TestFolder app_data_;
  FakeLibrary fake_;
  devicelib::EntryPoints27Q dll_;
  devicelib::EntryPoints27QDriver driver_dll_;
  MouseConfig27Q store_;
  MouseConfig27QDriver driver_store_;
  std::vector<int64_t> sleeps_;
  int clears_ = 0;
  int pointer_defaults_ = 0;
};

// Builds the full ordered list of entry-point names one connected 27Q read must produce. For keys
// = 5 that is 2 inits/reads, 10 profile reads, 40 fire-preset reads (4 per preset, for 10
// presets), 4 fire/CPI reads, 14 CPI value/colour reads for 7 stages, and 10 closing reads ending
// with the callback registration.
std::vector<std::string> ExpectedRead27Q(int keys) {
  std::vector<std::string> names{"InitMCUDevice_27Q", "ReadMCUDevice_27Q"};
  // Two key lists of `keys` buttons each. The setter test shows the writes go button by button,
  // with both profiles sent for each button.
  for (int i = 0; i < 2 * keys; ++i) names.push_back("Device_Get_Pro_File_Data_27Q");
  for (int i = 0; i < 10; ++i) {
    for (const char* n : {"Device_Get_Fire_Macro_Data_27Q", "Device_Get_Fire_RGB_27Q",
                          "Device_Get_Fire_YAxis_27Q", "Device_Get_Fire_Buffer_27Q"}) {
      names.push_back(n);
    }
  }
  for (const char* n : {"Device_Get_Fire_Count_27Q", "Device_Get_Fire_Time_27Q",
                        "Device_Get_CPI_Step_27Q", "Device_Get_Current_CPI_27Q"}) {
    names.push_back(n);
  }
  for (int i = 0; i < 7; ++i) {
    names.push_back("Device_Get_CPI_Value_27Q");
    names.push_back("Device_Get_CPI_RGB_27Q");
  }
  for (const char* n : {"Device_Get_Led_On_Off_27Q", "Device_Get_MCULED_Control_27Q",
                        "Device_Get_MCULED_Current_Mode_27Q", "Device_Get_MCULED_Current_Step_27Q",
                        "Device_Get_LedSpecialKeys_27Q", "Device_Get_MiddleKey_Press_Type_27Q",
                        "Device_Get_CPIKey_Press_Type_27Q", "Device_Get_GunKey_Press_Type_27Q",
                        "Device_Get_Key_Mode_27Q", "Device_SetCallBack_27Q"}) {
    names.push_back(n);
  }
  return names;
}

TEST_F(Mouse27QTest, Read_CallsInPageOrderAndFillsTheStore) {
  fake_.fixed["Device_Get_GunKey_Press_Type_27Q"] = {1};
  // The gun-key press type lives in the process-wide shared values, not in the store. Resetting it
  // to 0 first shows that the read, fixed by the fake to return 1, is what set it.
  SharedConfigValues::Instance().gun_key_press_type.store(0);
  Mouse27QDevice device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  EXPECT_EQ(fake_.Names(), ExpectedRead27Q(5));
  EXPECT_EQ(clears_, 1);
  // The arguments {1, 3} are profile 1, button 3. Expected values are recomputed through Output,
  // which gives the fake's answer for a given name, arguments and output index.
  ASSERT_EQ(store_.key_lists[1].size(), 5u);
  EXPECT_EQ(store_.key_lists[1][3].function[2],
            static_cast<uint8_t>(fake_.Output("Device_Get_Pro_File_Data_27Q", {1, 3}, 2)));
  // The 27Q profile call carries three function bytes, as the setter writes below also show, so
  // the fourth byte of a slot stays 0.
  EXPECT_EQ(store_.key_lists[1][3].function[3], 0);
  ASSERT_EQ(store_.fire_presets.size(), 10u);
  EXPECT_EQ(store_.fire_presets[6].green, fake_.Output("Device_Get_Fire_RGB_27Q", {6}, 1));
  EXPECT_EQ(store_.fire_presets[6].y_axis[3],
            static_cast<uint8_t>(fake_.Output("Device_Get_Fire_YAxis_27Q", {6}, 3)));
  // The buffer is fetched with a length argument of 24, so index 23 is its last byte.
  EXPECT_EQ(store_.fire_presets[6].buffer[23],
            static_cast<uint8_t>(fake_.Output("Device_Get_Fire_Buffer_27Q", {6, 24}, 23)));
  // Colours are asked with the 1-based stage number.
  EXPECT_EQ(fake_.CallsOf("Device_Get_CPI_RGB_27Q")[0], "Device_Get_CPI_RGB_27Q(1)");
  ASSERT_EQ(store_.dpi_stages.size(), 7u);
  EXPECT_EQ(store_.dpi_stages[6].blue, fake_.Output("Device_Get_CPI_RGB_27Q", {7}, 2));
  // Stage values are asked with the 0-based index (6) while colours use the 1-based number (7), so
  // both calls address the seventh stage.
  EXPECT_EQ(store_.dpi_stages[6].step, fake_.Output("Device_Get_CPI_Value_27Q", {6}, 0));
  EXPECT_EQ(store_.led_special_keys[3], fake_.Output("Device_Get_LedSpecialKeys_27Q", {}, 3));
  EXPECT_EQ(SharedConfigValues::Instance().gun_key_press_type.load(), 1);
  EXPECT_EQ(store_.fire_count, fake_.Output("Device_Get_Fire_Count_27Q", {}, 0));
}

// Here a fault {a, b, c} makes calls from index a (0-based) fail b times. A failed colour still
// keeps its fire preset, with the colour left at 0. A failed CPI value at stage 4 ends the stage
// list after four stages.
TEST_F(Mouse27QTest, Read_FailedPresetCallsStillKeepTheRecord) {
  fake_.faults["Device_Get_Fire_RGB_27Q"] = {2, 1, 4};
  fake_.faults["Device_Get_CPI_Value_27Q"] = {4, 1, 4};
  Mouse27QDevice device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  EXPECT_EQ(store_.fire_presets.size(), 10u);
  EXPECT_EQ(store_.fire_presets[2].red, 0);
  EXPECT_EQ(store_.dpi_stages.size(), 4u);
}

TEST_F(Mouse27QTest, Read_UnexpectedRestoresDefaultOnceEvenIfTheDeviceStaysUnusable) {
  // Default image 1 must exist for the restore to write anything. Its bytes are checked to reach
  // the library unchanged.
  WriteBytes(instance_ / "MRVX27qData_Cfg1.bin", Pattern(2048, 1));
  // Every ReadMCUDevice_27Q call returns the unexpected result. This drives the default restore
  // and also makes all the read-back attempts fail.
  fake_.results["ReadMCUDevice_27Q"] = devicelib::kResultUnexpected;
  Mouse27QDevice device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(pointer_defaults_, 1);
  EXPECT_EQ(fake_.CallsOf("Device_Set_Device_Data_27Q"),
            std::vector<std::string>{"Device_Set_Device_Data_27Q(2048,1)"});
  EXPECT_EQ(fake_.inputs["Device_Set_Device_Data_27Q"], Pattern(2048, 1));
  // One read, the restore's init, then 21 read-back attempts 500 ms apart.
  EXPECT_EQ(fake_.CallsOf("ReadMCUDevice_27Q").size(), 22u);
  // Twenty-one waits of 500 ms: one after the restore's write and twenty between the 21 read-back
  // attempts.
  std::vector<int64_t> expected{500};
  expected.insert(expected.end(), 20, 500);
  EXPECT_EQ(sleeps_, expected);
}

// With no default file on disk, neither the read-triggered restore nor the explicit restore codes
// (4 for the 27Q, 5 for the Driver) touch the device or the pointer settings.
TEST_F(Mouse27QTest, RestoreWithoutDefaultFileKeepsThePointerSettings) {
  fake_.results["ReadMCUDevice_27Q"] = devicelib::kResultUnexpected;
  fake_.results["ReadMCUDevice_27Q_Driver"] = devicelib::kResultUnexpected;
  Mouse27QDevice device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(device.WriteDevice(4).status, WriteStatus::kFileMissing);
  Mouse27QDriverDevice driver(driver_dll_, driver_store_, Options());
  EXPECT_EQ(driver.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(driver.WriteDevice(5, true).status, WriteStatus::kFileMissing);
  EXPECT_EQ(pointer_defaults_, 0);
  EXPECT_TRUE(fake_.CallsOf("Device_Set_Device_Data_27Q").empty());
  EXPECT_TRUE(fake_.CallsOf("Device_Set_Device_Data_27Q_Driver").empty());
}

TEST_F(Mouse27QTest, Import_RetriesTheReadUntilTheDeviceAnswers) {
  WriteBytes(instance_ / "user.bin", Pattern(2048, 9));
  // The import's own init succeeds; the device then stays away for five reads.
  fake_.faults["InitMCUDevice_27Q"] = {1, 5, 1};
  Mouse27QDevice device(dll_, store_, Options());
  const WriteOutcome outcome = device.WriteDevice(3, instance_ / "user.bin");
  EXPECT_EQ(outcome.status, WriteStatus::kDone);
  EXPECT_EQ(fake_.CallsOf("Device_Set_Device_Data_27Q"),
            std::vector<std::string>{"Device_Set_Device_Data_27Q(2048,0)"});
  // One 500 ms wait after the import write, then five more before each retry that follows a failed
  // attempt.
  EXPECT_EQ(sleeps_, (std::vector<int64_t>{500, 500, 500, 500, 500, 500}));
  EXPECT_EQ(fake_.CallsOf("ReadMCUDevice_27Q").size(), 1u);
}

TEST_F(Mouse27QTest, Import_GivesUpAfterTwentyOneReads) {
  WriteBytes(instance_ / "user.bin", Pattern(2048, 9));
  // Count -1 makes every init after the first fail. The import init is 1 call and the 21 read-back
  // attempts add 21 more, for 22 in total.
  fake_.faults["InitMCUDevice_27Q"] = {1, -1, 1};
  Mouse27QDevice device(dll_, store_, Options());
  EXPECT_EQ(device.Import(instance_ / "user.bin", 0), WriteStatus::kNotReadBack);
  EXPECT_EQ(fake_.CallsOf("InitMCUDevice_27Q").size(), 22u);
  EXPECT_EQ(sleeps_.size(), 21u);  // the import wait and 20 between attempts
}

// Code 2 saves the device image to the given path: 2048 bytes fetched from the library after one
// 100 ms wait. Nothing is written to the device.
TEST_F(Mouse27QTest, Image_SaveWritesTheImageAndNothingToTheDevice) {
  Mouse27QDevice device(dll_, store_, Options());
  EXPECT_EQ(device.WriteDevice(2, instance_ / "saved.bin").status, WriteStatus::kDone);
  const auto saved = ReadBytes(instance_ / "saved.bin");
  ASSERT_EQ(saved.size(), 2048u);
  EXPECT_EQ(saved[7], static_cast<uint8_t>(fake_.Output("Device_Get_Device_Data_27Q", {2048}, 7)));
  EXPECT_TRUE(fake_.Writes().empty());
  EXPECT_EQ(sleeps_, std::vector<int64_t>{100});

  // Round trip: importing the saved file hands the same bytes to the device.
  EXPECT_EQ(device.WriteDevice(3).status, WriteStatus::kDone);  // the held path
  // The device keeps the last image path, so an import with no path reuses the file just saved and
  // sends exactly its bytes.
  EXPECT_EQ(fake_.inputs["Device_Set_Device_Data_27Q"], saved);
}

// Code 0 commits with an init followed by WriteMCUDevice_27Q. Codes 1, 4 and 5 restore default
// images 1, 2 and 3, each sent with flag 1.
TEST_F(Mouse27QTest, Write_CommitAndRestoreCodes) {
  Mouse27QDevice device(dll_, store_, Options());
  EXPECT_TRUE(device.WriteDevice(0).Ok());
  EXPECT_EQ(fake_.Names(), (std::vector<std::string>{"InitMCUDevice_27Q", "WriteMCUDevice_27Q"}));
  for (auto [code, n] : std::vector<std::pair<int, int>>{{1, 1}, {4, 2}, {5, 3}}) {
    SCOPED_TRACE(code);
    WriteBytes(instance_ / ("MRVX27qData_Cfg" + std::to_string(n) + ".bin"), Pattern(2048, n));
    // Calls are cleared per code, but the device object is reused, so each restore must pick its
    // own default file rather than a held path.
    fake_.calls.clear();
    EXPECT_TRUE(device.WriteDevice(code).Ok());
    EXPECT_EQ(fake_.inputs["Device_Set_Device_Data_27Q"], Pattern(2048, n));
    EXPECT_EQ(fake_.CallsOf("Device_Set_Device_Data_27Q")[0], "Device_Set_Device_Data_27Q(2048,1)");
  }
}

TEST_F(Mouse27QTest, Setters_SensitivityStopsAtFirstFailureAndPressTypesUseTheSharedGunKey) {
  store_.stage_count = 3;
  store_.current_stage = 1;
  store_.dpi_stages = {DpiStage{1, 2, 3, 10}, DpiStage{4, 5, 6, 20}, DpiStage{7, 8, 9, 30}};
  // The second colour write fails. Stage writes stop at the first failure, so stage 3 is never
  // sent and WriteSensitivity reports false.
  fake_.faults["Device_Set_CPI_RGB_27Q"] = {1, 1, 3};
  Mouse27QDevice device(dll_, store_, Options());
  EXPECT_FALSE(device.WriteSensitivity());
  // The order is step count, current stage, then for each stage its value with the 0-based index
  // followed by its colour with the 1-based number.
  EXPECT_EQ(fake_.Writes(),
            (std::vector<std::string>{
                "Device_Set_CPI_Step_27Q(3)", "Device_Set_Current_CPI_27Q(1)",
                "Device_Set_CPI_Value_27Q(10,0)", "Device_Set_CPI_RGB_27Q(1,2,3,1)",
                "Device_Set_CPI_Value_27Q(20,1)", "Device_Set_CPI_RGB_27Q(4,5,6,2)"}));

  fake_.calls.clear();
  store_.middle_press_type = 1;
  SharedConfigValues::Instance().gun_key_press_type.store(1);
  device.WritePressTypes();
  // The CPI key press type comes from the store's default 0, while the gun key's 1 comes from the
  // shared value rather than the store.
  EXPECT_EQ(fake_.Writes(), (std::vector<std::string>{"Device_Set_MiddleKey_Press_Type_27Q(1)",
                                                      "Device_Set_CPIKey_Press_Type_27Q(0)",
                                                      "Device_Set_GunKey_Press_Type_27Q(1)"}));
  // The shared singleton outlives this test, so it is put back to 0 for the tests that follow.
  SharedConfigValues::Instance().gun_key_press_type.store(0);

  fake_.calls.clear();
  store_.key_lists[0] = {KeySlot{{1, 2, 3, 0}, 0}, KeySlot{{4, 5, 6, 0}, 1}};
  store_.key_lists[1] = {KeySlot{{7, 8, 9, 0}, 0}, KeySlot{{1, 1, 1, 0}, 1}};
  device.WriteProfileKeys();
  // Buttons form the outer loop and profiles the inner one: profile 0 then profile 1 for button 0,
  // then the same for button 1. Only three function bytes are sent.
  EXPECT_EQ(fake_.Writes(), (std::vector<std::string>{"Device_Set_Pro_File_Data_27Q(0,0,1,2,3)",
                                                      "Device_Set_Pro_File_Data_27Q(1,0,7,8,9)",
                                                      "Device_Set_Pro_File_Data_27Q(0,1,4,5,6)",
                                                      "Device_Set_Pro_File_Data_27Q(1,1,1,1,1)"}));
}

// --- 27Q Driver ---------------------------------------------------------------------------

TEST_F(Mouse27QTest, DriverRead_InitCarriesTheModeBytesAndNoCallbackIsRegistered) {
  driver_store_.mode_bytes = {3, 0x12, 7, 9};
  Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  // The init takes two fixed leading values and then the four stored mode bytes, so 0x12 appears
  // as 18. The Driver read ends with the key mode and registers no callback.
  EXPECT_EQ(fake_.calls.front().Text(), "InitMCUDevice_27Q_Driver(14878,637,3,18,7,9)");
  EXPECT_EQ(fake_.calls[1].name, "ReadMCUDevice_27Q_Driver");
  EXPECT_EQ(fake_.Names().back(), "Device_Get_Key_Mode_27Q_Driver");
  EXPECT_EQ(driver_store_.key_lists[0].size(), 5u);
  EXPECT_EQ(driver_store_.dpi_stages.size(), 7u);
}

// Bytes 160 to 163 of an imported Driver image are its mode bytes. They replace the stored ones,
// are saved to the app-data copy and are used by the init of both the import and the next read.
TEST_F(Mouse27QTest, DriverImport_TakesModeBytesFromTheImageAndStoresThem) {
  // 3000 bytes is neither the 2048 of the 27Q nor the 40960 saved Driver size. The test shows the
  // Driver sends the file's own length without padding.
  auto image = Pattern(3000, 1);
  image[160] = 1;
  image[161] = 2;
  image[162] = 3;
  image[163] = 4;
  WriteBytes(instance_ / "drv.bin", image);
  Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
  EXPECT_EQ(device.WriteDevice(3, true, instance_ / "drv.bin").status, WriteStatus::kDone);
  EXPECT_EQ(fake_.calls.front().Text(), "InitMCUDevice_27Q_Driver(14878,637,1,2,3,4)");
  // The file's own length goes to the library.
  EXPECT_EQ(fake_.CallsOf("Device_Set_Device_Data_27Q_Driver"),
            std::vector<std::string>{"Device_Set_Device_Data_27Q_Driver(3000,0)"});
  EXPECT_EQ(fake_.inputs["Device_Set_Device_Data_27Q_Driver"], image);
  // The Driver import waits 100 ms after its write, where the 27Q import waits 500 ms.
  EXPECT_EQ(sleeps_.front(), 100);
  EXPECT_EQ(driver_store_.mode_bytes, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(ReadBytes(app_data_.Path() / "Tavrix_MacroBin" / "DriverTempCPIAndLedData.bin"),
            (std::vector<uint8_t>{1, 2, 3, 4}));
  // The next connect uses them.
  fake_.calls.clear();
  device.ReadDevice();
  EXPECT_EQ(fake_.calls.front().Text(), "InitMCUDevice_27Q_Driver(14878,637,1,2,3,4)");
}

// An image too short to hold the mode bytes carries none: the device is connected and
// written with the bytes the user has, and they are kept.
TEST_F(Mouse27QTest, DriverImport_ShortImageKeepsTheModeBytes) {
  driver_store_.mode_bytes = {3, 0x12, 7, 9};
  // 163 bytes ends one byte short of holding byte 163, the last mode byte, so it is the longest
  // image that still carries none.
  for (std::size_t length : {std::size_t{10}, std::size_t{163}}) {
    SCOPED_TRACE(length);
    WriteBytes(instance_ / "short.bin", Pattern(length, 1));
    fake_.calls.clear();
    Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
    EXPECT_EQ(device.WriteDevice(3, true, instance_ / "short.bin").status, WriteStatus::kDone);
    EXPECT_EQ(fake_.calls.front().Text(), "InitMCUDevice_27Q_Driver(14878,637,3,18,7,9)");
    EXPECT_EQ(driver_store_.mode_bytes, (std::array<uint8_t, 4>{3, 0x12, 7, 9}));
    EXPECT_EQ(ReadBytes(app_data_.Path() / "Tavrix_MacroBin" / "DriverTempCPIAndLedData.bin"),
              (std::vector<uint8_t>{3, 0x12, 7, 9}));
  }
}

TEST_F(Mouse27QTest, DriverImport_OversizedImageIsRefused) {
  // One byte over the 40960-byte Driver image. It is refused before any library call.
  WriteBytes(instance_ / "big.bin", Pattern(40961, 1));
  Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
  EXPECT_EQ(device.Import(instance_ / "big.bin", 0), WriteStatus::kFileTooLong);
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(Mouse27QTest, DriverSave_PutsTheModeBytesIntoTheImage) {
  driver_store_.mode_bytes = {5, 6, 7, 8};
  Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
  // The second argument is whether the Driver is connected. When it is false, a save fails without
  // calling the library or creating the file.
  EXPECT_EQ(device.WriteDevice(2, false, instance_ / "s.bin").status, WriteStatus::kNotConnected);
  EXPECT_FALSE(std::filesystem::exists(instance_ / "s.bin"));

  EXPECT_EQ(device.WriteDevice(2, true, instance_ / "s.bin").status, WriteStatus::kDone);
  const auto saved = ReadBytes(instance_ / "s.bin");
  // The saved image is the library's 40960 bytes with the stored mode bytes written over bytes 160
  // to 163. Byte 164 shows the rest comes straight from the library.
  ASSERT_EQ(saved.size(), 40960u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 160, saved.begin() + 164),
            (std::vector<uint8_t>{5, 6, 7, 8}));
  EXPECT_EQ(saved[164],
            static_cast<uint8_t>(fake_.Output("Device_Get_Device_Data_27Q_Driver", {40960}, 164)));
  EXPECT_EQ(fake_.CallsOf("Device_Get_Device_Data_27Q_Driver"),
            std::vector<std::string>{"Device_Get_Device_Data_27Q_Driver(40960)"});
}

TEST_F(Mouse27QTest, DriverCommit_SendsModeBytesThenWritesAndStoresTheFile) {
  driver_store_.mode_bytes = {2, 9, 0, 1};
  Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
  // Without a connection, the commit makes no call at all.
  EXPECT_EQ(device.WriteDevice(0, false).status, WriteStatus::kNotConnected);
  EXPECT_TRUE(fake_.calls.empty());

  EXPECT_TRUE(device.WriteDevice(0, true).Ok());
  // The commit sends the mode bytes before committing, then stores them in the app-data copy.
  EXPECT_EQ(fake_.Writes(), (std::vector<std::string>{"Device_WriteLedCPIData_27Q_Driver(2,9,0,1)",
                                                      "WriteMCUDevice_27Q_Driver()"}));
  EXPECT_EQ(ReadBytes(app_data_.Path() / "Tavrix_MacroBin" / "DriverTempCPIAndLedData.bin"),
            (std::vector<uint8_t>{2, 9, 0, 1}));
}

// LoadModeBytes reports false when neither copy exists. It falls back to the instance folder's
// copy, and the app-data copy wins once both exist.
TEST_F(Mouse27QTest, DriverModeBytes_AppDataCopyWinsElseTheInstanceCopy) {
  Mouse27QDriverDevice device(driver_dll_, driver_store_, Options());
  EXPECT_FALSE(device.LoadModeBytes());
  WriteBytes(instance_ / "DriverTempCPIAndLedData.bin", {1, 1, 1, 1});
  EXPECT_TRUE(device.LoadModeBytes());
  EXPECT_EQ(driver_store_.mode_bytes, (std::array<uint8_t, 4>{1, 1, 1, 1}));
  std::filesystem::create_directories(app_data_.Path() / "Tavrix_MacroBin");
  WriteBytes(app_data_.Path() / "Tavrix_MacroBin" / "DriverTempCPIAndLedData.bin", {2, 2, 2, 2});
  EXPECT_TRUE(device.LoadModeBytes());
  EXPECT_EQ(driver_store_.mode_bytes, (std::array<uint8_t, 4>{2, 2, 2, 2}));
}

}  // namespace
}  // namespace korvane::config
