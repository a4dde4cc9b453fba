// Device macros of the 48xx libraries: append, delete by position with null buffers,
// ids that follow the macro memory (renumbered on delete), the finite memory and its
// length check, renaming, and the sizes of the read buffers.
#include <string>
#include <vector>

#include "devsim/core/Utf16.h"
#include "tests/devsim/SimulatorFixture.h"

namespace korvane::devsim::testing {
namespace {

constexpr int32_t kNoRoom = static_cast<int32_t>(0x8007000Eu);

struct ListedMacro {
  std::string name;
  int32_t id;
  std::vector<uint8_t> data;
};

class Macros4820 : public SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    Plug("4820");
    ASSERT_EQ(Init("4820"), 0);
  }

  int32_t Append(const std::string& name, size_t length, uint8_t fill = 0x82) {
    const auto field = Utf8ToUtf16BeField(name, 16);
    std::vector<uint8_t> data(224, 0);
    for (size_t i = 0; i < length; ++i) data[i] = fill;
    return devices_->Device_Set_Macro_Data_4820(-1, field.data(), data.data(),
                                                static_cast<int32_t>(length));
  }

  // The listing of the macro manager: positions 0, 1, ... until the first failure.
  std::vector<ListedMacro> List() {
    std::vector<ListedMacro> macros;
    for (int32_t position = 0;; ++position) {
      uint8_t name[32];
      uint8_t data[256];
      int32_t id = -1, length = -1;
      if (devices_->Device_Get_Macro_Data_4820(position, name, data, &id, &length) != 0) break;
      macros.push_back({Utf16BeFieldToUtf8(std::span<const uint8_t>(name, 18)), id,
                        std::vector<uint8_t>(data, data + length)});
    }
    return macros;
  }
};

TEST_F(Macros4820, DeleteRenumbersTheMacrosAfterIt) {
  ASSERT_EQ(Append("M1", 10), 0);
  ASSERT_EQ(Append("Macro02", 20), 0);
  ASSERT_EQ(Append("X", 30), 0);
  auto listed = List();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1].name, "Macro02");
  EXPECT_EQ(listed[2].data.size(), 30u);
  const int32_t id_of_x = listed[2].id;
  EXPECT_NE(listed[0].id, listed[1].id);

  // Delete by position with null buffers and length 0.
  ASSERT_EQ(devices_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0), 0);
  listed = List();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "Macro02");
  EXPECT_EQ(listed[1].name, "X");
  EXPECT_NE(listed[1].id, id_of_x) << "the device renumbers, so buttons must be relinked by name";

  // Appending places the macro last; the others keep their ids.
  const int32_t id_of_macro02 = listed[0].id;
  ASSERT_EQ(Append("New", 5), 0);
  listed = List();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].id, id_of_macro02);
  EXPECT_EQ(listed[2].name, "New");
  EXPECT_NE(devices_->Device_Set_Macro_Data_4820(3, nullptr, nullptr, 0), 0) << "no position 3";
}

