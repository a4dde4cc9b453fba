// Tests of the 4820 read, write and image sequences against a recording fake library.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "config/Mouse4820Device.h"
#include "config/SharedConfigValues.h"
#include "tests/config/FakeLibrary.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using testing::FakeFault;
using testing::FakeLibrary;
using testing::Pattern;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

// Each key list of the 4820 holds eight buttons, so three profiles give the 24 key reads expected
// below.
constexpr int kKeys = 8;

// Empty callbacks: only their addresses are handed through the hooks, for the final callback
// registration and the reset wait after a report-rate write.
void ChangeCallback(int32_t*, int32_t*, void*) {}
void ResetCallback(int32_t*, void*) {}

class Mouse4820Test : public ::testing::Test {
 protected:
  Mouse4820Test() {
    FakeLibrary::Bind(dll_);
    // These ids reach the init as decimal 4660 and 18464, followed by the fire-panel flag 1.
    store_.vendor_id = 0x1234;
    store_.product_id = 0x4820;
    store_.fire_panel_flag = 1;
    store_.key_count = kKeys;
    fake_.fixed["ReadDeviceData_4820"] = {0, 0, 0};  // simple LED model
    // A key mode of 1 becomes the current profile, as the field check below shows.
    fake_.fixed["Devcie_Get_Key_Mode_4820"] = {1};
    // The reset-wait flag is process-wide shared state, so every test starts from 0 whatever the
    // previous test left.
    SharedConfigValues::Instance().waiting_for_reset.store(0);
  }

  SequenceOptions Options() {
    SequenceOptions options;
    options.sleep = [this](std::chrono::milliseconds ms) { sleeps_.push_back(ms.count()); };
    options.instance_folder = folder_.Path();
    options.hooks.clear_macro_list = [this] { events_.push_back("clear macros"); };
    options.hooks.read_macro_list = [this] { events_.push_back("read macros"); };
    options.hooks.restore_pointer_defaults = [this] { events_.push_back("pointer defaults"); };
    options.hooks.change_callback = &ChangeCallback;
    options.hooks.reset_callback = &ResetCallback;
    return options;
  }

  // The fake's outputs depend only on name, arguments and index, so expected store values can be
  // recomputed rather than written out.
  int32_t Out(const std::string& name, std::vector<int64_t> args, int index) {
    return fake_.Output(name, args, index);
  }

  TestFolder folder_;
  FakeLibrary fake_;
  devicelib::EntryPoints4820 dll_;
  MouseConfig4820 store_;
  std::vector<int64_t> sleeps_;
  std::vector<std::string> events_;
};

// Collapses runs of the same name into "name xN", so an order reads at a glance.
std::vector<std::string> Runs(const std::vector<std::string>& names) {
  // Example: {"a", "a", "b"} gives {"a x2", "b"}. Empty input gives an empty result, because flush
  // skips a count of 0.
  std::vector<std::string> runs;
  std::string last;
  int count = 0;
  auto flush = [&] {
    if (count == 0) return;
    runs.push_back(count == 1 ? last : last + " x" + std::to_string(count));
  };
  for (const auto& name : names) {
    if (name == last) {
      ++count;
      continue;
    }
    flush();
    last = name;
    count = 1;
  }
  flush();
  return runs;
}

