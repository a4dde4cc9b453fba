// The calling contracts of the 48xx libraries: presence by ids, E_UNEXPECTED, fault
// injection, outputs written only on success and never past the caller's buffer.
#include <array>
#include <cstring>
#include <vector>

#include "tests/devsim/SimulatorFixture.h"

namespace korvane::devsim::testing {
namespace {

using Presence = SimulatorTest;

// Each row starts from an emptied folder_, so nothing plugged by the previous row carries over.
// The report-rate read must succeed exactly when init did. In the "other vendor id" row, 4820 is
// plugged and the row before left it open, yet the read still fails, so a refused init does not
// leave the earlier handle usable.
TEST_F(Presence, InitOpensOnlyAPluggedDeviceWithMatchingIds) {
  struct Case {
    const char* what;
    bool plug;
    bool unplug_again;
    int32_t vendor_id;
    int32_t product_id;
    bool opens;
  };
  // Only the second row both plugs and passes kVendorId with 0x4820. Rows three and four each
  // change one id. The last row plugs and then unplugs, so the device existed once and is gone at
  // init.
  const Case cases[] = {
      {"no device", false, false, kVendorId, 0x4820, false},
      {"plugged, matching ids", true, false, kVendorId, 0x4820, true},
      {"other vendor id", true, false, kVendorId + 1, 0x4820, false},
      {"other product id", true, false, kVendorId, 0x4870, false},
      {"unplugged", true, true, kVendorId, 0x4820, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the previous row left in folder_, so the "no device" row really has no
    // device.
    std::filesystem::remove_all(folder_);
    if (c.plug) Plug("4820");
    if (c.unplug_again) {
      ASSERT_TRUE(control_->Unplug("4820").ok);
    }
    const int32_t result = devices_->InitMCUDevice_4820(c.vendor_id, c.product_id, 0);
    EXPECT_EQ(result == 0, c.opens) << result;
    int32_t rate = -1;
    // The rate is seeded with -1; only the result is compared, not the value.
    EXPECT_EQ(devices_->Devcie_Get_Report_Rate_4820(&rate) == 0, c.opens);
  }
}

// After the unplug, the get, the set and a fresh init all fail. Plugging again and reopening reads
// key mode 0, so the set of 1 made while unplugged left nothing behind.
TEST_F(Presence, UnplugWhileOpenMakesEveryCallFailUntilPluggedAgain) {
  Plug("4890");
  ASSERT_EQ(Init("4890"), 0);
  ASSERT_TRUE(control_->Unplug("4890").ok);
  int32_t mode = -1;
  EXPECT_NE(devices_->Devcie_Get_Key_Mode_4890(&mode), 0);
  // A failed get leaves its output at the caller's sentinel.
  EXPECT_EQ(mode, -1);
  EXPECT_NE(devices_->Devcie_Set_Key_Mode_4890(1), 0);
  // Reopening alone cannot recover; only a new Plug does.
  EXPECT_NE(Init("4890"), 0);
  Plug("4890");
  ASSERT_EQ(Init("4890"), 0);
  EXPECT_EQ(devices_->Devcie_Get_Key_Mode_4890(&mode), 0);
  EXPECT_EQ(mode, 0) << "the failed set while unplugged must not have been stored";
}

// Runs once per model. info[0] is seeded -5 so a write to it shows. The 1s seeded in the other two
// fields must survive, which proves the library writes the first field only.
TEST_F(Presence, StripModelIsReportedInTheFirstFieldOnly) {
  for (const bool strip : {false, true}) {
    Plug("4820", strip);
    ASSERT_EQ(Init("4820"), 0);
    int32_t info[3] = {-5, 1, 1};
    ASSERT_EQ(devices_->ReadDeviceData_4820(info), 0);
    EXPECT_EQ(info[0], strip ? 1 : 0);
    EXPECT_EQ(info[1], 1) << "set by the page, not the library";
    EXPECT_EQ(info[2], 1);
  }
}

using Unexpected = SimulatorTest;

// Corrupt leaves the device plugged but unconfigured. Init still succeeds, but reads fail and
// leave their outputs alone until a valid image is written.
TEST_F(Unexpected, CorruptDeviceReportsEUnexpectedUntilAnImageIsWritten) {
  Plug("4820");
  ASSERT_TRUE(control_->Corrupt("4820").ok);
  ASSERT_EQ(Init("4820"), 0) << "an unconfigured device still opens";
  int32_t info[3] = {7, 0, 0};
  EXPECT_EQ(devices_->ReadDeviceData_4820(info), kUnexpectedResult);
  // The seeded 7 is unchanged, so the failed read wrote nothing.
  EXPECT_EQ(info[0], 7);
  int32_t stage = -1;
  EXPECT_NE(devices_->Device_Get_Current_CPI_Gear_4820(&stage), 0);
  EXPECT_EQ(stage, -1);
  // No 4870 is plugged, so this read must fail with some code other than kUnexpectedResult, which
  // keeps absent and unconfigured apart.
  const int32_t other_family = devices_->ReadDeviceData_4870();
  EXPECT_NE(other_family, 0) << "no 4870 device";
  EXPECT_NE(other_family, kUnexpectedResult) << "absent is not unconfigured";

  // The page's answer to E_UNEXPECTED: restore default configuration 1.
  std::vector<uint8_t> image(2048);
  // The shipped default image must fill the whole 2048-byte buffer, or the write below would send
  // a partial image.
  FILE* file = fopen((BinFolder() / "MRVX4820BData_Cfg1.bin").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(fread(image.data(), 1, image.size(), file), image.size());
  fclose(file);
  ASSERT_EQ(devices_->EEPROM_Write_Configuration_4820(image.data(), 1), 0);
  // After an image write the device has to be opened again, so Init is retried through WaitFor
  // rather than called once.
  ASSERT_TRUE(WaitFor([&] { return Init("4820") == 0; }));
  EXPECT_EQ(devices_->ReadDeviceData_4820(info), 0);
  // The state file's "configured" flag confirms the written image ended the corrupt state.
  EXPECT_TRUE(Show("4820")["configured"].get<bool>());
}

TEST_F(Unexpected, FactoryResetMakesTheDeviceUsableAgain) {
  Plug("4870");
  ASSERT_EQ(Init("4870"), 0);
  // A count of 7 is set before corrupting, so reading 4 after Reset shows the reset replaced it.
  ASSERT_EQ(devices_->Device_Set_Number_CPI_4870(7), 0);
  ASSERT_TRUE(control_->Corrupt("4870").ok);
  EXPECT_EQ(devices_->ReadDeviceData_4870(), kUnexpectedResult);
  ASSERT_TRUE(control_->Reset("4870").ok);
  EXPECT_EQ(devices_->ReadDeviceData_4870(), 0);
  int32_t count = 0;
  ASSERT_EQ(devices_->Device_Get_Number_CPI_4870(&count), 0);
  EXPECT_EQ(count, 4) << "factory stage count";
}

using Faults = SimulatorTest;

// With after = 3 and times = 2, the first three calls pass, the next two return 0x1234, and later
// calls pass again. Over stages 0 to 6 that gives 0, 0, 0, 0x1234, 0x1234, 0, 0.
TEST_F(Faults, NamedCallFailsAfterNCallsForKCallsWithTheGivenResult) {
  Plug("4820");
  ASSERT_EQ(Init("4820"), 0);
  FaultOptions fault;
  fault.result = 0x1234;
  fault.after = 3;
  fault.times = 2;
  ASSERT_TRUE(control_->Fault("4820", "Device_Get_CPI_Color_4820", fault).ok);
  // The page's stage loop: colour of stage 3 fails, stages 0-2 are read.
  std::vector<int32_t> results;
  for (int32_t stage = 0; stage < 7; ++stage) {
    // Each output is seeded 11, so a sum of 33 after a failure means none was written.
    uint8_t r = 11, g = 11, b = 11;
    results.push_back(devices_->Device_Get_CPI_Color_4820(stage, &r, &g, &b));
    if (results.back() != 0) {
      EXPECT_EQ(r + g + b, 33) << "outputs untouched on failure";
    }
  }
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0x1234, 0x1234, 0, 0}));
  // Other entry points are not affected.
  int32_t step = 0;
  // Stage 3 succeeds here although the colour call failed for stage 3, because the rule counts
  // only calls to the named entry point.
  EXPECT_EQ(devices_->Device_Get_CPI_Value_4820(3, &step), 0);
  // The first rule's "fired" counter is 2, matching the two injected failures.
  EXPECT_EQ(Show("4820")["faults"][0]["fired"], 2);
}

// With default FaultOptions, init returns 1 on every call until ClearFaults removes the rule.
TEST_F(Faults, InitCanBeMadeToFailAndClearFaultsRestoresIt) {
  Plug("4890");
  ASSERT_TRUE(control_->Fault("4890", "InitMCUDevice_4890", {}).ok);
  EXPECT_EQ(Init("4890"), 1);
  EXPECT_EQ(Init("4890"), 1) << "without --times the call keeps failing";
  ASSERT_TRUE(control_->ClearFaults("4890").ok);
  EXPECT_EQ(Init("4890"), 0);
}

// Fault refuses three names: an entry point it does not list for 4870, a 4890 entry point given
// for the 4870 family, and the unknown family 4830, whose message must say so.
TEST_F(Faults, UnknownEntryPointOrFamilyIsRefused) {
  Plug("4870");
  EXPECT_FALSE(control_->Fault("4870", "Device_SetResetCallBack_4870", {}).ok);
  EXPECT_FALSE(control_->Fault("4870", "Devcie_Get_Combo_Key_4890", {}).ok);
  const ControlResult unknown = control_->Fault("4830", "InitMCUDevice_4830", {});
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.message.find("unknown family"), std::string::npos) << unknown.message;
}

