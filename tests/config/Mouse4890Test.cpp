// Tests of the 4890 sequences' differences from 4820 against a recording fake library.
#include <gtest/gtest.h>

#include "config/Mouse4890Device.h"
#include "tests/config/FakeLibrary.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using testing::FakeLibrary;
using testing::Pattern;
using testing::TestFolder;
using testing::WriteBytes;

// Fixture for the 4890 sequences, built the same way as the 4870 one: fake-bound entry points,
// four keys, no-op sleep, a test folder and a restore counter.
class Mouse4890Test : public ::testing::Test {
 protected:
  Mouse4890Test() {
    FakeLibrary::Bind(dll_);
    store_.key_count = 4;
  }

  SequenceOptions Options() {
    SequenceOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    options.instance_folder = folder_.Path();
    options.hooks.restore_pointer_defaults = [this] { ++pointer_defaults_; };
    return options;
  }

  TestFolder folder_;
  FakeLibrary fake_;
  devicelib::EntryPoints4890 dll_;
  MouseConfig4890 store_;
  int pointer_defaults_ = 0;
};

TEST_F(Mouse4890Test, Read_TwoKeyListsSevenFireMacrosComboKeysAndRandomTime) {
  // Every call to the combo-key getter returns these four bytes.
  fake_.fixed["Devcie_Get_Combo_Key_4890"] = {0x07, 0xD1, 0xF0, 0x18};
  // Profile 3 is set to one slot beforehand, so a read that skipped it leaves the size at 1.
  store_.key_lists[2] = {KeySlot{{1, 1, 0, 0}, 0}};
  Mouse4890Device device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  EXPECT_EQ(store_.key_lists[0].size(), 4u);
  EXPECT_EQ(store_.key_lists[1].size(), 4u);
  EXPECT_EQ(store_.key_lists[2].size(), 1u);  // profile 3 is not read
  EXPECT_EQ(store_.fire_macros.size(), 7u);
  // The bytes are assembled lowest first: 0x07 | 0xD1<<8 | 0xF0<<16 | 0x18<<24 gives 0x18F0D107.
  EXPECT_EQ(store_.combo_key2, 0x18F0D107u);  // least significant byte first
  EXPECT_EQ(store_.random_time, fake_.Output("Device_Get_Increased_Random_Time", {}, 0));
  // Only combo keys 2 and 4 are read, in that order.
  EXPECT_EQ(
      fake_.CallsOf("Devcie_Get_Combo_Key_4890"),
      (std::vector<std::string>{"Devcie_Get_Combo_Key_4890(2)", "Devcie_Get_Combo_Key_4890(4)"}));
}

TEST_F(Mouse4890Test, Lighting_KindFlagIsZeroOnlyForRgb) {
  // Only the text RGB, in any letter case, gives flag 0. An empty string, RGBW and mono all give
  // 1.
  const std::vector<std::pair<std::string, int>> cases{{"RGB", 0}, {"rgb", 0},  {"Rgb", 0},
                                                       {"", 1},    {"RGBW", 1}, {"mono", 1}};
  for (const auto& [text, flag] : cases) {
    SCOPED_TRACE(text);
    store_.led_kind_text = text;
    store_.led_speed = 3;
    store_.led_brightness = 1;
    store_.led_mode = 2;
    fake_.calls.clear();
    Mouse4890Device device(dll_, store_, Options());
    // The flag travels both ways. It is the argument of the breath-rate getter on read, and the
    // last argument of the breath-rate setter on write, after speed and brightness.
    device.ReadLighting();
    device.WriteDevice({.code = 8});
    const std::string f = std::to_string(flag);
    EXPECT_EQ(fake_.CallsOf("Device_Get_LED_Breath_Rate_4890")[0],
              "Device_Get_LED_Breath_Rate_4890(" + f + ")");
    EXPECT_EQ(fake_.Writes(),
              (std::vector<std::string>{
                  "Device_Set_LED_Breath_Rate_4890(" + std::to_string(store_.led_speed) + "," +
                      std::to_string(store_.led_brightness) + "," + f + ")",
                  "Device_Set_LED_Breath_Mode_4890(" + std::to_string(store_.led_mode) + ")"}));
  }
}