TEST_F(Mouse4820Test, Read_SimpleModelCallsInPageOrder) {
  Mouse4820Device device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  // Only the prefix and the tail are compared. CPI value and colour are fetched alternately for
  // each stage, so their runs do not collapse, and only the first pair is listed.
  const std::vector<std::string> expected{
      "InitMCUDevice_4820",
      "ReadDeviceData_4820",
      "Devcie_Get_Key_Mode_4820",
      "Device_Get_Fire_Key_Data_4820 x3",
      "Devcie_Get_Macro_Key_4820 x24",
      "Device_Get_Fire_Macro_Data_4820 x10",
      "Device_Get_Current_CPI_Gear_4820",
      "Device_Get_Number_CPI_4820",
      "Device_Get_CPI_Value_4820",
      "Device_Get_CPI_Color_4820",
  };
  const auto runs = Runs(fake_.Names());
  ASSERT_GE(runs.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(runs.begin(), runs.begin() + expected.size()), expected);
  const std::vector<std::string> tail{"Devcie_Get_Report_Rate_4820",
                                      "Device_Get_LED_Breath_Rate_4820",
                                      "Device_Get_LED_Breath_Mode_4820",
                                      "Devcie_Get_Led_Mode_Data_4820", "Device_SetCallBack_4820"};
  EXPECT_EQ(std::vector<std::string>(runs.end() - tail.size(), runs.end()), tail);
  EXPECT_EQ(fake_.CallsOf("InitMCUDevice_4820"),
            std::vector<std::string>{"InitMCUDevice_4820(4660,18464,1)"});
  EXPECT_EQ((std::vector<std::string>{"clear macros", "read macros"}), events_);
  // The simple LED model skips the strip-effect and power reads that the strip model makes.
  EXPECT_TRUE(fake_.CallsOf("Devcie_Get_Uart_Led_Data_4820").empty());
  EXPECT_TRUE(fake_.CallsOf("Devcie_Get_LED_Power_4820").empty());
}

// Key reads use the 1-based profile and button, while fire-slot, stage and fire-macro reads use
// 0-based indexes.
TEST_F(Mouse4820Test, Read_FillsEveryFieldFromItsEntryPoint) {
  Mouse4820Device device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  EXPECT_EQ(store_.current_profile, 1);
  for (int profile = 0; profile < 3; ++profile) {
    ASSERT_EQ(store_.key_lists[profile].size(), static_cast<size_t>(kKeys));
    for (int key = 0; key < kKeys; ++key) {
      const KeySlot& slot = store_.key_lists[profile][key];
      EXPECT_EQ(slot.index, key);
      for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(slot.function[b], static_cast<uint8_t>(Out("Devcie_Get_Macro_Key_4820",
                                                             {profile + 1, key + 1}, b)));
      }
    }
  }
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(store_.fire_slots[slot].count_minus_one,
              Out("Device_Get_Fire_Key_Data_4820", {slot}, 0));
    EXPECT_EQ(store_.fire_slots[slot].interval, Out("Device_Get_Fire_Key_Data_4820", {slot}, 1));
  }
  EXPECT_EQ(store_.current_stage, Out("Device_Get_Current_CPI_Gear_4820", {}, 0));
  EXPECT_EQ(store_.stage_count, Out("Device_Get_Number_CPI_4820", {}, 0));
  ASSERT_EQ(store_.dpi_stages.size(), 7u);
  for (int stage = 0; stage < 7; ++stage) {
    const DpiStage& s = store_.dpi_stages[stage];
    EXPECT_EQ(s.step, Out("Device_Get_CPI_Value_4820", {stage}, 0));
    EXPECT_EQ(s.red, static_cast<uint8_t>(Out("Device_Get_CPI_Color_4820", {stage}, 0)));
    EXPECT_EQ(s.green, static_cast<uint8_t>(Out("Device_Get_CPI_Color_4820", {stage}, 1)));
    EXPECT_EQ(s.blue, static_cast<uint8_t>(Out("Device_Get_CPI_Color_4820", {stage}, 2)));
  }
  EXPECT_EQ(store_.report_rate, Out("Devcie_Get_Report_Rate_4820", {}, 0));
  // The breathing rate reports speed first, then brightness.
  EXPECT_EQ(store_.led_speed, Out("Device_Get_LED_Breath_Rate_4820", {}, 0));
  EXPECT_EQ(store_.led_brightness, Out("Device_Get_LED_Breath_Rate_4820", {}, 1));
  EXPECT_EQ(store_.led_mode, Out("Device_Get_LED_Breath_Mode_4820", {}, 0));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(store_.led_mode_buffer[i],
              static_cast<uint8_t>(Out("Devcie_Get_Led_Mode_Data_4820", {}, i)));
  }
  // Each fire macro keeps the 24 library bytes at the start of a larger data field. The fields a,
  // b, c and e come from outputs 24, 25, 26 and 28.
  ASSERT_EQ(store_.fire_macros.size(), 10u);
  const FireMacroRecord& record = store_.fire_macros[4];
  EXPECT_EQ(record.data[0], static_cast<uint8_t>(Out("Device_Get_Fire_Macro_Data_4820", {4}, 0)));
  EXPECT_EQ(record.data[23], static_cast<uint8_t>(Out("Device_Get_Fire_Macro_Data_4820", {4}, 23)));
  EXPECT_EQ(record.data[24], 0);  // the 24-byte family leaves the rest of the field empty
  EXPECT_EQ(record.a, static_cast<uint8_t>(Out("Device_Get_Fire_Macro_Data_4820", {4}, 24)));
  EXPECT_EQ(record.b, static_cast<uint8_t>(Out("Device_Get_Fire_Macro_Data_4820", {4}, 25)));
  EXPECT_EQ(record.c, Out("Device_Get_Fire_Macro_Data_4820", {4}, 26));
  EXPECT_EQ(record.e, Out("Device_Get_Fire_Macro_Data_4820", {4}, 28));
}

