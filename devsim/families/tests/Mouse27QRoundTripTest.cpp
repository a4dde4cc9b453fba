// Every get/set pair of the 27Q and 27Q Driver libraries, through the application's
// binding: the value set is the value read back from the mirror; the device (korvane-devsim
// show) keeps its old value until WriteMCUDevice_* sends the mirror, then holds the new one,
// and a fresh ReadMCUDevice_* brings it back.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

using devicelib::DLLFunctionManager;
using devicelib::EntryPoints27Q;
using devicelib::EntryPoints27QDriver;
using nlohmann::json;

// One get/set pair. set stores a value, get reads it back into a JSON value that must equal
// expected, and after the write the device's show output at shown_at must equal shown.
struct RoundTripCase {
  std::string family;  // "27q" or "27q-driver"
  std::string name;
  std::function<int32_t(DLLFunctionManager&)> set;
  // Reads the value back into `got`; returns the call's result.
  std::function<int32_t(DLLFunctionManager&, json* got)> get;
  json expected;
  std::string shown_at;  // JSON pointer into `korvane-devsim show`
  json shown;
};

// Keeps test names and failure messages readable.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.family << " " << c.name;
}

// A pair of single 32-bit values.
template <class Table, class SetEntry, class GetEntry>
RoundTripCase Single(const char* family, const char* name, SetEntry Table::*set,
                     GetEntry Table::*get, int32_t value, const char* shown_at) {
  // d.*set compiles only because DLLFunctionManager derives from Table, so the member pointers
  // address its entry points.
  return {family,
          name,
          [=](DLLFunctionManager& d) { return (d.*set)(value); },
          [=](DLLFunctionManager& d, json* got) {
            // A getter that does not write its output leaves -1, which differs from every value a
            // case uses.
            int32_t v = -1;
            const int32_t r = (d.*get)(&v);
            *got = v;
            return r;
          },
          value,
          shown_at,
          value};
}

// Turns each byte into two lowercase hex digits, high nibble first, so {0xDE, 0xAD} becomes
// "dead". Byte fields can then be compared as a single JSON string against the show output.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