// One key-switch case: the options sent, the combo keys 2 and 4 expected afterwards, and the
// expected b3 bytes.
struct SwitchCase {
  const char* name;
  KeySwitchOptions options;
  uint32_t combo2, combo4;
  // b3 of the middle, back, forward, DPI and gun buttons afterwards
  std::array<uint8_t, 5> b3;
};

TEST_F(Mouse4890Test, KeySwitchModes_SetComboKeysAndButtonBytes) {
  // Every case starts from combo 2 at 0xBB and combo 4 at 0xAA. A different value proves the write
  // changed that key, as in "back led", which sets combo 2 to 14 and keeps combo 4 at 0xAA. "none"
  // leaves both keys alone.
  const std::vector<SwitchCase> cases{
      {"back led",
       {.back_led = true, .back_mode = true, .forward_mode = true},
       14,
       0xAA,
       {0, 2, 0, 0, 0}},
      {"middle", {.middle_mode = true}, 0, 0x18F0D107, {8, 0, 0, 0, 8}},
      {"cpi+", {.cpi_plus_mode = true}, 0, 0x18F0D107, {0, 0, 0, 8, 8}},
      {"forward", {.forward_mode = true}, 0x18F0D107, 0, {0, 0, 2, 0, 2}},
      {"none", {}, 0xBB, 0xAA, {0, 0, 0, 0, 0}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    store_.combo_key2 = 0xBB;
    store_.combo_key4 = 0xAA;
    // The first five slots use the press types of the middle, back, forward, DPI and gun buttons,
    // all with b3 of 9. The sixth slot has a type the switch does not touch.
    store_.key_lists[0] = {KeySlot{{1, 4, 0, 9}, 0},  KeySlot{{1, 8, 0, 9}, 1},
                           KeySlot{{1, 16, 0, 9}, 2}, KeySlot{{9, 0, 0, 9}, 3},
                           KeySlot{{11, 0, 0, 9}, 4}, KeySlot{{2, 1, 0, 9}, 5}};
    fake_.calls.clear();
    Mouse4890Device device(dll_, store_, Options());
    device.WriteDevice({.code = 12, .key_switch = c.options});
    EXPECT_EQ(store_.combo_key2, c.combo2);
    EXPECT_EQ(store_.combo_key4, c.combo4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store_.key_lists[0][i].function[3], c.b3[i]) << i;
    EXPECT_EQ(store_.key_lists[0][5].function[3], 9);  // other types are left alone
    // Formats a combo-key setter call with the value's bytes lowest first. For example, 0x18F0D107
    // gives (which,7,209,240,24).
    auto bytes = [](int which, uint32_t v) {
      return "Devcie_Set_Combo_Key_4890(" + std::to_string(which) + "," + std::to_string(v & 0xFF) +
             "," + std::to_string((v >> 8) & 0xFF) + "," + std::to_string((v >> 16) & 0xFF) + "," +
             std::to_string(v >> 24) + ")";
    };
    // The two combo keys, then every slot whose press type changed (all five had 9).
    std::vector<std::string> writes{bytes(2, c.combo2), bytes(4, c.combo4)};
    // Each button slot is written through the macro-key setter as profile 1, slot i+1, with its
    // four function bytes.
    for (int i = 0; i < 5; ++i) {
      const auto& f = store_.key_lists[0][i].function;
      writes.push_back("Devcie_Set_Macro_Key_4890(1," + std::to_string(i + 1) + "," +
                       std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
                       std::to_string(f[2]) + "," + std::to_string(f[3]) + ")");
    }
    // The exact order is checked: both combo keys first, then the five slots.
    EXPECT_EQ(fake_.Writes(), writes);
  }
}

// The device keeps only combo keys; the options sent are remembered in the store, and a read
// forgets them when the combo keys it finds are not what sending them leaves.
TEST_F(Mouse4890Test, KeySwitchChoice_KeptByAReadWhileTheComboKeysAgree) {
  struct Case {
    const char* name;
    KeySwitchOptions sent;
    // Both combo-key getters return these same bytes during the read.
    std::vector<std::int32_t> combo_read;  // the bytes both combo keys read back
    bool kept;
    bool led_shown;  // the back-key LED option shown after the read
  };
  // "LED" agrees because combo 2 reads 14, the value the back LED option writes. "middle"
  // disagrees because combo 4 reads 0 instead of 0x18F0D107. Gun mode writes no combo key, so any
  // reading agrees with it.
  const std::vector<Case> cases{
      {"LED, combo 2 is 14", {.back_led = true}, {14, 0, 0, 0}, true, true},
      {"LED, combo 2 changed elsewhere", {.back_led = true}, {1, 1, 0, 0}, false, false},
      {"middle, combo 4 is 0", {.middle_mode = true}, {0, 0, 0, 0}, false, false},
      {"fire key alone sets no combo key", {.gun_mode = true}, {1, 1, 0, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The choice is cleared before each case, so the assertion at 284 proves the write stored it.
    store_.key_switch_choice.reset();
    fake_.fixed["Devcie_Get_Combo_Key_4890"] = c.combo_read;
    Mouse4890Device device(dll_, store_, Options());
    ASSERT_TRUE(device.WriteDevice({.code = 12, .key_switch = c.sent}).Ok());
    ASSERT_TRUE(store_.key_switch_choice.has_value());
    ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
    EXPECT_EQ(store_.key_switch_choice.has_value(), c.kept);
    const KeySwitchOptions shown = ShownKeySwitchOptions(store_);
    EXPECT_EQ(shown.back_led, c.led_shown);
    // gun_mode is only compared when the choice survives. Once it is forgotten, the shown options
    // come from the combo keys alone.
    if (c.kept) {
      EXPECT_EQ(shown.gun_mode, c.sent.gun_mode);
    }
  }
}

TEST_F(Mouse4890Test, KeySwitchChoice_ARefusedComboKeyIsToldAndForgetsTheChoice) {
  // A choice is already stored, so the test can show that the refusal clears it rather than
  // keeping the old middle choice or storing the new one.
  store_.key_switch_choice = KeySwitchOptions{.middle_mode = true};
  fake_.faults["Devcie_Set_Combo_Key_4890"] = {};
  Mouse4890Device device(dll_, store_, Options());
  EXPECT_EQ(device.WriteDevice({.code = 12, .key_switch = {.back_led = true}}).status,
            WriteStatus::kDeviceFailed);
  EXPECT_FALSE(store_.key_switch_choice.has_value());
}

TEST(KeySwitchOptions, Resolve_LedAndBackForwardExcludeEachOther) {
  // When the back LED and back mode are both asked for, the LED wins and back mode is dropped.
  const KeySwitchOptions led = ResolveKeySwitchOptions({.back_led = true, .back_mode = true});
  EXPECT_TRUE(led.back_led);
  EXPECT_FALSE(led.back_mode);
  const KeySwitchOptions back = ResolveKeySwitchOptions({.forward_mode = true});
  EXPECT_FALSE(back.back_led);
  EXPECT_TRUE(back.forward_mode);
}

TEST_F(Mouse4890Test, Write_RandomTimeAndRestoreCodes) {
  for (int n : {1, 2, 3}) {
    // Writes one default image per slot with its own pattern, so each restore code can be matched
    // to its file.
    WriteBytes(folder_ / ("MRVX48x9207CData_Cfg" + std::to_string(n) + ".bin"), Pattern(2048, n));
  }
  store_.random_time = 42;
  Mouse4890Device device(dll_, store_, Options());
  device.WriteDevice({.code = 13});
  EXPECT_EQ(fake_.Writes(), std::vector<std::string>{"Device_Set_Increased_Random_Time(42)"});
  // Codes 9, 14 and 15 import Cfg1, Cfg2 and Cfg3 respectively. Each import is one configuration
  // write with flag 1 that then waits for the reset.
  for (auto [code, n] : std::vector<std::pair<int, int>>{{9, 1}, {14, 2}, {15, 3}}) {
    SCOPED_TRACE(code);
    fake_.calls.clear();
    EXPECT_TRUE(device.WriteDevice({.code = code}).waits_for_reset);
    EXPECT_EQ(fake_.Writes(), std::vector<std::string>{"EEPROM_Write_Configuration_4890(1)"});
    EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4890"], Pattern(2048, n));
  }
}

TEST_F(Mouse4890Test, RestoreResetsThePointerSettingsOnlyWhenTheImageWasWritten) {
  fake_.results["ReadDeviceData_4890"] = devicelib::kResultUnexpected;
  Mouse4890Device device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  // With no Cfg2 file, code 14 reports the file missing and leaves the pointer settings alone.
  EXPECT_EQ(device.WriteDevice({.code = 14}).status, WriteStatus::kFileMissing);
  EXPECT_EQ(pointer_defaults_, 0);

  WriteBytes(folder_ / "MRVX48x9207CData_Cfg1.bin", Pattern(2048, 1));
  // Once Cfg1 exists, code 9 succeeds and the pointer settings are reset exactly once.
  EXPECT_TRUE(device.WriteDevice({.code = 9}).Ok());
  EXPECT_EQ(pointer_defaults_, 1);
}

TEST_F(Mouse4890Test, Image_SaveUsesTheDeviceDataCall) {
  Mouse4890Device device(dll_, store_, Options());
  EXPECT_EQ(device.Save(folder_ / "s.bin"), WriteStatus::kDone);
  // Save fetches the 2048-byte image through the device-data getter and never calls the EEPROM
  // save.
  EXPECT_EQ(fake_.CallsOf("Devcie_Get_Device_Data_4890"),
            std::vector<std::string>{"Devcie_Get_Device_Data_4890(2048)"});
  EXPECT_TRUE(fake_.CallsOf("EEPROM_Save_Configuration_4890").empty());
}

// A setting the mouse refuses is reported as refused, so the page reads back what the mouse
// really holds instead of showing the change as done.
TEST_F(Mouse4890Test, Write_ARefusedSettingIsReported) {
  struct Case {
    int code;
    const char* refused;
  };
  // These are the 4870 cases plus the combo-key setter for code 12 and the random-time setter for
  // code 13.
  const Case cases[] = {
      {1, "Devcie_Set_Key_Mode_4890"},        {2, "Device_Set_Number_CPI_4890"},
      {3, "Devcie_Set_Macro_Key_4890"},       {4, "Device_Set_Fire_Key_Data_4890"},
      {8, "Device_Set_LED_Breath_Mode_4890"}, {8, "Device_Set_LED_Breath_Rate_4890"},
      {12, "Devcie_Set_Combo_Key_4890"},      {13, "Device_Set_Increased_Random_Time"},
  };
  store_.key_lists[0] = {KeySlot{{1, 1, 0, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    fake_.faults.clear();
    fake_.faults[c.refused] = {};
    Mouse4890Device device(dll_, store_, Options());
    const WriteOutcome outcome =
        device.WriteDevice({.code = c.code, .key_to_write = 0, .fire_boxes = {3, 50, 0}});
    EXPECT_EQ(outcome.status, WriteStatus::kDeviceFailed);
    EXPECT_FALSE(outcome.waits_for_reset);
  }
}

}  // namespace
}  // namespace korvane::config