TEST_F(Mouse4820Test, Read_StripModelReadsTwoKeyListsSevenFireMacrosAndTheStrip) {
  // A first read output of 1 selects the strip model. Only two key lists are read, so the preset
  // third list must survive untouched.
  fake_.fixed["ReadDeviceData_4820"] = {1};
  store_.key_lists[2] = {KeySlot{{1, 2, 3, 4}, 0}};
  store_.device_info.macro_view_kind = 1;
  store_.device_info.seven_fire_macros = 1;
  // The power read is fixed at 0 so the flag check below has a known input.
  fake_.fixed["Devcie_Get_LED_Power_4820"] = {0};
  Mouse4820Device device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  EXPECT_TRUE(store_.IsStripModel());
  EXPECT_EQ(store_.device_info.macro_view_kind, 1);  // page fields pass through the library
  EXPECT_EQ(store_.key_lists[0].size(), static_cast<size_t>(kKeys));
  EXPECT_EQ(store_.key_lists[1].size(), static_cast<size_t>(kKeys));
  EXPECT_EQ(store_.key_lists[2], (std::vector<KeySlot>{KeySlot{{1, 2, 3, 4}, 0}}));
  EXPECT_EQ(store_.fire_macros.size(), 7u);
  EXPECT_EQ(fake_.CallsOf("Device_Get_Uart_Led_Voice_Control_4820").size(), 1u);
  EXPECT_EQ(store_.voice_control[1],
            static_cast<uint8_t>(Out("Device_Get_Uart_Led_Voice_Control_4820", {}, 1)));
  ASSERT_EQ(store_.strip_effects.size(), 32u);
  for (int effect : {0, 31}) {
    EXPECT_EQ(store_.strip_effects[effect].present, 1);
    EXPECT_EQ(store_.strip_effects[effect].byte2,
              static_cast<uint8_t>(Out("Devcie_Get_Uart_Led_Data_4820", {effect}, 2)));
  }
  EXPECT_EQ(store_.led_power_flag, 1);  // power value 0 sets the flag

  // The strip model never sends the breathing rate; the power read goes back unchanged.
  fake_.calls.clear();
  // Code 8 sends only the breathing mode on this model, and code 14 sends 0, the value that was
  // read.
  device.WriteDevice({.code = 8});
  device.WriteDevice({.code = 14});
  EXPECT_EQ(fake_.Writes(), (std::vector<std::string>{"Device_Set_LED_Breath_Mode_4820(" +
                                                          std::to_string(store_.led_mode) + ")",
                                                      "Devcie_Set_LED_Power_4820(0)"}));
}

// A single stop-rule scenario: the entry point to fault, the fault, and the check on the store
// after a connected read.
struct StopCase {
  const char* name;
  FakeFault fault;
  std::function<void(const MouseConfig4820&)> check;
};