std::vector<RoundTripCase> Cases() {
  using Q = EntryPoints27Q;
  using D = EntryPoints27QDriver;
  // The factory default of each pair is checked, not assumed: the test refuses any case whose
  // shown value equals the device's current value.
  std::vector<RoundTripCase> cases = {
      // ----- 27Q single values (each differs from factory default 1) -----
      Single("27q", "key mode", &Q::Device_Set_Key_Mode_27Q, &Q::Device_Get_Key_Mode_27Q, 1,
             "/key_mode"),
      Single("27q", "stage count", &Q::Device_Set_CPI_Step_27Q, &Q::Device_Get_CPI_Step_27Q, 6,
             "/stage_count"),
      Single("27q", "current stage", &Q::Device_Set_Current_CPI_27Q, &Q::Device_Get_Current_CPI_27Q,
             5, "/current_stage"),
      Single("27q", "fire count", &Q::Device_Set_Fire_Count_27Q, &Q::Device_Get_Fire_Count_27Q, 255,
             "/fire_count"),
      Single("27q", "fire time", &Q::Device_Set_Fire_Time_27Q, &Q::Device_Get_Fire_Time_27Q, 120,
             "/fire_time"),
      Single("27q", "LED on/off", &Q::Device_Set_Led_On_Off_27Q, &Q::Device_Get_Led_On_Off_27Q, 1,
             "/led_on_off"),
      Single("27q", "LED control", &Q::Device_Set_MCULED_Control_27Q,
             &Q::Device_Get_MCULED_Control_27Q, 0, "/led_control"),
      Single("27q", "LED mode", &Q::Device_Set_MCULED_Current_Mode_27Q,
             &Q::Device_Get_MCULED_Current_Mode_27Q, 7, "/led_mode"),
      Single("27q", "LED step", &Q::Device_Set_MCULED_Current_Step_27Q,
             &Q::Device_Get_MCULED_Current_Step_27Q, 9, "/led_step"),
      Single("27q", "LED type", &Q::Device_Set_Led_Type_27Q, &Q::Device_Get_Led_Type_27Q, 2,
             "/led_type"),
      Single("27q", "B4CPI", &Q::Device_Set_Led_B4CPI_On_Off_27Q,
             &Q::Device_Get_Led_B4CPI_On_Off_27Q, 0, "/led_b4cpi"),
      Single("27q", "LCPI", &Q::Device_Set_Led_LCPI_On_Off_27Q, &Q::Device_Get_Led_LCPI_On_Off_27Q,
             0, "/led_lcpi"),
      Single("27q", "FireFn", &Q::Device_Set_Led_FireFn_On_Off_27Q,
             &Q::Device_Get_Led_FireFn_On_Off_27Q, 1, "/led_firefn"),
      Single("27q", "save key mode", &Q::Device_Set_Save_KeyMode_On_Off_27Q,
             &Q::Device_Get_Save_KeyMode_On_Off_27Q, 1, "/led_save_key_mode"),
      Single("27q", "key count", &Q::Device_Set_Key_Count_27Q, &Q::Device_Get_Key_Count_27Q, 10,
             "/key_count"),
      Single("27q", "LED count", &Q::Device_Set_MCULED_Count_27Q, &Q::Device_Get_MCULED_Count_27Q,
             5, "/led_count"),
      Single("27q", "RB mode", &Q::Device_Set_RB_Current_Mode_27Q,
             &Q::Device_Get_RB_Current_Mode_27Q, 3, "/rb_mode"),
      Single("27q", "sensor orientation", &Q::Device_Set_Sensor_Ori_27Q,
             &Q::Device_Get_Sensor_Ori_27Q, 2, "/sensor_orientation"),
      Single("27q", "LED source", &Q::Device_Set_MCU_LED_Source_27Q,
             &Q::Device_Get_MCU_LED_Source_27Q, 4, "/led_source"),
      Single("27q", "middle press type", &Q::Device_Set_MiddleKey_Press_Type_27Q,
             &Q::Device_Get_MiddleKey_Press_Type_27Q, 1, "/middle_press_type"),
      Single("27q", "CPI press type", &Q::Device_Set_CPIKey_Press_Type_27Q,
             &Q::Device_Get_CPIKey_Press_Type_27Q, 1, "/cpi_press_type"),
      Single("27q", "gun press type", &Q::Device_Set_GunKey_Press_Type_27Q,
             &Q::Device_Get_GunKey_Press_Type_27Q, 1, "/gun_press_type"),
      // ----- 27Q Driver single values -----
      Single("27q-driver", "key mode", &D::Device_Set_Key_Mode_27Q_Driver,
             &D::Device_Get_Key_Mode_27Q_Driver, 1, "/key_mode"),
      Single("27q-driver", "stage count", &D::Device_Set_CPI_Step_27Q_Driver,
             &D::Device_Get_CPI_Step_27Q_Driver, 2, "/stage_count"),
      Single("27q-driver", "current stage", &D::Device_Set_Current_CPI_27Q_Driver,
             &D::Device_Get_Current_CPI_27Q_Driver, 0, "/current_stage"),
      Single("27q-driver", "fire count", &D::Device_Set_Fire_Count_27Q_Driver,
             &D::Device_Get_Fire_Count_27Q_Driver, 7, "/fire_count"),
      Single("27q-driver", "fire time", &D::Device_Set_Fire_Time_27Q_Driver,
             &D::Device_Get_Fire_Time_27Q_Driver, 33, "/fire_time"),
      Single("27q-driver", "LCPI", &D::Device_Set_Led_LCPI_27Q_Driver,
             &D::Device_Get_Led_LCPI_27Q_Driver, 0, "/led_lcpi"),
      Single("27q-driver", "B4CPI", &D::Device_Set_Led_B4CPI_27Q_Driver,
             &D::Device_Get_Led_B4CPI_27Q_Driver, 0, "/led_b4cpi"),
  };

  // ----- Multi-value pairs -----
  cases.push_back({"27q", "stage value", [](auto& d) { return d.Device_Set_CPI_Value_27Q(77, 3); },
                   [](auto& d, json* got) {
                     // The second argument is the stage index, counted from 0, which matches
                     // /stages/3 in the show output.
                     int32_t v = -1;
                     const int32_t r = d.Device_Get_CPI_Value_27Q(&v, 3);
                     *got = v;
                     return r;
                   },
                   77, "/stages/3/value", 77});
  cases.push_back({"27q-driver", "stage value",
                   [](auto& d) { return d.Device_Set_CPI_Value_27Q_Driver(1234, 6); },
                   [](auto& d, json* got) {
                     int32_t v = -1;
                     const int32_t r = d.Device_Get_CPI_Value_27Q_Driver(&v, 6);
                     *got = v;
                     return r;
                   },
                   1234, "/stages/6/value", 1234});
  // The colour's stage is a 1-based stage number: number 2 is stage index 1.
  cases.push_back({"27q",
                   "stage colour",
                   [](auto& d) { return d.Device_Set_CPI_RGB_27Q(10, 20, 30, 2); },
                   [](auto& d, json* got) {
                     int32_t r = -1, g = -1, b = -1;
                     const int32_t result = d.Device_Get_CPI_RGB_27Q(&r, &g, &b, 2);
                     *got = {r, g, b};
                     return result;
                   },
                   {10, 20, 30},
                   "/stages/1/rgb",
                   {10, 20, 30}});
  // Stage number 7 is stage index 6, the last of seven stages.
  cases.push_back({"27q-driver",
                   "stage colour",
                   [](auto& d) { return d.Device_Set_CPI_RGB_27Q_Driver(1, 2, 3, 7); },
                   [](auto& d, json* got) {
                     int32_t r = -1, g = -1, b = -1;
                     const int32_t result = d.Device_Get_CPI_RGB_27Q_Driver(&r, &g, &b, 7);
                     *got = {r, g, b};
                     return result;
                   },
                   {1, 2, 3},
                   "/stages/6/rgb",
                   {1, 2, 3}});
  // The arguments are table, key and three key bytes, so table 1, key 4 appears at /keys/1/4.
  cases.push_back({"27q",
                   "profile key",
                   [](auto& d) { return d.Device_Set_Pro_File_Data_27Q(1, 4, 2, 1, 6); },
                   [](auto& d, json* got) {
                     uint8_t b0 = 0, b1 = 0, b2 = 0;
                     const int32_t r = d.Device_Get_Pro_File_Data_27Q(1, 4, &b0, &b1, &b2);
                     *got = {b0, b1, b2};
                     return r;
                   },
                   {2, 1, 6},
                   "/keys/1/4",
                   {2, 1, 6}});
  // Key 15 is the highest one the default key count allows, since key 16 is refused.
  cases.push_back({"27q-driver",
                   "profile key",
                   [](auto& d) { return d.Device_Set_Pro_File_Data_27Q_Driver(0, 15, 6, 1, 33); },
                   [](auto& d, json* got) {
                     uint8_t b0 = 0, b1 = 0, b2 = 0;
                     const int32_t r = d.Device_Get_Pro_File_Data_27Q_Driver(0, 15, &b0, &b1, &b2);
                     *got = {b0, b1, b2};
                     return r;
                   },
                   {6, 1, 33},
                   "/keys/0/15",
                   {6, 1, 33}});
  // All four flags are read back, but the show check follows only the first one, which lands in
  // /led_b4cpi.
  cases.push_back({"27q",
                   "LED special keys",
                   [](auto& d) { return d.Device_Set_LedSpecialKeys_27Q(0, 1, 1, 1); },
                   [](auto& d, json* got) {
                     int32_t k[4] = {-1, -1, -1, -1};
                     const int32_t r = d.Device_Get_LedSpecialKeys_27Q(&k[0], &k[1], &k[2], &k[3]);
                     *got = {k[0], k[1], k[2], k[3]};
                     return r;
                   },
                   {0, 1, 1, 1},
                   "/led_b4cpi",
                   0});
  cases.push_back({"27q",
                   "fire preset data",
                   [](auto& d) { return d.Device_Set_Fire_Macro_Data_27Q(3, 7, 8, 9); },
                   [](auto& d, json* got) {
                     uint8_t a = 0, b = 0, c = 0;
                     const int32_t r = d.Device_Get_Fire_Macro_Data_27Q(3, &a, &b, &c);
                     *got = {a, b, c};
                     return r;
                   },
                   {7, 8, 9},
                   "/fire_presets/3/data",
                   {7, 8, 9}});
  cases.push_back({"27q",
                   "fire preset colour",
                   [](auto& d) { return d.Device_Set_Fire_RGB_27Q(11, 22, 33, 4); },
                   [](auto& d, json* got) {
                     int32_t r = -1, g = -1, b = -1;
                     const int32_t result = d.Device_Get_Fire_RGB_27Q(&r, &g, &b, 4);
                     *got = {r, g, b};
                     return result;
                   },
                   {11, 22, 33},
                   "/fire_presets/4/rgb",
                   {11, 22, 33}});
  // The four bytes are compared as the hex string of the buffer that Device_Get_Fire_YAxis_27Q
  // fills.
  cases.push_back({"27q", "fire preset vertical offset",
                   [](auto& d) {
                     const uint8_t field[4] = {0xDE, 0xAD, 0xBE, 0xEF};
                     return d.Device_Set_Fire_YAxis_27Q(2, field);
                   },
                   [](auto& d, json* got) {
                     std::vector<uint8_t> field(4, 0);
                     const int32_t r = d.Device_Get_Fire_YAxis_27Q(2, field.data());
                     *got = Hex(field);
                     return r;
                   },
                   "deadbeef", "/fire_presets/2/y_axis", "deadbeef"});
  // Bytes 200 to 223. The set lambda captures buffer by copy, so each case keeps its own data
  // after Cases returns.
  std::vector<uint8_t> buffer(24);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(200 + i);
  cases.push_back({"27q", "fire preset buffer",
                   [buffer](auto& d) { return d.Device_Set_Fire_Buffer_27Q(5, buffer.data(), 24); },
                   [](auto& d, json* got) {
                     std::vector<uint8_t> field(24, 0);
                     const int32_t r = d.Device_Get_Fire_Buffer_27Q(5, field.data(), 24);
                     *got = Hex(field);
                     return r;
                   },
                   Hex(buffer), "/fire_presets/5/buffer", Hex(buffer)});
  return cases;
}

