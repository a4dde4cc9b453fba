// Macro memory by address of the 27Q families, laid out as the application does: from
// 256, a macro at next + 33 (27Q) or next + 32 (27Q Driver), the next one name + data
// bytes further on.
#include <cstring>
#include <vector>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

TEST_F(Devsim27QK58Test, MacroBuffer27Q_ReadsNameAndDataByAddress) {
  Connect27Q();
  const std::vector<uint8_t> first = Macro27Q({0x82, 0x04}, false);  // press A: 8 bytes
  const std::vector<uint8_t> second = Macro27Q({0xA1, 0x21, 0xFE, 0x06}, false, 0);
  ASSERT_EQ(first.size(), 8u);
  const int32_t first_address = 256 + 33;
  const int32_t second_address = 256 + 8 + 32 + 33;
  std::vector<uint8_t> data(224, 0);
  std::copy(first.begin(), first.end(), data.begin());
  ASSERT_EQ(
      dll_->Device_Set_Macro_Buffer_27Q(first_address, NameField("Reload", 32).data(), data.data()),
      0);
  std::fill(data.begin(), data.end(), 0);
  std::copy(second.begin(), second.end(), data.begin());
  ASSERT_EQ(
      dll_->Device_Set_Macro_Buffer_27Q(second_address, NameField("Jump", 32).data(), data.data()),
      0);

  // Buffers one byte larger than the contract, to catch a write past them.
  std::vector<uint8_t> name(35, 0xAA);
  std::vector<uint8_t> read(257, 0xAA);
  ASSERT_EQ(dll_->Device_Get_Macro_Buffer_27Q(first_address, name.data(), read.data()), 0);
  std::vector<uint8_t> expected_name = NameField("Reload", 34);
  expected_name.push_back(0xAA);
  EXPECT_EQ(name, expected_name);
  std::vector<uint8_t> expected_data(256, 0);
  std::copy(first.begin(), first.end(), expected_data.begin());
  expected_data.push_back(0xAA);
  EXPECT_EQ(read, expected_data);
  EXPECT_EQ(read[1] + 2, 8);  // the application's length rule

  ASSERT_EQ(dll_->Device_Get_Macro_Buffer_27Q(second_address, name.data(), read.data()), 0);
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + second.size()), second);
  // No macro starts between them.
  EXPECT_NE(dll_->Device_Get_Macro_Buffer_27Q(first_address + 1, name.data(), read.data()), 0);

  // The macros are in the mirror only until the write.
  EXPECT_TRUE(Show("27q")["macros"].empty());
  ASSERT_EQ(dll_->WriteMCUDevice_27Q(), 0);
  const nlohmann::json macros = Show("27q")["macros"];
  ASSERT_EQ(macros.size(), 2u);
  EXPECT_EQ(macros[0]["address"], first_address);
  EXPECT_EQ(macros[0]["name"], "Reload");
  EXPECT_EQ(macros[1]["address"], second_address);
  EXPECT_EQ(macros[1]["length"], second.size());
}

TEST_F(Devsim27QK58Test, MacroBuffer27Q_RefusesMacrosThatDoNotFitOrAreDamaged) {
  Connect27Q();
  std::vector<uint8_t> macro = Macro27Q(std::vector<uint8_t>(218, 0x21), false);  // 224 bytes
  ASSERT_EQ(macro.size(), 224u);
  const auto name = NameField("Long", 32);
  // The last place the application would use for 224 bytes: next + 224 - 224 <= 1024.
  const int32_t last_address = 1024 + 33;
  EXPECT_EQ(dll_->Device_Set_Macro_Buffer_27Q(last_address, name.data(), macro.data()), 0);
  EXPECT_NE(dll_->Device_Set_Macro_Buffer_27Q(last_address + 1, name.data(), macro.data()), 0);
  EXPECT_NE(dll_->Device_Set_Macro_Buffer_27Q(256 + 32, name.data(), macro.data()), 0)
      << "no room for the name below the memory";
  macro[5] ^= 1;  // checksum no longer matches
  EXPECT_NE(dll_->Device_Set_Macro_Buffer_27Q(289, name.data(), macro.data()), 0);
  std::vector<uint8_t> empty(224, 0);
  EXPECT_NE(dll_->Device_Set_Macro_Buffer_27Q(289, name.data(), empty.data()), 0);
}