TEST_F(Mouse4820Test, Read_StopRulesKeepWhatWasReadBefore) {
  const std::vector<StopCase> cases{
      {"Devcie_Get_Macro_Key_4820",
       {3, 2, 5},
       [](const MouseConfig4820& s) {
         EXPECT_EQ(s.key_lists[0].size(), 3u);  // a button failing twice ends the list
         EXPECT_EQ(s.key_lists[1].size(), static_cast<size_t>(kKeys));
       }},
      {"Devcie_Get_Macro_Key_4820",
       {3, 1, 5},
       [](const MouseConfig4820& s) {
         // Failing once: tried again, the list goes on.
         EXPECT_EQ(s.key_lists[0].size(), static_cast<size_t>(kKeys));
         EXPECT_EQ(s.key_lists[1].size(), static_cast<size_t>(kKeys));
       }},
      {"Device_Get_CPI_Color_4820",
       {3, 1, 5},
       [](const MouseConfig4820& s) { EXPECT_EQ(s.dpi_stages.size(), 3u); }},
      {"Device_Get_CPI_Value_4820",
       {0, -1, 5},
       [](const MouseConfig4820& s) { EXPECT_TRUE(s.dpi_stages.empty()); }},
      {"Device_Get_Fire_Key_Data_4820",
       {1, -1, 5},
       [](const MouseConfig4820& s) {
         EXPECT_NE(s.fire_slots[0].interval, 77);
         EXPECT_EQ(s.fire_slots[1].interval, 77);  // unchanged from before the read
         EXPECT_EQ(s.fire_slots[2].interval, 77);
       }},
      {"Device_Get_Fire_Macro_Data_4820",
       {6, -1, 5},
       [](const MouseConfig4820& s) { EXPECT_EQ(s.fire_macros.size(), 6u); }},
      {"Device_Get_LED_Breath_Rate_4820",
       {0, -1, 5},
       [](const MouseConfig4820& s) {
         EXPECT_EQ(s.led_speed, 0);
         EXPECT_EQ(s.led_brightness, 0);
       }},
      {"Device_Get_LED_Breath_Mode_4820",
       {0, -1, 5},
       [](const MouseConfig4820& s) { EXPECT_EQ(s.led_mode, 0); }},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own fake, table and store, so one case's faults and results cannot leak
    // into the next.
    FakeLibrary fake;
    devicelib::EntryPoints4820 dll;
    FakeLibrary::Bind(dll);
    fake.fixed["ReadDeviceData_4820"] = {0};
    fake.faults[c.name] = c.fault;
    MouseConfig4820 store;
    store.key_count = kKeys;
    // The marker values 9 and 77 separate fields the read overwrote from fields it left alone.
    store.led_speed = store.led_brightness = store.led_mode = 9;
    for (auto& slot : store.fire_slots) slot.interval = 77;
    Mouse4820Device device(dll, store, Options());
    EXPECT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
    c.check(store);
  }
}

TEST_F(Mouse4820Test, Read_FailedStripEffectGivesZeroBytes) {
  fake_.fixed["ReadDeviceData_4820"] = {1};
  // The sixth strip effect fails once. It stays present, with its bytes zeroed, while the next
  // effect reads normally.
  fake_.faults["Devcie_Get_Uart_Led_Data_4820"] = {5, 1, 3};
  fake_.faults["Devcie_Get_LED_Power_4820"] = {0, -1, 3};
  store_.led_power_flag = 1;
  Mouse4820Device device(dll_, store_, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  ASSERT_EQ(store_.strip_effects.size(), 32u);
  EXPECT_EQ(store_.strip_effects[5], (StripLed{1, 0, 0, 0}));
  EXPECT_NE(store_.strip_effects[6], (StripLed{1, 0, 0, 0}));
  EXPECT_EQ(store_.led_power_flag, 1);  // a failed power read leaves the flag
}

// A failed init ends the read at once: no further calls and no macro-list hooks.
TEST_F(Mouse4820Test, Read_InitFailureReadsNothing) {
  fake_.faults["InitMCUDevice_4820"] = {0, -1, 5};
  Mouse4820Device device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kNotConnected);
  EXPECT_EQ(fake_.Names(), std::vector<std::string>{"InitMCUDevice_4820"});
  EXPECT_TRUE(events_.empty());
}