// Combines the fixture with a RoundTripCase parameter, so each case gets a freshly connected
// device.
class Mouse27QRoundTrip : public Devsim27QK58Test,
                          public ::testing::WithParamInterface<RoundTripCase> {};

// Order of checks: the factory value must differ, the set must read back, the device must stay
// unchanged, the write must reach the device, and a fresh read must still return the value.
TEST_P(Mouse27QRoundTrip, Mirror_SetReadsBackAndReachesDeviceOnWrite) {
  const RoundTripCase& c = GetParam();
  const bool driver = c.family == "27q-driver";
  if (driver) {
    Connect27QDriver();
  } else {
    Connect27Q();
  }
  const json::json_pointer at(c.shown_at);
  const json before = Show(c.family).at(at);
  // Without this guard a set that never reached the device would still pass the check after the
  // write.
  ASSERT_NE(before, c.shown) << "the case must change the factory value";

  ASSERT_EQ(c.set(*dll_), 0);
  json got;
  ASSERT_EQ(c.get(*dll_, &got), 0);
  EXPECT_EQ(got, c.expected);
  // The device's value must still be the one read before the set.
  EXPECT_EQ(Show(c.family).at(at), before) << "a set must not reach the device before the write";

  ASSERT_EQ(driver ? dll_->WriteMCUDevice_27Q_Driver() : dll_->WriteMCUDevice_27Q(), 0);
  EXPECT_EQ(Show(c.family).at(at), c.shown);

  // A fresh read of the device returns the committed value.
  ASSERT_EQ(driver ? dll_->ReadMCUDevice_27Q_Driver() : dll_->ReadMCUDevice_27Q(), 0);
  // The get is called again on a mirror refilled by ReadMCUDevice, not on the one that was set.
  json again;
  ASSERT_EQ(c.get(*dll_, &again), 0);
  EXPECT_EQ(again, c.expected);
}

// Builds the test name from family and case name, turning every non-alphanumeric character into
// '_', so "27q-driver" and "stage value" become "27q_driver_stage_value".
INSTANTIATE_TEST_SUITE_P(AllPairs, Mouse27QRoundTrip, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                           std::string name = info.param.family + "_" + info.param.name;
                           // The cast to unsigned char keeps std::isalnum defined for bytes above
                           // 127.
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace korvane::devsim::testing
