// The K58 keyboard library: profile records, profile index, LED records, the six macro
// slots with their two name byte orders and the -1 failure of Device_WriteMacroData, the
// EEPROM image and the reload.
#include <cstring>
#include <vector>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

// Builds a 216-byte profile record: bytes 0 to 103 count up from seed (seed 4 gives 4 at byte 0
// and 107 at byte 103), bytes 152, 153 and 184 get fixed entries, and every other byte stays zero.
std::vector<uint8_t> Record(uint8_t seed) {
  std::vector<uint8_t> record(216, 0);
  for (size_t i = 0; i < 104; ++i) record[i] = static_cast<uint8_t>(seed + i);
  record[152] = 0x81;  // combination 0: Ctrl + C
  record[153] = 6;
  record[184] = 164;  // FN_1: Mute
  return record;
}

TEST_F(Devsim27QK58Test, K58ProfileRecords_RoundTripWholeAndSeparately) {
  ConnectK58();
  const std::vector<uint8_t> record = Record(4);
  ASSERT_EQ(dll_->Device_WriteProFileData(1, record.data()), 0);
  // The extra byte keeps its 0xAA only if Device_GetProFileData writes exactly 216 bytes.
  std::vector<uint8_t> read(217, 0xAA);  // one byte more than the contract
  ASSERT_EQ(dll_->Device_GetProFileData(1, read.data()), 0);
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 216), record);
  EXPECT_EQ(read[216], 0xAA);
  // Profile 0 keeps its factory codes: key 0 is Esc.
  ASSERT_EQ(dll_->Device_GetProFileData(0, read.data()), 0);
  EXPECT_EQ(read[0], 41);
  // Only profiles 0 and 1 are accepted, so reading 2 and writing -1 both fail.
  EXPECT_NE(dll_->Device_GetProFileData(2, read.data()), 0);
  EXPECT_NE(dll_->Device_WriteProFileData(-1, record.data()), 0);
}

TEST_F(Devsim27QK58Test, K58ProfileIndexAndLeds_RoundTrip) {
  ConnectK58();
  ASSERT_EQ(dll_->Device_WriteProFileIndex(1), 0);
  int32_t index = -1;
  ASSERT_EQ(dll_->Device_GetProFileIndex(&index), 0);
  EXPECT_EQ(index, 1);
  // Index 2 is refused because only two profiles exist.
  EXPECT_NE(dll_->Device_WriteProFileIndex(2), 0);

  // The four LED values for index 1 come back in the order they were written, while index 0 keeps
  // its factory values {1, 3, 10, 0}.
  ASSERT_EQ(dll_->Device_WriteLedData(1, 4, 5, 6, 1), 0);
  uint8_t b[4] = {};
  ASSERT_EQ(dll_->Device_GetLedData(1, &b[0], &b[1], &b[2], &b[3]), 0);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), std::vector<uint8_t>({4, 5, 6, 1}));
  ASSERT_EQ(dll_->Device_GetLedData(0, &b[0], &b[1], &b[2], &b[3]), 0);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), std::vector<uint8_t>({1, 3, 10, 0}));
  // 256 does not fit in a byte, so the whole write is refused.
  EXPECT_NE(dll_->Device_WriteLedData(0, 256, 0, 0, 0), 0);
  // No separate commit call comes between the writes and Show, yet the device already shows both
  // the index and the LED record.
  const nlohmann::json shown = Show("k58");
  EXPECT_EQ(shown["profile_index"], 1);
  EXPECT_EQ(shown["leds"][1], nlohmann::json({4, 5, 6, 1}));
}

TEST_F(Devsim27QK58Test, K58MacroSlots_NameGoesInBigEndianAndComesBackNative) {
  ConnectK58();
  std::vector<uint8_t> data(144, 0);
  // Ten step bytes, followed by zeros, fill the 144-byte data field that Device_WriteMacroData
  // reads.
  const uint8_t steps[] = {0x05, 0x00, 0x82, 0x04, 0x04, 0x00, 0x32, 0x02, 0x04, 0x06};
  std::memcpy(data.data(), steps, sizeof steps);
  ASSERT_EQ(dll_->Device_WriteMacroData(3, NameField("Fire", 32).data(), data.data()), 0);

  std::vector<uint8_t> name(32, 0xAA);
  // The 145th byte keeps its 0xAA only if exactly 144 data bytes are copied out.
  std::vector<uint8_t> read(145, 0xAA);
  ASSERT_EQ(dll_->Device_GetMacroData(3, name.data(), read.data()), 0);
  const char16_t expected[] = u"Fire";
  // sizeof expected is 10 bytes: four UTF-16 units plus the terminator, compared in host byte
  // order.
  EXPECT_EQ(std::memcmp(name.data(), expected, sizeof expected), 0) << "native order, terminated";
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 144), data);
  EXPECT_EQ(read[144], 0xAA);
  EXPECT_EQ(Show("k58")["macros"][3]["name"], "Fire");

  // An empty slot lists no macro.
  EXPECT_NE(dll_->Device_GetMacroData(0, name.data(), read.data()), 0);
  // A name that fills the field comes back cut so that it stays zero-terminated.
  ASSERT_EQ(dll_->Device_WriteMacroData(5, NameField("ABCDEFGHIJKLMNOP", 32).data(), data.data()),
            0);
  // Sixteen characters fill all 32 bytes, so one character is dropped: 15 units plus the
  // terminator still make 32 bytes.
  ASSERT_EQ(dll_->Device_GetMacroData(5, name.data(), read.data()), 0);
  const char16_t cut[] = u"ABCDEFGHIJKLMNO";
  EXPECT_EQ(std::memcmp(name.data(), cut, sizeof cut), 0);
}