// Default image 1 is written with flag 1 right after a second init. Unlike an import or an
// explicit restore code, this restore does not set the reset-wait flag.
TEST_F(Mouse4820Test, Read_UnexpectedRestoresDefaultOneWithoutResetWait) {
  const auto image = Pattern(2048, 3);
  WriteBytes(folder_ / "MRVX4820BData_Cfg1.bin", image);
  fake_.results["ReadDeviceData_4820"] = devicelib::kResultUnexpected;
  Mouse4820Device device(dll_, store_, Options());

  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(fake_.Names(),
            (std::vector<std::string>{"InitMCUDevice_4820", "ReadDeviceData_4820",
                                      "InitMCUDevice_4820", "EEPROM_Write_Configuration_4820"}));
  EXPECT_EQ(fake_.CallsOf("EEPROM_Write_Configuration_4820")[0],
            "EEPROM_Write_Configuration_4820(1)");
  EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4820"], image);
  // Only the clear hook runs before the restore, and the macro list is not read again.
  EXPECT_EQ(events_, (std::vector<std::string>{"clear macros", "pointer defaults"}));
  EXPECT_EQ(SharedConfigValues::Instance().waiting_for_reset.load(), 0);
}

// One write code: the request, the exact library writes it must produce, and whether it waits for
// a device reset.
struct WriteCase {
  MouseWriteRequest request;
  std::vector<std::string> writes;
  bool waits = false;
};

TEST_F(Mouse4820Test, Write_EachCodeSendsExactlyItsItem) {
  store_.current_profile = 2;
  store_.current_stage = 3;
  store_.stage_count = 5;
  store_.dpi_stages = {DpiStage{1, 2, 3, 10}, DpiStage{4, 5, 6, 20}, DpiStage{7, 8, 9, 30}};
  // The current profile 2 is sent as 3 and button 1 as 2, so code 3 with key_to_write 1 yields
  // Devcie_Set_Macro_Key_4820(3,2,2,1,0,6).
  store_.key_lists[2] = {KeySlot{{1, 1, 0, 0}, 0}, KeySlot{{2, 1, 0, 6}, 1},
                         KeySlot{{3, 0, 0, 0}, 2}};
  store_.report_rate = 2;
  store_.led_mode = 4;
  store_.led_brightness = 1;
  store_.led_speed = 7;
  store_.strip_effects = {StripLed{1, 9, 8, 7}, StripLed{1, 6, 5, 4}};
  store_.voice_control = {3, 1, 0};
  store_.led_power_flag = 0;

  const std::vector<WriteCase> cases{
      {{.code = 1}, {"Devcie_Set_Key_Mode_4820(2)"}},
      {{.code = 2, .stage_to_write = -1},
       {"Device_Set_Current_CPI_Gear_4820(3)", "Device_Set_Number_CPI_4820(5)"}},
      {{.code = 2, .stage_to_write = 2},
       {"Device_Set_Current_CPI_Gear_4820(3)", "Device_Set_Number_CPI_4820(5)",
        "Device_Set_CPI_Value_4820(1,20)", "Device_Set_CPI_Color_4820(1,4,5,6)"}},
      {{.code = 3, .key_to_write = 1}, {"Devcie_Set_Macro_Key_4820(3,2,2,1,0,6)"}},
      {{.code = 7}, {"Devcie_Set_Report_Rate_4820(2)"}, true},
      {{.code = 8}, {"Device_Set_LED_Breath_Rate_4820(1,7)", "Device_Set_LED_Breath_Mode_4820(4)"}},
      {{.code = 12, .strip_effect = 1}, {"Devcie_Set_Uart_Led_Data_4820(1,6,5,4)"}},
      {{.code = 13}, {"Device_Set_Uart_Led_Voice_Control_4820(3,1,0)"}},
      {{.code = 14}, {"Devcie_Set_LED_Power_4820(1)"}},  // flag 0: strip off
      {{.code = 17}, {}},
  };
  Mouse4820Device device(dll_, store_, Options());
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.request.code);
    fake_.calls.clear();
    // The shared flag is cleared before each code, so the expected flag state belongs to that code
    // alone. Only the report rate among these codes waits.
    SharedConfigValues::Instance().waiting_for_reset.store(0);
    const WriteOutcome outcome = device.WriteDevice(c.request);
    EXPECT_EQ(fake_.Writes(), c.writes);
    EXPECT_EQ(outcome.waits_for_reset, c.waits);
    EXPECT_EQ(SharedConfigValues::Instance().waiting_for_reset.load(), c.waits ? 1 : 0);
  }
}