TEST_F(Macros4820, NamesCrossTheBoundaryAsBigEndianUtf16) {
  const uint8_t name[16] = {0x00, 0x4D, 0x00, 0x31};  // "M1"
  const uint8_t data[224] = {0xFD, 0x01, 0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0xFC, 0x00};
  ASSERT_EQ(devices_->Device_Set_Macro_Data_4820(-1, name, data, 11), 0);
  EXPECT_EQ(Show("4820")["macros"][0]["name"], "M1");
  EXPECT_EQ(Show("4820")["macros"][0]["data"], "fd018204fe00320204fc00");

  // The name buffer of the read is 32 bytes: the name, then zeros, nothing beyond.
  std::vector<uint8_t> name_out(40, 0xEE);
  std::vector<uint8_t> data_out(300, 0xEE);
  int32_t id = 0, length = 0;
  ASSERT_EQ(devices_->Device_Get_Macro_Data_4820(0, name_out.data(), data_out.data(), &id, &length),
            0);
  EXPECT_EQ(name_out[0], 0x00);
  EXPECT_EQ(name_out[1], 0x4D);
  EXPECT_EQ(name_out[3], 0x31);
  for (size_t i = 4; i < 32; ++i) EXPECT_EQ(name_out[i], 0) << i;
  for (size_t i = 32; i < 40; ++i) EXPECT_EQ(name_out[i], 0xEE) << i;
  EXPECT_EQ(length, 11);
  for (size_t i = 11; i < 256; ++i) ASSERT_EQ(data_out[i], 0) << i;
  for (size_t i = 256; i < 300; ++i) ASSERT_EQ(data_out[i], 0xEE) << i;

  // Rename by id.
  const auto renamed = Utf8ToUtf16BeField("Fire", 16);
  EXPECT_EQ(devices_->Device_Set_Macro_Name_4820(id, renamed.data()), 0);
  EXPECT_EQ(List()[0].name, "Fire");
  EXPECT_NE(devices_->Device_Set_Macro_Name_4820(id + 1, renamed.data()), 0) << "no such id";
}

TEST_F(Macros4820, FiniteMemoryRefusesWhatDoesNotFit) {
  // Four full macros (224 bytes + 20 bytes of header each) and one of 8 bytes: 20 bytes free.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Append("Big" + std::to_string(i), 224), 0);
  ASSERT_EQ(Append("Small", 8), 0);
  EXPECT_EQ(Append("More", 1), kNoRoom);
  EXPECT_EQ(List().size(), 5u);
  EXPECT_EQ(devices_->Device_Check_Change_Macro_Length_4820(4, 28), 0);
  EXPECT_EQ(devices_->Device_Check_Change_Macro_Length_4820(4, 29), kNoRoom);
  EXPECT_EQ(devices_->Device_Check_Change_Macro_Length_4820(0, 224), 0);
  EXPECT_NE(devices_->Device_Check_Change_Macro_Length_4820(0, 225), 0) << "beyond the data field";
  EXPECT_NE(devices_->Device_Check_Change_Macro_Length_4820(5, 1), 0) << "no macro there";
  // Longer than the data field, or empty, is refused outright.
  std::vector<uint8_t> data(488, 1);
  const auto name = Utf8ToUtf16BeField("Long", 16);
  EXPECT_NE(devices_->Device_Set_Macro_Data_4820(-1, name.data(), data.data(), 225), 0);
  EXPECT_NE(devices_->Device_Set_Macro_Data_4820(-1, name.data(), data.data(), 0), 0);
  // Deleting frees room again.
  ASSERT_EQ(devices_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Append("More", 1), 0);
}

TEST_F(Macros4820, The4890ReadsA16ByteNameAnd488ByteData) {
  Plug("4890");
  ASSERT_EQ(Init("4890"), 0);
  const auto name = Utf8ToUtf16BeField("ABCDEFGH", 16);
  std::vector<uint8_t> data(488, 0x5A);
  ASSERT_EQ(devices_->Device_Set_Macro_Data_4890(-1, name.data(), data.data(), 488), 0);
  std::vector<uint8_t> name_out(24, 0xEE);
  std::vector<uint8_t> data_out(500, 0xEE);
  int32_t id = 0, length = 0;
  ASSERT_EQ(devices_->Device_Get_Macro_Data_4890(0, name_out.data(), data_out.data(), &id, &length),
            0);
  EXPECT_EQ(Utf16BeFieldToUtf8(std::span<const uint8_t>(name_out.data(), 16)), "ABCDEFGH");
  for (size_t i = 16; i < 24; ++i) EXPECT_EQ(name_out[i], 0xEE) << i;
  EXPECT_EQ(length, 488);
  for (size_t i = 488; i < 500; ++i) EXPECT_EQ(data_out[i], 0xEE) << i;
}

}  // namespace
}  // namespace korvane::devsim::testing
