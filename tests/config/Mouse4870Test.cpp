// Tests of the 4870 sequences' differences from 4820 against a recording fake library.
#include <gtest/gtest.h>

#include "config/Mouse4870Device.h"
#include "tests/config/FakeLibrary.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using testing::FakeLibrary;
using testing::Pattern;
using testing::TestFolder;
using testing::WriteBytes;

// Fixture for the 4870 sequences. It binds the entry points to the recording fake and gives each
// test its own folder, its own store and a counter of pointer-default restores.
class Mouse4870Test : public ::testing::Test {
 protected:
  Mouse4870Test() {
    // Bind runs on dll_ before any device is built, so every device call in these tests is
    // recorded by the fake and can be checked through fake_.
    FakeLibrary::Bind(dll_);
    // With four keys, a read fills each key list with four slots, which the read test checks.
    store_.key_count = 4;
  }

  SequenceOptions Options() {
    SequenceOptions options;
    // A no-op sleep makes the sequences' waits return at once.
    options.sleep = [](std::chrono::milliseconds) {};
    // Default images such as MRVX4870BData_Cfg2.bin are written here, so DefaultPath finds them in
    // the test folder.
    options.instance_folder = folder_.Path();
    // Counts restores so that tests can tell whether the pointer settings were reset.
    options.hooks.restore_pointer_defaults = [this] { ++pointer_defaults_; };
    return options;
  }

  TestFolder folder_;
  FakeLibrary fake_;
  devicelib::EntryPoints4870 dll_;
  MouseConfig4870 store_;
  int pointer_defaults_ = 0;
};

TEST_F(Mouse4870Test, Read_ThreeKeyListsTenFireMacrosAndOneSpeed) {
  Mouse4870Device device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  // The 4870 read fills all three key lists.
  for (const auto& list : store_.key_lists) EXPECT_EQ(list.size(), 4u);
  ASSERT_EQ(store_.fire_macros.size(), 10u);
  // The 4870 data field is 32 bytes.
  EXPECT_EQ(store_.fire_macros[2].data[31],
            static_cast<uint8_t>(fake_.Output("Device_Get_Fire_Macro_Data_4870", {2}, 31)));
  // The fake's output for the breath-rate getter at index 0 becomes the store's LED speed.
  EXPECT_EQ(store_.led_speed, fake_.Output("Device_Get_LED_Breath_Rate_4870", {}, 0));
  // The breath-mode getter is the last call of the read.
  EXPECT_EQ(fake_.Names().back(), "Device_Get_LED_Breath_Mode_4870");
}

TEST_F(Mouse4870Test, Read_UnexpectedWithoutAnImageToWriteKeepsThePointerSettings) {
  // An unexpected result from ReadDeviceData_4870 sends the read down the path that restores
  // defaults from the held image.
  fake_.results["ReadDeviceData_4870"] = devicelib::kResultUnexpected;
  // There are two cases with no image to import: an empty path and a path to a file that was never
  // written.
  for (const std::filesystem::path& held : {std::filesystem::path(), folder_ / "gone.bin"}) {
    SCOPED_TRACE(held);
    Mouse4870Device device(dll_, store_, Options());
    device.SetImagePath(held);
    EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
    EXPECT_EQ(pointer_defaults_, 0);
    // Without an image, nothing is written and the pointer settings are not reset, although the
    // outcome still reports restored defaults.
    EXPECT_TRUE(fake_.Writes().empty());
  }
}

TEST_F(Mouse4870Test, Read_UnexpectedImportsTheHeldPathWithFlagOne) {
  const auto held = folder_ / "MRVX4870BData_Cfg3.bin";
  // The file holds 2048 bytes of pattern 5, so the test can prove that the import passes on the
  // file's exact bytes.
  WriteBytes(held, Pattern(2048, 5));
  fake_.results["ReadDeviceData_4870"] = devicelib::kResultUnexpected;
  Mouse4870Device device(dll_, store_, Options());
  device.SetImagePath(held);

  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(pointer_defaults_, 1);
  // The import is a single configuration write with flag 1, and it resets the pointer settings
  // once.
  EXPECT_EQ(fake_.Writes(), std::vector<std::string>{"EEPROM_Write_Configuration_4870(1)"});
  EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4870"], Pattern(2048, 5));
}

