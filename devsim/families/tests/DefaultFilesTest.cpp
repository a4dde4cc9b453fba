// The shipped default files generated into the bin folder: their sizes, the K58 default
// key codes at offset 80 + key index, the 27Q Driver mode bytes at 160-163 and in
// "DriverTempCPIAndLedData.bin", and that every default image imports.
#include <string>
#include <vector>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

TEST(DefaultFiles, Sizes_AreTheImageSizesOfTheirFamilies) {
  const struct {
    const char* file;
    size_t size;
  } kFiles[] = {
      {"MRVX27qData_Cfg1.bin", 2048},
      {"MRVX27qData_Cfg2.bin", 2048},
      {"MRVX27qData_Cfg3.bin", 2048},
      {"Driver_MRVX27qData_Cfg1.bin", 40960},
      {"Driver_MRVX27qData_Cfg2.bin", 40960},
      {"Driver_MRVX27qData_Cfg3.bin", 40960},
      {"DefaultData_1.bin", 2048},
      {"DriverTempCPIAndLedData.bin", 4},
  };
  for (const auto& f : kFiles) {
    EXPECT_EQ(ReadFileBytes(BinFolder() / f.file).size(), f.size) << f.file;
  }
}

TEST(DefaultFiles, K58Defaults_HoldAKeyCodePerKeyAtOffset80) {
  const std::vector<uint8_t> image = ReadFileBytes(BinFolder() / "DefaultData_1.bin");
  ASSERT_EQ(image.size(), 2048u);
  const struct {
    size_t key;
    uint8_t code;
    const char* name;
  } kKeys[] = {{0, 41, "Esc"}, {1, 58, "F1"},           {17, 30, "1"},         {38, 20, "Q"},
               {59, 4, "A"},   {74, 130, "Left Shift"}, {94, 44, "Space bar"}, {103, 99, "pad ."}};
  for (const auto& k : kKeys) EXPECT_EQ(image[80 + k.key], k.code) << k.name;
  // Every one of the 104 keys has a code; the rest of the key area is zero.
  for (size_t i = 0; i < 104; ++i) EXPECT_NE(image[80 + i], 0) << "key " << i;
  for (size_t i = 104; i < 152; ++i) EXPECT_EQ(image[80 + i], 0) << "key " << i;
}

TEST(DefaultFiles, DriverDefaults_CarryTheirModeBytes) {
  const std::vector<uint8_t> temp = ReadFileBytes(BinFolder() / "DriverTempCPIAndLedData.bin");
  const std::vector<uint8_t> first = ReadFileBytes(BinFolder() / "Driver_MRVX27qData_Cfg1.bin");
  ASSERT_EQ(first.size(), 40960u);
  EXPECT_EQ(temp, std::vector<uint8_t>(first.begin() + 160, first.begin() + 164));
  // Byte 0: index of the last active stage (default 1 has four stages); byte 1: LED effect.
  EXPECT_EQ(temp, std::vector<uint8_t>({3, 1, 0, 0}));
  const std::vector<uint8_t> third = ReadFileBytes(BinFolder() / "Driver_MRVX27qData_Cfg3.bin");
  EXPECT_EQ(std::vector<uint8_t>(third.begin() + 160, third.begin() + 164),
            std::vector<uint8_t>({6, 2, 0, 0}));
}

TEST_F(Devsim27QK58Test, DefaultImages_EachImportsWithItsOwnSettings) {
  const struct {
    const char* family;
    const char* code;
    const char* prefix;
    bool driver;
  } kFamilies[] = {{"27q", "27Q", "MRVX27qData_Cfg", false},
                   {"27q-driver", "27Q_Driver", "Driver_MRVX27qData_Cfg", true}};
  const int kStageCounts[] = {4, 5, 7};
  for (const auto& f : kFamilies) {
    Plug(f.family);
    SetImportBusyMs(f.code, 0);
    ASSERT_EQ(f.driver ? Init27QDriver() : Init27Q(), 0);
    for (int variant = 1; variant <= 3; ++variant) {
      const std::string file = f.prefix + std::to_string(variant) + ".bin";
      SCOPED_TRACE(file);
      const std::vector<uint8_t> image = ReadFileBytes(BinFolder() / file);
      const int32_t size = static_cast<int32_t>(image.size());
      ASSERT_EQ(f.driver ? dll_->Device_Set_Device_Data_27Q_Driver(image.data(), size, 1)
                         : dll_->Device_Set_Device_Data_27Q(image.data(), size, 1),
                0);
      EXPECT_EQ(Show(f.family)["stage_count"], kStageCounts[variant - 1]);
    }
  }
}

}  // namespace
}  // namespace korvane::devsim::testing
