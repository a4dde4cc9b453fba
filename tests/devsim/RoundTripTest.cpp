// Every get/set pair of the 48xx libraries: the value set is the value read back,
// and it is what the device's state file (korvane-devsim show) holds.
#include <array>
#include <string>
#include <vector>

#include "tests/devsim/SimulatorFixture.h"

namespace korvane::devsim::testing {
namespace {

using devicelib::DLLFunctionManager;
using nlohmann::json;

// One get/set pair. get fills got and returns the call's result. expected is what got must equal
// after set. shown is the value at shown_at in the state file. Its shape may differ from expected:
// the fire key reads back as an array but is shown as an object with count and interval.
struct RoundTripCase {
  const char* family;
  const char* name;
  std::function<int32_t(DLLFunctionManager&)> set;
  // Reads the value back into `got`; returns the call's result.
  std::function<int32_t(DLLFunctionManager&, json* got)> get;
  json expected;
  const char* shown_at;  // JSON pointer into `korvane-devsim show`
  json shown;
};

// Byte i is seed + 3i, cut to 8 bits. For example, Pattern(3, 9) is {9, 12, 15}. Pattern(32, 1)
// ends at 1 + 93 = 94, so no case here wraps past 255.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 3);
  return bytes;
}

// Converts bytes to a JSON array of ints, the same form the get lambdas build from their separate
// outputs, so the two compare equal.
json Bytes(const std::vector<uint8_t>& bytes) {
  return json(std::vector<int>(bytes.begin(), bytes.end()));
}

// Lowercase hex, high nibble first. For example, {0xFD, 0x01} gives "fd01", the form in which
// shown expects fire-macro data.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

// A function-local static, built on the first call. INSTANTIATE_TEST_SUITE_P below sizes its range
// from it, so each index names one case.
const std::vector<RoundTripCase>& Cases() {
  static const std::vector<RoundTripCase> kCases = {
      // ----- 4820 -----
      {"4820", "key mode", [](auto& d) { return d.Devcie_Set_Key_Mode_4820(2); },
       [](auto& d, json* got) {
         // -1 lets a get that fails without writing be told apart from a real value.
         int32_t v = -1;
         int32_t r = d.Devcie_Get_Key_Mode_4820(&v);
         *got = v;
         return r;
       },
       2, "/profile", 2},
      {"4820", "stage count", [](auto& d) { return d.Device_Set_Number_CPI_4820(6); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Device_Get_Number_CPI_4820(&v);
         *got = v;
         return r;
       },
       6, "/stage_count", 6},
      {"4820", "current stage", [](auto& d) { return d.Device_Set_Current_CPI_Gear_4820(3); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Device_Get_Current_CPI_Gear_4820(&v);
         *got = v;
         return r;
       },
       3, "/current_stage", 3},
      {"4820", "stage value", [](auto& d) { return d.Device_Set_CPI_Value_4820(3, 77); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Device_Get_CPI_Value_4820(3, &v);
         *got = v;
         return r;
       },
       77, "/stages/3/step", 77},
      {"4820", "stage colour", [](auto& d) { return d.Device_Set_CPI_Color_4820(6, 1, 2, 3); },
       [](auto& d, json* got) {
         uint8_t r = 0, g = 0, b = 0;
         int32_t result = d.Device_Get_CPI_Color_4820(6, &r, &g, &b);
         *got = {r, g, b};
         return result;
       },
       json({1, 2, 3}), "/stages/6/colour", json({1, 2, 3})},
      {"4820", "button function",
       [](auto& d) { return d.Devcie_Set_Macro_Key_4820(3, 12, 2, 1, 4, 5); },
       [](auto& d, json* got) {
         uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
         // Key 3, button 12 is shown at /keys/2/11, and the 4870 key 1, button 1 at /keys/0/0. The
         // state file counts from 0 where the calls count from 1.
         int32_t r = d.Devcie_Get_Macro_Key_4820(3, 12, &b0, &b1, &b2, &b3);
         *got = {b0, b1, b2, b3};
         return r;
       },
       json({2, 1, 4, 5}), "/keys/2/11", json({2, 1, 4, 5})},
      {"4820", "fire key", [](auto& d) { return d.Device_Set_Fire_Key_Data_4820(2, 7, 300); },
       [](auto& d, json* got) {
         int32_t count = 0, interval = 0;
         // The array {7, 300} read back appears in the state file as an object with count and
         // interval.
         int32_t r = d.Device_Get_Fire_Key_Data_4820(2, &count, &interval);
         *got = {count, interval};
         return r;
       },
       json({7, 300}), "/fire_keys/2", json({{"count", 7}, {"interval", 300}})},
      {"4820", "fire macro record",
       [](auto& d) {
         // The Pattern temporary lives until the end of the full expression, so its data pointer
         // stays valid for the whole call.
         return d.Device_Set_Fire_Macro_Data_4820(9, Pattern(24, 9).data(), 3, 4, 5, 6, 7);
       },
       [](auto& d, json* got) {
         std::vector<uint8_t> data(24);
         uint8_t a = 0, b = 0;
         int32_t c = 0, dd = 0, e = 0;
         // dd stands in for the fourth output because d already names the manager.
         int32_t r = d.Device_Get_Fire_Macro_Data_4820(9, data.data(), &a, &b, &c, &dd, &e);
         *got = {Bytes(data), a, b, c, dd, e};
         return r;
       },
       json({Bytes(Pattern(24, 9)), 3, 4, 5, 6, 7}), "/fire_macros/9",
       json({{"a", 3}, {"b", 4}, {"c", 5}, {"d", 6}, {"e", 7}, {"data", Hex(Pattern(24, 9))}})},
      // The set takes brightness first, the get gives speed first.
      {"4820", "breathing rate", [](auto& d) { return d.Device_Set_LED_Breath_Rate_4820(0, 9); },
       [](auto& d, json* got) {
         int32_t speed = -1, brightness = -1;
         // Set(0, 9) reads back as {9, 0}, and the state file holds 9 at /led/speed.
         int32_t r = d.Device_Get_LED_Breath_Rate_4820(&speed, &brightness);
         *got = {speed, brightness};
         return r;
       },
       json({9, 0}), "/led/speed", 9},
      {"4820", "breathing mode", [](auto& d) { return d.Device_Set_LED_Breath_Mode_4820(5); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Device_Get_LED_Breath_Mode_4820(&v);
         *got = v;
         return r;
       },
       5, "/led/mode", 5},
      {"4820", "strip effect", [](auto& d) { return d.Devcie_Set_Uart_Led_Data_4820(31, 9, 8, 7); },
       [](auto& d, json* got) {
         uint8_t b0 = 0, b1 = 0, b2 = 0;
         int32_t r = d.Devcie_Get_Uart_Led_Data_4820(31, &b0, &b1, &b2);
         *got = {b0, b1, b2};
         return r;
       },
       json({9, 8, 7}), "/strip_effects/31", json({9, 8, 7})},
      {"4820", "LED mode buffer",
       [](auto& d) {
         // All eight slots are filled. 31 and 30 are accepted here, while the contract test
         // refuses 32.
         const uint8_t slots[8] = {31, 30, 1, 2, 3, 4, 5, 0};
         return d.Devcie_Set_Led_Mode_Data_4820(slots);
       },
       [](auto& d, json* got) {
         uint8_t slots[8] = {};
         int32_t r = d.Devcie_Get_Led_Mode_Data_4820(slots);
         *got = Bytes(std::vector<uint8_t>(slots, slots + 8));
         return r;
       },
       json({31, 30, 1, 2, 3, 4, 5, 0}), "/led/mode_buffer", json({31, 30, 1, 2, 3, 4, 5, 0})},
      {"4820", "LED power", [](auto& d) { return d.Devcie_Set_LED_Power_4820(1); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Devcie_Get_LED_Power_4820(&v);
         *got = v;
         return r;
       },
       1, "/led/power", 1},
      {"4820", "voice control",
       [](auto& d) { return d.Device_Set_Uart_Led_Voice_Control_4820(200, 1, 1); },
       [](auto& d, json* got) {
         uint8_t v1 = 0, v2 = 0, v3 = 0;
         // 200 tests a first value well above the 1s in the other two fields.
         int32_t r = d.Device_Get_Uart_Led_Voice_Control_4820(&v1, &v2, &v3);
         *got = {v1, v2, v3};
         return r;
       },
       json({200, 1, 1}), "/voice_control", json({200, 1, 1})},
      {"4820", "user colour", [](auto& d) { return d.Device_Set_User_Color_4820(10, 20, 30); },
       [](auto& d, json* got) {
         uint8_t r = 0, g = 0, b = 0;
         int32_t result = d.Device_Get_User_Color_4820(&r, &g, &b);
         *got = {r, g, b};
         return result;
       },
       json({10, 20, 30}), "/user_color", json({10, 20, 30})},
      {"4820", "sensor rotation", [](auto& d) { return d.Devcie_Set_Sensor_Rotation_4820(270); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Devcie_Get_Sensor_Rotation_4820(&v);
         *got = v;
         return r;
       },
       270, "/sensor_rotation", 270},
      // ----- 4870 -----
      {"4870", "breathing speed", [](auto& d) { return d.Device_Set_LED_Breath_Rate_4870(12); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Device_Get_LED_Breath_Rate_4870(&v);
         *got = v;
         return r;
       },
       12, "/led/speed", 12},
      {"4870", "fire macro record (32-byte data)",
       [](auto& d) {
         // The 4870 record carries 32 bytes of data, and only that data's hex is checked in the
         // state file.
         return d.Device_Set_Fire_Macro_Data_4870(0, Pattern(32, 1).data(), 9, 8, 7, 6, 5);
       },
       [](auto& d, json* got) {
         std::vector<uint8_t> data(32);
         uint8_t a = 0, b = 0;
         int32_t c = 0, dd = 0, e = 0;
         int32_t r = d.Device_Get_Fire_Macro_Data_4870(0, data.data(), &a, &b, &c, &dd, &e);
         *got = {Bytes(data), a, b, c, dd, e};
         return r;
       },
       json({Bytes(Pattern(32, 1)), 9, 8, 7, 6, 5}), "/fire_macros/0/data", Hex(Pattern(32, 1))},
      {"4870", "button function",
       [](auto& d) { return d.Devcie_Set_Macro_Key_4870(1, 1, 16, 1, 0, 0); },
       [](auto& d, json* got) {
         uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
         int32_t r = d.Devcie_Get_Macro_Key_4870(1, 1, &b0, &b1, &b2, &b3);
         *got = {b0, b1, b2, b3};
         return r;
       },
       json({16, 1, 0, 0}), "/keys/0/0", json({16, 1, 0, 0})},
      {"4870", "stage colour", [](auto& d) { return d.Device_Set_CPI_Color_4870(0, 255, 0, 128); },
       [](auto& d, json* got) {
         uint8_t r = 0, g = 0, b = 0;
         int32_t result = d.Device_Get_CPI_Color_4870(0, &r, &g, &b);
         *got = {r, g, b};
         return result;
       },
       json({255, 0, 128}), "/stages/0/colour", json({255, 0, 128})},
      // ----- 4890 -----
      {"4890", "breathing rate pair of kind 1",
       [](auto& d) { return d.Device_Set_LED_Breath_Rate_4890(4, 5, 1); },
       [](auto& d, json* got) {
         int32_t p = -1, q = -1;
         // The third argument selects the pair, so the set of kind 1 must come back through a get
         // of kind 1 and appear at /led/rate_pairs/1.
         int32_t r = d.Device_Get_LED_Breath_Rate_4890(&p, &q, 1);
         *got = {p, q};
         return r;
       },
       json({4, 5}), "/led/rate_pairs/1", json({4, 5})},
      {"4890", "combo key 4", [](auto& d) { return d.Devcie_Set_Combo_Key_4890(4, 2, 2, 4, 0); },
       [](auto& d, json* got) {
         uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
         // Combo key 4 is read back by the same index it was set with.
         int32_t r = d.Devcie_Get_Combo_Key_4890(4, &b0, &b1, &b2, &b3);
         *got = {b0, b1, b2, b3};
         return r;
       },
       json({2, 2, 4, 0}), "/combo_keys/4", json({2, 2, 4, 0})},
      {"4890", "random time", [](auto& d) { return d.Device_Set_Increased_Random_Time(35); },
       [](auto& d, json* got) {
         int32_t v = -1;
         // This pair has no family suffix. The case runs against a plugged 4890.
         int32_t r = d.Device_Get_Increased_Random_Time(&v);
         *got = v;
         return r;
       },
       35, "/random_time", 35},
      {"4890", "last fire macro record",
       [](auto& d) {
         // Only field b of record 6, with value 2, is checked in the state file; data and the
         // other fields are checked through the get.
         return d.Device_Set_Fire_Macro_Data_4890(6, Pattern(24, 5).data(), 1, 2, 3, 4, 5);
       },
       [](auto& d, json* got) {
         std::vector<uint8_t> data(24);
         uint8_t a = 0, b = 0;
         int32_t c = 0, dd = 0, e = 0;
         int32_t r = d.Device_Get_Fire_Macro_Data_4890(6, data.data(), &a, &b, &c, &dd, &e);
         *got = {Bytes(data), a, b, c, dd, e};
         return r;
       },
       json({Bytes(Pattern(24, 5)), 1, 2, 3, 4, 5}), "/fire_macros/6/b", 2},
      {"4890", "key mode", [](auto& d) { return d.Devcie_Set_Key_Mode_4890(1); },
       [](auto& d, json* got) {
         int32_t v = -1;
         int32_t r = d.Devcie_Get_Key_Mode_4890(&v);
         *got = v;
         return r;
       },
       1, "/profile", 1},
  };
  return kCases;
}

// The parameter is an index into Cases().
class RoundTrip : public SimulatorTest, public ::testing::WithParamInterface<size_t> {};

// Plugs the family and opens it, then reads the value before the set. The set and a second read
// must both succeed, the read must give expected, and the state file must hold shown.
TEST_P(RoundTrip, ValueSetIsReadBackAndStored) {
  const RoundTripCase& c = Cases()[GetParam()];
  SCOPED_TRACE(std::string(c.family) + " " + c.name);
  // 4820 cases run against the strip model, the other families against the default model.
  Plug(c.family, /*strip_model=*/std::string(c.family) == "4820");
  ASSERT_EQ(Init(c.family), 0);
  json before;
  ASSERT_EQ(c.get(*devices_, &before), 0);
  // If the value before the set already equals expected, a set that stores nothing would still
  // pass. For key mode 2 on 4820, a default of 2 would make the case prove nothing.
  ASSERT_NE(before, c.expected) << "the case must change the value";

  ASSERT_EQ(c.set(*devices_), 0);
  json after;
  ASSERT_EQ(c.get(*devices_, &after), 0);
  EXPECT_EQ(after, c.expected);
  // json::at throws when the pointer does not exist, so a missing state-file path fails the case.
  EXPECT_EQ(Show(c.family).at(json::json_pointer(c.shown_at)), c.shown);
}

// One test per index in [0, Cases().size()).
INSTANTIATE_TEST_SUITE_P(Simulator, RoundTrip, ::testing::Range<size_t>(0, Cases().size()));

}  // namespace
}  // namespace korvane::devsim::testing