TEST_F(Mouse4870Test, Write_ResetButtonsImportTheChosenDefaultWithCodeNine) {
  WriteBytes(folder_ / "MRVX4870BData_Cfg2.bin", Pattern(2048, 2));
  Mouse4870Device device(dll_, store_, Options());
  // Code 9 with a chosen default image imports that file. The outcome asks the page to wait for
  // the mouse to reset.
  const WriteOutcome outcome = device.WriteDevice({.code = 9, .image_path = device.DefaultPath(2)});
  EXPECT_TRUE(outcome.Ok());
  EXPECT_TRUE(outcome.waits_for_reset);
  EXPECT_EQ(fake_.Writes(), std::vector<std::string>{"EEPROM_Write_Configuration_4870(1)"});
  EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4870"], Pattern(2048, 2));
}

TEST_F(Mouse4870Test, Write_ImportWhileNotConnectedTouchesNothing) {
  WriteBytes(folder_ / "user.bin", Pattern(2048, 1));
  Mouse4870Device device(dll_, store_, Options());
  const WriteOutcome outcome =
      device.WriteDevice({.code = 11, .image_path = folder_ / "user.bin", .page_connected = false});
  EXPECT_EQ(outcome.status, WriteStatus::kNotConnected);
  EXPECT_FALSE(outcome.waits_for_reset);
  // With the page disconnected, the device makes no library call at all, not even a read.
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(Mouse4870Test, Write_LedSendsSpeedAndModeOnly) {
  store_.led_speed = 5;
  store_.led_brightness = 1;
  store_.led_mode = 2;
  Mouse4870Device device(dll_, store_, Options());
  // Code 8 sends the speed (5) and the mode (2). The brightness of 1 is set in the store but is
  // not sent.
  device.WriteDevice({.code = 8});
  EXPECT_EQ(fake_.Writes(), (std::vector<std::string>{"Device_Set_LED_Breath_Rate_4870(5)",
                                                      "Device_Set_LED_Breath_Mode_4870(2)"}));
}

// A setting the mouse refuses is reported as refused, so the page reads back what the mouse
// really holds instead of showing the change as done.
TEST_F(Mouse4870Test, Write_ARefusedSettingIsReported) {
  struct Case {
    int code;
    const char* refused;
  };
  // Code 8 appears twice because either LED setter can refuse. Each refusal on its own must fail
  // the write.
  const Case cases[] = {
      {1, "Devcie_Set_Key_Mode_4870"},        {2, "Device_Set_Number_CPI_4870"},
      {3, "Devcie_Set_Macro_Key_4870"},       {4, "Device_Set_Fire_Key_Data_4870"},
      {8, "Device_Set_LED_Breath_Mode_4870"}, {8, "Device_Set_LED_Breath_Rate_4870"},
  };
  // One key slot lets codes 1 and 3 find something to write at key_to_write 0.
  store_.key_lists[0] = {KeySlot{{1, 1, 0, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    // The faults are cleared for each case, so only the named function refuses.
    fake_.faults.clear();
    fake_.faults[c.refused] = {};
    Mouse4870Device device(dll_, store_, Options());
    const WriteOutcome outcome =
        device.WriteDevice({.code = c.code, .key_to_write = 0, .fire_boxes = {3, 50, 0}});
    EXPECT_EQ(outcome.status, WriteStatus::kDeviceFailed);
    EXPECT_FALSE(outcome.waits_for_reset);
  }
}

}  // namespace
}  // namespace korvane::config