TEST_F(Devsim27QK58Test, MacroBufferDriver_KeepsTheWholeDataFieldPerMacro) {
  Connect27QDriver();
  const std::vector<uint8_t> macro = Macro27Q({0x82, 0x04, 0x02, 0x04}, true);
  std::vector<uint8_t> buffer(40448, 0);  // the application's write buffer
  std::copy(macro.begin(), macro.end(), buffer.begin());
  const auto name = NameField("Burst", 32);
  const int32_t first = 256 + 32;
  const int32_t second = 256 + 2016 + 32 + 32;
  ASSERT_EQ(dll_->Device_Set_Macro_Buffer_27Q_Driver(first, name.data(), buffer.data()), 0);
  ASSERT_EQ(dll_->Device_Set_Macro_Buffer_27Q_Driver(second, name.data(), buffer.data()), 0);
  // The last slot the application places: next + 2016 - 224 <= 40448.
  const int32_t last_next = 40448 + 224 - 2016;
  EXPECT_EQ(dll_->Device_Set_Macro_Buffer_27Q_Driver(last_next + 32, name.data(), buffer.data()),
            0);
  EXPECT_NE(
      dll_->Device_Set_Macro_Buffer_27Q_Driver(last_next + 32 + 1, name.data(), buffer.data()), 0);

  std::vector<uint8_t> read_name(34, 0xAA);
  std::vector<uint8_t> read(2017, 0xAA);
  ASSERT_EQ(dll_->Device_Get_Macro_Buffer_27Q_Driver(second, read_name.data(), read.data()), 0);
  EXPECT_EQ(read_name, NameField("Burst", 34));
  std::vector<uint8_t> expected(2016, 0);
  std::copy(macro.begin(), macro.end(), expected.begin());
  expected.push_back(0xAA);
  EXPECT_EQ(read, expected);
}

TEST_F(Devsim27QK58Test, MacroBuffer_SurvivesAnImageExportAndImport) {
  Connect27Q();
  SetImportBusyMs("27Q", 0);
  const std::vector<uint8_t> macro = Macro27Q({0x81, 0x01, 0x82, 0x06}, false);
  std::vector<uint8_t> data(224, 0);
  std::copy(macro.begin(), macro.end(), data.begin());
  ASSERT_EQ(dll_->Device_Set_Macro_Buffer_27Q(289, NameField("Copy", 32).data(), data.data()), 0);
  ASSERT_EQ(dll_->WriteMCUDevice_27Q(), 0);
  std::vector<uint8_t> image(2048, 0);
  ASSERT_EQ(dll_->Device_Get_Device_Data_27Q(image.data(), 2048), 0);
  ASSERT_TRUE(control_->Reset("27q").ok);
  ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
  std::vector<uint8_t> name(34, 0), read(256, 0);
  EXPECT_NE(dll_->Device_Get_Macro_Buffer_27Q(289, name.data(), read.data()), 0);

  ASSERT_EQ(dll_->Device_Set_Device_Data_27Q(image.data(), 2048, 0), 0);
  ASSERT_EQ(Init27Q(), 0);
  ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
  ASSERT_EQ(dll_->Device_Get_Macro_Buffer_27Q(289, name.data(), read.data()), 0);
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + macro.size()), macro);
  // The image is the device memory: the macro's name sits at its address - 33.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 256, image.begin() + 288), NameField("Copy", 32));
}

}  // namespace
}  // namespace korvane::devsim::testing