using Buffers = SimulatorTest;

// The buffer is 16 bytes longer than the image and filled with 0xEE. Every byte from 2048 on must
// keep 0xEE. A 100-byte buffer is refused and stays entirely 0xEE.
TEST_F(Buffers, ImageCallsWriteExactly2048BytesAndRefuseASmallerBuffer) {
  Plug("4890");
  ASSERT_EQ(Init("4890"), 0);
  std::vector<uint8_t> buffer(2048 + 16, 0xEE);
  ASSERT_EQ(devices_->Devcie_Get_Device_Data_4890(buffer.data(), 2048), 0);
  for (size_t i = 2048; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
  std::vector<uint8_t> small(100, 0xEE);
  EXPECT_NE(devices_->Devcie_Get_Device_Data_4890(small.data(), 100), 0);
  EXPECT_EQ(small, std::vector<uint8_t>(100, 0xEE));
}

// Fire-macro data is 24 bytes for 4820 and 4890 and 32 for 4870. In the 64-byte buffer, every byte
// from c.size on must keep 0xEE.
TEST_F(Buffers, FireMacroDataFillsTheFamilysSizeOnly) {
  struct Case {
    const char* family;
    size_t size;
  };
  for (const Case c : {Case{"4820", 24}, Case{"4870", 32}, Case{"4890", 24}}) {
    SCOPED_TRACE(c.family);
    Plug(c.family);
    ASSERT_EQ(Init(c.family), 0);
    std::vector<uint8_t> data(64, 0xEE);
    uint8_t a = 0, b = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t result = -1;
    // Each family has its own entry point, chosen by name. If no branch matched, result stays -1
    // and the ASSERT fails.
    if (std::string(c.family) == "4820")
      result = devices_->Device_Get_Fire_Macro_Data_4820(0, data.data(), &a, &b, &x, &y, &z);
    if (std::string(c.family) == "4870")
      result = devices_->Device_Get_Fire_Macro_Data_4870(0, data.data(), &a, &b, &x, &y, &z);
    if (std::string(c.family) == "4890")
      result = devices_->Device_Get_Fire_Macro_Data_4890(0, data.data(), &a, &b, &x, &y, &z);
    ASSERT_EQ(result, 0);
    for (size_t i = c.size; i < data.size(); ++i) ASSERT_EQ(data[i], 0xEE) << i;
  }
}

// Each call passes one argument outside what the other tests accept: stage 7 or -1, key 4 or 13,
// byte 256, strip slot 32, count 8 or 0, fire macro 10. Some also pass null outputs. None may
// write or store anything.
TEST_F(Buffers, OutOfRangeArgumentsAndNullOutputsFailWithoutWriting) {
  Plug("4820", /*strip_model=*/true);
  ASSERT_EQ(Init("4820"), 0);
  int32_t value = -7;
  EXPECT_NE(devices_->Device_Get_CPI_Value_4820(7, &value), 0);
  EXPECT_NE(devices_->Device_Get_CPI_Value_4820(-1, &value), 0);
  EXPECT_EQ(value, -7);
  EXPECT_NE(devices_->Device_Get_CPI_Value_4820(0, nullptr), 0);
  uint8_t b0 = 9, b1 = 9, b2 = 9, b3 = 9;
  EXPECT_NE(devices_->Devcie_Get_Macro_Key_4820(4, 1, &b0, &b1, &b2, &b3), 0);
  EXPECT_NE(devices_->Devcie_Get_Macro_Key_4820(1, 13, &b0, &b1, &b2, &b3), 0);
  // Four untouched 9s sum to 36.
  EXPECT_EQ(b0 + b1 + b2 + b3, 36);
  EXPECT_NE(devices_->Devcie_Set_Macro_Key_4820(1, 1, 256, 0, 0, 0), 0);
  EXPECT_NE(devices_->Devcie_Get_Uart_Led_Data_4820(32, &b0, &b1, &b2), 0);
  EXPECT_NE(devices_->Device_Set_Number_CPI_4820(8), 0);
  EXPECT_NE(devices_->Device_Set_Number_CPI_4820(0), 0);
  EXPECT_NE(
      devices_->Device_Get_Fire_Macro_Data_4820(10, nullptr, &b0, &b1, &value, &value, &value), 0);
  // Seven ordinary slot values, then 32, one above the 31 that the round-trip LED buffer case
  // accepts.
  const uint8_t bad_slots[8] = {0, 1, 2, 3, 4, 5, 6, 32};
  EXPECT_NE(devices_->Devcie_Set_Led_Mode_Data_4820(bad_slots), 0);
  // The stage count is still 4 after the refused counts of 8 and 0.
  EXPECT_EQ(Show("4820")["stage_count"], 4) << "refused sets store nothing";
}

}  // namespace
}  // namespace korvane::devsim::testing