TEST_F(Devsim27QK58Test, K58WriteMacroData_FailsWithExactlyMinusOne) {
  // The keyboard is plugged in but not opened, so the first write must fail.
  Plug("k58");
  std::vector<uint8_t> name = NameField("M", 32), data(144, 0);
  // Each failure must be exactly -1, not merely nonzero; the valid slots are 0 to 5.
  EXPECT_EQ(dll_->Device_WriteMacroData(0, name.data(), data.data()), -1) << "not opened";
  ASSERT_EQ(InitK58(), 0);
  EXPECT_EQ(dll_->Device_WriteMacroData(6, name.data(), data.data()), -1) << "slot 6";
  EXPECT_EQ(dll_->Device_WriteMacroData(-1, name.data(), data.data()), -1) << "slot -1";
  EXPECT_EQ(dll_->Device_WriteMacroData(0, nullptr, data.data()), -1) << "no name";
  ASSERT_TRUE(control_->Unplug("k58").ok);
  EXPECT_EQ(dll_->Device_WriteMacroData(0, name.data(), data.data()), -1) << "unplugged";
}

TEST_F(Devsim27QK58Test, K58WriteMacroData_InjectedResultPassesThroughUnchanged) {
  ConnectK58();
  FaultOptions options;
  // The injected result 1 is returned once (times = 1), and the write behind it does not happen.
  options.result = 1;
  options.times = 1;
  ASSERT_TRUE(control_->Fault("k58", "Device_WriteMacroData", options).ok);
  std::vector<uint8_t> name = NameField("M", 32), data(144, 0);
  data[0] = 0x06;
  // The application takes 1 as success and goes on; the slot was not written.
  EXPECT_EQ(dll_->Device_WriteMacroData(0, name.data(), data.data()), 1);
  // The slot name stays empty, which shows the faulted call stored nothing; the repeat call runs
  // normally and returns 0.
  EXPECT_EQ(Show("k58")["macros"][0]["name"], "");
  EXPECT_EQ(dll_->Device_WriteMacroData(0, name.data(), data.data()), 0);
}

TEST_F(Devsim27QK58Test, K58Eeprom_ImageRoundTripAndReload) {
  ConnectK58();
  // The image is 2048 bytes; the sentinel at byte 2048 shows the read stops there.
  std::vector<uint8_t> image(2049, 0xAA);
  ASSERT_EQ(dll_->Device_ReadEEPromData(image.data()), 0);
  EXPECT_EQ(image[2048], 0xAA);
  image.resize(2048);
  // Profile 0's 104 key codes start at offset 80, so byte 80 is key 0 (Esc, 41).
  EXPECT_EQ(image[80], 41) << "profile 0, key 0 at offset 80";

  const std::vector<uint8_t> record = Record(10);
  ASSERT_EQ(dll_->Device_WriteProFileData(0, record.data()), 0);
  // A profile write leaves a reload pending; Device_ReloadDevice clears it and counts one reload.
  EXPECT_TRUE(Show("k58")["reload_pending"].get<bool>());
  ASSERT_EQ(dll_->Device_ReloadDevice(), 0);
  nlohmann::json shown = Show("k58");
  EXPECT_FALSE(shown["reload_pending"].get<bool>());
  EXPECT_EQ(shown["reloads"], 1);

  // Writing the saved image brings the factory record back.
  ASSERT_EQ(dll_->Device_WriteEEpromData(image.data()), 0);
  std::vector<uint8_t> read(216, 0);
  ASSERT_EQ(dll_->Device_GetProFileData(0, read.data()), 0);
  EXPECT_EQ(read[0], 41);
  EXPECT_TRUE(Show("k58")["reload_pending"].get<bool>());

  std::vector<uint8_t> damaged = image;
  // Flipping a single bit at offset 300 is enough for the write to be refused.
  damaged[300] ^= 0x01;
  EXPECT_NE(dll_->Device_WriteEEpromData(damaged.data()), 0);
}

TEST_F(Devsim27QK58Test, K58Eeprom_DefaultImageRepairsACorruptKeyboard) {
  ConnectK58();
  // After Corrupt, profile reads and reloads fail until a valid image has been written.
  ASSERT_TRUE(control_->Corrupt("k58").ok);
  std::vector<uint8_t> read(216, 0);
  EXPECT_NE(dll_->Device_GetProFileData(0, read.data()), 0);
  EXPECT_NE(dll_->Device_ReloadDevice(), 0);
  const std::vector<uint8_t> image = ReadFileBytes(BinFolder() / "DefaultData_1.bin");
  ASSERT_EQ(image.size(), 2048u);
  ASSERT_EQ(dll_->Device_WriteEEpromData(image.data()), 0);
  ASSERT_EQ(dll_->Device_ReloadDevice(), 0);
  ASSERT_EQ(dll_->Device_GetProFileData(0, read.data()), 0);
  // Bytes 80 to 183 of the default image are exactly profile 0's 104 key codes.
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 104),
            std::vector<uint8_t>(image.begin() + 80, image.begin() + 184));
}

TEST_F(Devsim27QK58Test, K58Press_SwitchesTheProfileAndHasNoStageButton) {
  ConnectK58();
  // Profile buttons are numbered from 1, so pressing button 2 selects profile index 1.
  ASSERT_TRUE(control_->Press("k58", "profile", 2).ok);
  int32_t index = -1;
  ASSERT_EQ(dll_->Device_GetProFileIndex(&index), 0);
  EXPECT_EQ(index, 1);
  // The keyboard has no stage button, and no third profile button.
  EXPECT_FALSE(control_->Press("k58", "stage", 1).ok);
  EXPECT_FALSE(control_->Press("k58", "profile", 3).ok);
}

}  // namespace
}  // namespace korvane::devsim::testing