// A report-rate write ends by registering the reset callback and asks the caller to reload the
// rate.
TEST_F(Mouse4820Test, Write_ReportRateRegistersResetCallbackAndAsksForRateReload) {
  Mouse4820Device device(dll_, store_, Options());
  const WriteOutcome outcome = device.WriteDevice({.code = 7});
  EXPECT_TRUE(outcome.waits_for_reset);
  EXPECT_TRUE(outcome.report_rate_reload);
  EXPECT_EQ(fake_.Names().back(), "Device_SetResetCallBack_4820");
}

TEST_F(Mouse4820Test, Write_FireUpdateRewritesTheButtonsThatPlayTheSlot) {
  store_.fire_slots[1] = FireSlot{4, 0x0102, 0};
  // Profile 1: button 0 plays slot 1 (count-1 4, interval 0x0102); button 1 another count;
  // button 2 plays slot 1's count with interval 0 (not a live fire button); button 3 has the
  // slot's count with another interval (it plays another slot of the same count).
  store_.key_lists[0] = {KeySlot{{6, 0x14, 0x01, 0x02}, 0}, KeySlot{{6, 0x13, 0x01, 0x02}, 1},
                         KeySlot{{6, 0x04, 0x00, 0x00}, 2}, KeySlot{{6, 0x14, 0x00, 0x05}, 3}};
  store_.key_lists[2] = {KeySlot{{6, 0x84, 0x01, 0x02}, 0}};
  Mouse4820Device device(dll_, store_, Options());

  // The new interval 0x0203 is sent to the buttons as the bytes 2 and 3, and to the slot write as
  // 515. Matching buttons get byte 0x99 (153) whatever their old second byte. Button writes come
  // before the slot write.
  device.WriteDevice({.code = 5, .fire_boxes = FireSlot{9, 0x0203, 1}});
  // Profiles are sent 1-based, so list index 0 goes out as 1 and index 2 as 3. The slot index 1 is
  // sent as is.
  EXPECT_EQ(fake_.Writes(), (std::vector<std::string>{"Devcie_Set_Macro_Key_4820(1,1,6,153,2,3)",
                                                      "Devcie_Set_Macro_Key_4820(3,1,6,153,2,3)",
                                                      "Device_Set_Fire_Key_Data_4820(1,9,515)"}));
  EXPECT_EQ(store_.key_lists[0][0].function, (std::array<uint8_t, 4>{6, 0x99, 2, 3}));
  EXPECT_EQ(store_.key_lists[0][1].function, (std::array<uint8_t, 4>{6, 0x13, 1, 2}));
  EXPECT_EQ(store_.key_lists[0][3].function, (std::array<uint8_t, 4>{6, 0x14, 0, 5}));
  // The slot keeps the boxes' numbers and their continuous tick.
  EXPECT_EQ(store_.fire_slots[1], (FireSlot{9, 0x0203, 1}));
}

// Code 10 saves the 2048-byte library image after a 100 ms wait. Code 11 imports it back with flag
// 0 and waits for a reset.
TEST_F(Mouse4820Test, Image_SaveThenImportRoundTrip) {
  Mouse4820Device device(dll_, store_, Options());
  const auto file = folder_ / "mine.bin";
  EXPECT_EQ(device.WriteDevice({.code = 10, .image_path = file}).status, WriteStatus::kDone);
  EXPECT_EQ(sleeps_, std::vector<int64_t>{100});
  const auto saved = ReadBytes(file);
  ASSERT_EQ(saved.size(), 2048u);
  EXPECT_EQ(saved[100], static_cast<uint8_t>(Out("EEPROM_Save_Configuration_4820", {}, 100)));

  fake_.calls.clear();
  const WriteOutcome outcome = device.WriteDevice({.code = 11, .image_path = file});
  EXPECT_TRUE(outcome.Ok());
  EXPECT_TRUE(outcome.waits_for_reset);
  EXPECT_EQ(fake_.Writes(), std::vector<std::string>{"EEPROM_Write_Configuration_4820(0)"});
  EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4820"], saved);
}

