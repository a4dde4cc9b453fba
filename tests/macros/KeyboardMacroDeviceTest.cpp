// The K58 macro upload and the keyboard macro reader against the simulated keyboard:
// names go out big-endian and come back in the machine's own order, only -1 stops the
// upload.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "assign/KeyboardKeyDescriber.h"
#include "config/KeyboardConfigK58.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/KeyboardMacroUpload.h"
#include "tests/macros/DeviceSimulatorFixture.h"

namespace korvane::macros {
namespace {

using nlohmann::json;

// "Zoom ä☃" in UTF-8: non-ASCII names show whether the byte order is right.
constexpr const char* kZoom = "Zoom \xC3\xA4\xE2\x98\x83";

// A keyboard macro: loop once, press and release the key with code `key`, end.
std::vector<std::uint8_t> KeyMacro(std::uint8_t key) {
  return {0x05, 0x00, 0x82, key, 0x02, key, 0x06};
}

class KeyboardMacroDeviceTest : public testing::DeviceSimulatorTest {
 protected:
  void SetUp() override {
    DeviceSimulatorTest::SetUp();
    if (!dll_->IsLoaded(devicelib::DeviceLibrary::kK58)) GTEST_SKIP() << "K58 library not built";
    Plug("k58");
    ASSERT_EQ(dll_->InitMCUDevice(config::kVendorIdK58, config::kProductIdK58), 0);
  }

  const devicelib::EntryPointsK58& Table() const { return *dll_; }

  void Add(const std::string& name, std::uint8_t key) {
    list_.entries().push_back(MakeMacroEntry(name, KeyMacro(key)));
  }

  std::string SlotName(std::size_t slot) {
    const json state = Show("k58");
    return state["macros"][slot]["name"];
  }

  KeyboardMacroList list_;
};

TEST_F(KeyboardMacroDeviceTest, Upload_WritesTheListInOrderAndTheReaderReadsItBack) {
  Add("Copy", 0x06);
  Add(kZoom, 0x1D);
  Add("ABCDEFGHIJKLMNOPQRST", 0x04);  // 20 units: cut to the 16 of the field
  ASSERT_TRUE(UploadKeyboardMacros(Table(), list_));
  EXPECT_EQ(SlotName(0), "Copy");
  EXPECT_EQ(SlotName(1), kZoom);
  EXPECT_EQ(SlotName(2), "ABCDEFGHIJKLMNOP");

  KeyboardMacroList read;
  read.SetReader(MakeKeyboardMacroReader(Table()));
  EXPECT_EQ(read.MacroName(1), kZoom);
  ASSERT_EQ(read.entries().size(), 1u);
  std::vector<std::uint8_t> expected = KeyMacro(0x1D);
  expected.resize(144, 0);
  EXPECT_EQ(read.entries()[0]->data, expected) << "all 144 bytes";
  EXPECT_FALSE(read.MacroName(4).has_value()) << "an empty slot";

  // Describing the key that plays keyboard macro 0 reads it through the same reader.
  std::array<std::uint8_t, 216> key_map{};
  const assign::KeyboardCodeName described =
      assign::DescribeKeyboardKeyCode(192, key_map, assign::KeyboardLayout::kQwerty, &read);
  EXPECT_EQ(described.text, "Copy");
  EXPECT_EQ(described.kind, assign::KeyboardCodeKind::kMacro);
}

TEST_F(KeyboardMacroDeviceTest, Upload_OnlyMinusOneStopsIt) {
  Add("One", 0x1E);
  Add("Two", 0x1F);
  Add("Three", 0x20);

  // Any other failure value counts as written: the upload goes on with the next macro.
  Fault("k58", "Device_WriteMacroData", 1, 1, 1);
  EXPECT_TRUE(UploadKeyboardMacros(Table(), list_));
  EXPECT_EQ(SlotName(0), "One");
  EXPECT_EQ(SlotName(1), "");
  EXPECT_EQ(SlotName(2), "Three");
  ASSERT_TRUE(control_->ClearFaults("k58").ok);

  list_.entries()[0]->name = "Uno";
  list_.entries()[2]->name = "Tres";
  Fault("k58", "Device_WriteMacroData", 1, 1, -1);
  EXPECT_FALSE(UploadKeyboardMacros(Table(), list_));
  EXPECT_EQ(SlotName(0), "Uno");
  EXPECT_EQ(SlotName(2), "Three") << "nothing after the failure is written";
}

TEST_F(KeyboardMacroDeviceTest, Upload_SixSlotsAtMost) {
  for (int i = 0; i < 7; ++i) Add("M" + std::to_string(i), static_cast<std::uint8_t>(4 + i));
  EXPECT_TRUE(UploadKeyboardMacros(Table(), list_));
  EXPECT_EQ(SlotName(5), "M5");
  EXPECT_EQ(Show("k58")["macros"].size(), 6u);
}

// A macro marked unread (and an empty place) leaves the keyboard's slot as it is.
TEST_F(KeyboardMacroDeviceTest, Upload_LeavesUnreadMacrosAndEmptyPlacesAlone) {
  Add("One", 0x1E);
  Add("Two", 0x1F);
  Add("Three", 0x20);
  ASSERT_TRUE(UploadKeyboardMacros(Table(), list_));

  list_.entries()[0] = MakeMacroEntry("Uno", KeyMacro(0x21));
  list_.entries()[1] = MakeMacroEntry("Macro 2", {});
  list_.MarkUnread(list_.entries()[1], 1);
  list_.entries()[2] = nullptr;
  EXPECT_TRUE(UploadKeyboardMacros(Table(), list_));
  EXPECT_EQ(SlotName(0), "Uno");
  EXPECT_EQ(SlotName(1), "Two");
  EXPECT_EQ(SlotName(2), "Three");
}

TEST(DecodeNativeNameField_Decode, StopsAtZeroAndIgnoresAnOddByte) {
  const std::u16string units = u"Ab\u00e9";
  std::vector<std::uint8_t> field(32, 0);
  std::memcpy(field.data(), units.data(), units.size() * 2);
  EXPECT_EQ(DecodeNativeNameField(field), "Ab\xC3\xA9");
  EXPECT_EQ(DecodeNativeNameField(std::span<const std::uint8_t>(field).first(5)), "Ab");
  // A field filled to the end has no terminator and keeps every unit.
  std::u16string full(16, u'x');
  std::memcpy(field.data(), full.data(), 32);
  EXPECT_EQ(DecodeNativeNameField(field), std::string(16, 'x'));
}

}  // namespace
}  // namespace korvane::macros
