// Configuration images of the 48xx libraries: save -> import round trip, damaged and
// foreign images refused, and the shipped default files.
#include <cstdio>
#include <string>
#include <vector>

#include "devsim/core/Utf16.h"
#include "tests/devsim/SimulatorFixture.h"

namespace korvane::devsim::testing {
namespace {

// The EEPROM_Write_Configuration calls below must return this result for a damaged image or one of
// another family.
constexpr int32_t kBadImage = static_cast<int32_t>(0x8007000Du);

// Reads at most 4096 bytes and shrinks the vector to what fread returned, so a 2048-byte file
// gives size 2048. A missing file gives an empty vector, which then fails the size check.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::vector<uint8_t> bytes(4096);
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
  fclose(file);
  return bytes;
}

using Images = SimulatorTest;

// Saves an image, changes a stage, deletes a macro and sets a button, writes the saved image back
// with flag 0, then compares the state-file sections against the snapshot taken at save time.
TEST_F(Images, SavedImageImportedLaterRestoresSettingsAndMacros) {
  Plug("4820");
  ASSERT_EQ(Init("4820"), 0);
  const auto name = Utf8ToUtf16BeField("Keep", 16);
  // Only the first 6 bytes of the 224-byte field are set, and the length passed is 6.
  const uint8_t data[224] = {0x82, 0x04, 0x02, 0x04, 0xFC, 0x00};
  ASSERT_EQ(devices_->Device_Set_Macro_Data_4820(-1, name.data(), data, 6), 0);
  ASSERT_EQ(devices_->Device_Set_CPI_Value_4820(5, 123), 0);
  std::vector<uint8_t> image(2048, 0);
  ASSERT_EQ(devices_->EEPROM_Save_Configuration_4820(image.data()), 0);
  const nlohmann::json saved = Show("4820");

  // Change things, then import the saved image.
  ASSERT_EQ(devices_->Device_Set_CPI_Value_4820(5, 7), 0);
  ASSERT_EQ(devices_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0), 0);
  ASSERT_EQ(devices_->Devcie_Set_Macro_Key_4820(2, 2, 3, 0, 0xE9, 0), 0);
  ASSERT_EQ(devices_->EEPROM_Write_Configuration_4820(image.data(), 0), 0);
  // After the image write the device is opened again through WaitFor rather than a single Init.
  ASSERT_TRUE(WaitFor([&] { return Init("4820") == 0; })) << "the device comes back";
  nlohmann::json restored = Show("4820");
  // Only these sections are compared, so other state-file fields may differ after the import.
  for (const char* key : {"stages", "keys", "macros", "fire_macros", "led", "report_rate"}) {
    EXPECT_EQ(restored[key], saved[key]) << key;
  }
}

// 4890 is plugged as well, so the 4870 image can be offered to a present device of another family.
TEST_F(Images, DamagedOrForeignImageIsRefusedAndChangesNothing) {
  Plug("4870");
  Plug("4890");
  ASSERT_EQ(Init("4870"), 0);
  std::vector<uint8_t> image(2048, 0);
  ASSERT_EQ(devices_->EEPROM_Save_Configuration_4870(image.data()), 0);
  const nlohmann::json before = Show("4870");

  struct Case {
    const char* what;
    size_t offset;
  };
  // Flips bit 0x40 at one byte of each field named. Every damaged image must be refused with
  // kBadImage.
  for (const Case c : {Case{"magic", 1}, Case{"checksum", 13}, Case{"payload", 40}}) {
    std::vector<uint8_t> broken = image;
    broken[c.offset] ^= 0x40;
    EXPECT_EQ(devices_->EEPROM_Write_Configuration_4870(broken.data(), 0), kBadImage) << c.what;
  }
  EXPECT_EQ(Init("4870"), 0) << "a refused image does not reset the device";
  EXPECT_EQ(Show("4870")["stages"], before["stages"]);

  ASSERT_EQ(Init("4890"), 0);
  EXPECT_EQ(devices_->EEPROM_Write_Configuration_4890(image.data(), 0), kBadImage)
      << "a 4870 image is not a 4890 image";
  // Flag 2 is refused.
  EXPECT_NE(devices_->EEPROM_Write_Configuration_4890(image.data(), 2), 0) << "flag is 0 or 1";
}

// For each family, the three shipped images must be 2048 bytes each, all different, and accepted
// with flag 1. Consecutive images must give different stage lists.
TEST_F(Images, ShippedDefaultsAreDistinctValidImagesOfTheirFamily) {
  struct Family {
    const char* family;
    const char* prefix;
  };
  const Family families[] = {{"4820", "MRVX4820BData_Cfg"},
                             {"4870", "MRVX4870BData_Cfg"},
                             {"4890", "MRVX48x9207CData_Cfg"}};
  for (const auto& f : families) {
    Plug(f.family);
    std::vector<std::vector<uint8_t>> images;
    std::vector<nlohmann::json> stage_lists;
    for (int n = 1; n <= 3; ++n) {
      const auto path = BinFolder() / (std::string(f.prefix) + std::to_string(n) + ".bin");
      SCOPED_TRACE(path.string());
      const auto image = ReadFile(path);
      ASSERT_EQ(image.size(), 2048u);
      for (const auto& other : images) EXPECT_NE(image, other);
      images.push_back(image);
      // The device is waited for before each write because the previous write has to be followed
      // by a reopen.
      ASSERT_TRUE(WaitFor([&] { return Init(f.family) == 0; }));
      int32_t result = -1;
      if (std::string(f.family) == "4820")
        result = devices_->EEPROM_Write_Configuration_4820(image.data(), 1);
      if (std::string(f.family) == "4870")
        result = devices_->EEPROM_Write_Configuration_4870(image.data(), 1);
      if (std::string(f.family) == "4890")
        result = devices_->EEPROM_Write_Configuration_4890(image.data(), 1);
      EXPECT_EQ(result, 0);
      stage_lists.push_back(Show(f.family)["stages"]);
    }
    EXPECT_NE(stage_lists[0], stage_lists[1]);
    EXPECT_NE(stage_lists[1], stage_lists[2]);
  }
}

}  // namespace
}  // namespace korvane::devsim::testing