// When the library save fails, the status reports it and no file is created.
TEST_F(Mouse4820Test, Image_FailedSaveWritesNoFile) {
  fake_.faults["EEPROM_Save_Configuration_4820"] = {0, -1, 2};
  Mouse4820Device device(dll_, store_, Options());
  EXPECT_EQ(device.Save(folder_ / "mine.bin"), WriteStatus::kDeviceFailed);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "mine.bin"));
}

TEST_F(Mouse4820Test, Image_ImportOfMissingShortAndOversizedFiles) {
  Mouse4820Device device(dll_, store_, Options());
  // Missing: nothing reaches the device and nothing waits for a reset.
  const WriteOutcome missing = device.WriteDevice({.code = 11, .image_path = folder_ / "none.bin"});
  EXPECT_EQ(missing.status, WriteStatus::kFileMissing);
  EXPECT_FALSE(missing.waits_for_reset);
  EXPECT_TRUE(fake_.calls.empty());

  // Oversized: refused before the device is touched.
  WriteBytes(folder_ / "big.bin", Pattern(2049, 1));
  EXPECT_EQ(device.Import(folder_ / "big.bin"), WriteStatus::kFileTooLong);
  EXPECT_TRUE(fake_.calls.empty());

  // Short: padded with zeros to the image size.
  WriteBytes(folder_ / "short.bin", Pattern(100, 1));
  EXPECT_EQ(device.Import(folder_ / "short.bin"), WriteStatus::kDone);
  auto expected = Pattern(100, 1);
  // A short image is padded with zeros up to 2048 bytes before it is sent.
  expected.resize(2048, 0);
  EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4820"], expected);
}

// The pointer settings return to their defaults only together with the device: without a
// default image to write they stay as the user set them.
TEST_F(Mouse4820Test, RestoreWithoutDefaultFileKeepsThePointerSettings) {
  // The default file is missing, so the read-triggered restore only clears the macro list. It does
  // not restore pointer defaults and writes nothing.
  fake_.results["ReadDeviceData_4820"] = devicelib::kResultUnexpected;
  Mouse4820Device device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(events_, std::vector<std::string>{"clear macros"});
  EXPECT_TRUE(fake_.Writes().empty());

  events_.clear();
  EXPECT_EQ(device.WriteDevice({.code = 15}).status, WriteStatus::kFileMissing);
  EXPECT_TRUE(events_.empty());
  // Nor when the device does not answer its init.
  WriteBytes(folder_ / "MRVX4820BData_Cfg3.bin", Pattern(2048, 3));
  fake_.faults["InitMCUDevice_4820"] = {0, -1, 5};
  EXPECT_EQ(device.WriteDevice({.code = 16}).status, WriteStatus::kNotConnected);
  EXPECT_TRUE(events_.empty());
}

TEST_F(Mouse4820Test, Image_RestoreDefaultsUseTheirFilesAndFlagOne) {
  for (int n : {1, 2, 3}) {
    WriteBytes(folder_ / ("MRVX4820BData_Cfg" + std::to_string(n) + ".bin"), Pattern(2048, n));
  }
  Mouse4820Device device(dll_, store_, Options());
  // Codes 9, 15 and 16 restore default images 1, 2 and 3. Each is sent with flag 1, waits for a
  // reset, runs the pointer-defaults hook and becomes the held image path.
  const std::vector<std::pair<int, int>> code_to_default{{9, 1}, {15, 2}, {16, 3}};
  for (auto [code, n] : code_to_default) {
    SCOPED_TRACE(code);
    fake_.calls.clear();
    events_.clear();
    const WriteOutcome outcome = device.WriteDevice({.code = code});
    EXPECT_TRUE(outcome.waits_for_reset);
    EXPECT_FALSE(outcome.report_rate_reload);
    EXPECT_EQ(fake_.Writes(), std::vector<std::string>{"EEPROM_Write_Configuration_4820(1)"});
    EXPECT_EQ(fake_.inputs["EEPROM_Write_Configuration_4820"], Pattern(2048, n));
    EXPECT_EQ(events_, std::vector<std::string>{"pointer defaults"});
    EXPECT_EQ(device.ImagePath().filename(), "MRVX4820BData_Cfg" + std::to_string(n) + ".bin");
  }
}

}  // namespace
}  // namespace korvane::config
