// Integration tests of the 27Q, 27Q Driver and K58 sequences against their simulated
// libraries, with a temporary simulator folder driven by the devsim control library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "config/KeyboardK58Device.h"
#include "config/Mouse27QDevice.h"
#include "config/Mouse27QDriverDevice.h"
#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"
#include "platform/Folders.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using nlohmann::json;
using testing::ReadBytes;
using testing::TestFolder;

// Two lowercase hex digits per byte, high nibble first; for example, 0x3A gives "3a". The
// simulator's state uses the same form.
std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  return text;
}

class SimulatedDevices27QK58Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable is overwritten, and it is set before the manager loads libraries from the
    // executable folder. TearDown removes it so later tests do not see this folder.
    setenv("KORVANE_DEVSIM_DIR", sim_.Path().c_str(), 1);
    control_ = std::make_unique<devsim::DeviceControl>(sim_.Path());
    // Loads whichever device libraries are present next to the executable. Plug checks whether the
    // one a test needs was loaded.
    manager_ = devicelib::DLLFunctionManager::CreateFromFolder(platform::ExecutableFolder());
  }
  void TearDown() override { unsetenv("KORVANE_DEVSIM_DIR"); }

  // Skips the test when the family's simulated library is not built yet.
  bool Plug(const char* family, devicelib::DeviceLibrary library) {
    // Returns false when the library is not loaded or the simulator cannot plug the family, and
    // each caller then skips.
    if (!manager_->IsLoaded(library) || !control_->Plug(family).ok) return false;
    return true;
  }

  json Show(const char* family) {
    json state;
    // A failed Show is recorded as a test failure and returns an empty state.
    EXPECT_TRUE(control_->Show(family, &state).ok);
    return state;
  }

  SequenceOptions Options(bool real_waits = false) {
    SequenceOptions options;
    // Tests that import images ask for real waits, because the simulated device stays busy after
    // an image and needs time to answer.
    if (!real_waits) options.sleep = [](std::chrono::milliseconds) {};
    options.instance_folder = platform::ExecutableFolder();
    // App data goes under the test's own folder, so files the sequences write there can be read
    // back.
    options.app_data_folder = files_.Path() / "appdata";
    return options;
  }

  template <typename Store>
  void ExpectMouseFields(const Store& store, const json& state) {
    EXPECT_EQ(store.current_profile, state["key_mode"]);
    for (std::size_t table = 0; table < 2; ++table) {
      ASSERT_EQ(store.key_lists[table].size(), static_cast<std::size_t>(store.key_count));
      for (int k = 0; k < store.key_count; ++k) {
        const auto& f = store.key_lists[table][k].function;
        EXPECT_EQ(json({f[0], f[1], f[2]}), state["keys"][table][k]) << table << "/" << k;
      }
    }
    EXPECT_EQ(store.fire_count, state["fire_count"]);
    EXPECT_EQ(store.fire_time, state["fire_time"]);
    EXPECT_EQ(store.stage_count, state["stage_count"]);
    EXPECT_EQ(store.current_stage, state["current_stage"]);
    ASSERT_EQ(store.dpi_stages.size(), 7u);
    for (std::size_t s = 0; s < 7; ++s) {
      const DpiStage& stage = store.dpi_stages[s];
      EXPECT_EQ(stage.step, state["stages"][s]["value"]);
      EXPECT_EQ(json({stage.red, stage.green, stage.blue}), state["stages"][s]["rgb"]);
    }
  }

  TestFolder sim_;
  TestFolder files_;
  std::unique_ptr<devsim::DeviceControl> control_;
  std::unique_ptr<devicelib::DLLFunctionManager> manager_;
};

TEST_F(SimulatedDevices27QK58Test, Read27Q_FillsTheStoreAsTheDeviceShowsIt) {
  if (!Plug("27q", devicelib::DeviceLibrary::k27Q)) GTEST_SKIP() << "no simulated 27Q library";
  MouseConfig27Q store;
  // The key count comes from the simulator before the read, so the store's key lists are sized to
  // match the device.
  store.key_count = Show("27q")["key_count"];
  Mouse27QDevice device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const json state = Show("27q");
  ExpectMouseFields(store, state);
  ASSERT_EQ(store.fire_presets.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const FirePreset27Q& p = store.fire_presets[i];
    const json& s = state["fire_presets"][i];
    EXPECT_EQ(json(p.macro_data), s["data"]);
    EXPECT_EQ(json({p.red, p.green, p.blue}), s["rgb"]);
    // The y-axis (4 bytes) and the buffer (24 bytes) are compared as hex strings, because that is
    // how the simulator shows them.
    EXPECT_EQ(Hex(p.y_axis.data(), 4), s["y_axis"]);
    EXPECT_EQ(Hex(p.buffer.data(), 24), s["buffer"]);
  }
  EXPECT_EQ(store.led_on_off, state["led_on_off"]);
  EXPECT_EQ(store.led_control, state["led_control"]);
  EXPECT_EQ(store.led_mode, state["led_mode"]);
  EXPECT_EQ(store.led_step, state["led_step"]);
  // The special-key LED bytes are stored in this order: b4cpi, lcpi, firefn, save_key_mode.
  EXPECT_EQ(json(store.led_special_keys), json({state["led_b4cpi"], state["led_lcpi"],
                                                state["led_firefn"], state["led_save_key_mode"]}));
  EXPECT_EQ(store.middle_press_type, state["middle_press_type"]);
  EXPECT_EQ(store.cpi_press_type, state["cpi_press_type"]);
}

TEST_F(SimulatedDevices27QK58Test, Write27Q_SettersReachTheDeviceWithTheCommit) {
  if (!Plug("27q", devicelib::DeviceLibrary::k27Q)) GTEST_SKIP() << "no simulated 27Q library";
  MouseConfig27Q store;
  store.key_count = Show("27q")["key_count"];
  Mouse27QDevice device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const json before = Show("27q");

  store.led_step = before["led_step"].get<int>() + 1;
  store.fire_time = before["fire_time"].get<int>() + 10;
  // The setters only update the mirror. The simulated device keeps its old values until
  // WriteDevice(0) commits.
  ASSERT_TRUE(device.WriteLighting());
  ASSERT_TRUE(device.WriteFireSetting());
  EXPECT_EQ(Show("27q")["led_step"], before["led_step"]);  // only the mirror so far

  EXPECT_TRUE(device.WriteDevice(0).Ok());
  const json after = Show("27q");
  EXPECT_EQ(after["led_step"], store.led_step);
  EXPECT_EQ(after["fire_time"], store.fire_time);
  // The commit leaves the stages and keys as they were.
  EXPECT_EQ(after["stages"], before["stages"]);
  EXPECT_EQ(after["keys"], before["keys"]);
}

TEST_F(SimulatedDevices27QK58Test, Image27Q_ImportWaitsForTheBusyDeviceAndReadsItBack) {
  if (!Plug("27q", devicelib::DeviceLibrary::k27Q)) GTEST_SKIP() << "no simulated 27Q library";
  MouseConfig27Q store;
  store.key_count = Show("27q")["key_count"];
  Mouse27QDevice device(*manager_, store, Options(/*real_waits=*/true));
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const auto file = files_ / "27q.bin";
  // Code 2 saves a 2048-byte image to the file.
  ASSERT_EQ(device.WriteDevice(2, file).status, WriteStatus::kDone);
  EXPECT_EQ(ReadBytes(file).size(), 2048u);
  const int saved_step = store.led_step;

  store.led_step = saved_step + 2;
  device.WriteLighting();
  // The changed step is committed first, so the import below has something to undo.
  ASSERT_TRUE(device.Commit());
  ASSERT_EQ(Show("27q")["led_step"], saved_step + 2);

  // The device stays busy after the image; the retry loop reads until it answers.
  EXPECT_EQ(device.WriteDevice(3, file).status, WriteStatus::kDone);
  // Code 3 imports the image and reads it back, so both the store and the device return to the
  // saved step.
  EXPECT_EQ(store.led_step, saved_step);
  EXPECT_EQ(Show("27q")["led_step"], saved_step);
}

TEST_F(SimulatedDevices27QK58Test, Read27QDriver_FillsTheStoreAndCommitsTheModeBytes) {
  if (!Plug("27q-driver", devicelib::DeviceLibrary::k27QDriver)) {
    GTEST_SKIP() << "no simulated 27Q Driver library";
  }
  MouseConfig27QDriver store;
  // The key count is the length of the first key table the simulator shows.
  store.key_count = static_cast<int>(Show("27q-driver")["keys"][0].size());
  store.mode_bytes = {3, 1, 0, 0};
  Mouse27QDriverDevice device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  ExpectMouseFields(store, Show("27q-driver"));

  store.mode_bytes = {5, 0x0A, 0, 0};  // six stages, LED effect 2 and off
  // Committing sends the mode bytes to the device and also stores them in
  // DriverTempCPIAndLedData.bin under app data.
  EXPECT_TRUE(device.WriteDevice(0, true).Ok());
  EXPECT_EQ(Show("27q-driver")["mode_bytes"], json({5, 10, 0, 0}));
  EXPECT_EQ(ReadBytes(files_.Path() / "appdata" / "DriverTempCPIAndLedData.bin"),
            (std::vector<std::uint8_t>{5, 10, 0, 0}));
}

TEST_F(SimulatedDevices27QK58Test, Image27QDriver_SaveImportRoundTrip) {
  if (!Plug("27q-driver", devicelib::DeviceLibrary::k27QDriver)) {
    GTEST_SKIP() << "no simulated 27Q Driver library";
  }
  MouseConfig27QDriver store;
  store.key_count = static_cast<int>(Show("27q-driver")["keys"][0].size());
  store.mode_bytes = {3, 1, 0, 0};
  Mouse27QDriverDevice device(*manager_, store, Options(/*real_waits=*/true));
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const auto file = files_ / "driver.bin";
  ASSERT_EQ(device.WriteDevice(2, true, file).status, WriteStatus::kDone);
  const auto saved = ReadBytes(file);
  // The driver image is 40960 bytes, and bytes 160 to 163 hold the mode bytes that were set before
  // the save.
  ASSERT_EQ(saved.size(), 40960u);
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 160, saved.begin() + 164),
            (std::vector<std::uint8_t>{3, 1, 0, 0}));
  const int saved_time = store.fire_time;

  store.fire_time = saved_time + 7;
  store.mode_bytes = {4, 2, 0, 0};
  device.WriteFireSetting();
  // Both the fire time and the mode bytes are changed, so the import must restore each of them.
  ASSERT_TRUE(device.Commit());
  ASSERT_EQ(Show("27q-driver")["fire_time"], saved_time + 7);

  EXPECT_EQ(device.WriteDevice(3, true, file).status, WriteStatus::kDone);
  EXPECT_EQ(store.fire_time, saved_time);
  // The import also brings back the mode bytes from the image, not only the fields read from the
  // device.
  EXPECT_EQ(store.mode_bytes, (std::array<std::uint8_t, 4>{3, 1, 0, 0}));
}

KeyboardConfigK58 KeyboardStore() {
  KeyboardConfigK58 store;
  // 104 keys and 32 function names, FN_0 to FN_31, for the K58 maps.
  store.SetKeyCount(104);
  for (int j = 0; j < 32; ++j) store.fn_names.push_back("FN_" + std::to_string(j));
  return store;
}

TEST_F(SimulatedDevices27QK58Test, ReadK58_FillsTheMapsAsTheKeyboardShowsThem) {
  if (!Plug("k58", devicelib::DeviceLibrary::kK58)) GTEST_SKIP() << "no simulated K58 library";
  KeyboardConfigK58 store = KeyboardStore();
  KeyboardK58Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const json state = Show("k58");
  EXPECT_EQ(store.current_profile, state["profile_index"]);
  for (int p = 0; p < 2; ++p) {
    // Each profile's maps are encoded into a record and compared with the simulator's hex.
    const ProfileRecord record = EncodeProfileRecord(store, p);
    // The tool leaves out trailing zero bytes of a record.
    std::string shown = state["profiles"][p];
    // Pads with '0' to two hex digits per record byte, restoring the trailing zeros the tool
    // drops.
    shown.resize(2 * kProfileRecordSize, '0');
    EXPECT_EQ(Hex(record.data(), record.size()), shown) << p;
    const KeyboardLedRecord& led = store.leds[p];
    EXPECT_EQ(json({led.type, led.speed, led.brightness, led.sync}), state["leds"][p]);
  }
}

TEST_F(SimulatedDevices27QK58Test, WriteK58_ChangesTheKeyAndLightingAndReloads) {
  if (!Plug("k58", devicelib::DeviceLibrary::kK58)) GTEST_SKIP() << "no simulated K58 library";
  KeyboardConfigK58 store = KeyboardStore();
  KeyboardK58Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const json before = Show("k58");

  // Changes profile 1's KB_05 to 0x3A and raises profile 0's LED speed by one.
  store.key_maps[1]["KB_05"].current_code = 0x3A;
  store.leds[0].speed = static_cast<std::uint8_t>(before["leds"][0][1].get<int>() + 1);
  store.current_profile = 1;
  EXPECT_TRUE(device.WriteDevice().Ok());

  const json after = Show("k58");
  EXPECT_EQ(after["profiles"][0], before["profiles"][0]);
  std::string expected = before["profiles"][1];
  // Hex characters 10 and 11 are record byte 5, where KB_05's code lands in profile 1.
  expected.replace(10, 2, "3a");
  EXPECT_EQ(after["profiles"][1], expected);
  EXPECT_EQ(after["leds"][0][1], store.leds[0].speed);
  EXPECT_EQ(after["leds"][1], before["leds"][1]);
  EXPECT_EQ(after["profile_index"], 1);
  // The write makes the keyboard reload exactly once.
  EXPECT_EQ(after["reloads"], before["reloads"].get<int>() + 1);
}

TEST_F(SimulatedDevices27QK58Test, ImageK58_SaveLoadRoundTrip) {
  if (!Plug("k58", devicelib::DeviceLibrary::kK58)) GTEST_SKIP() << "no simulated K58 library";
  KeyboardConfigK58 store = KeyboardStore();
  KeyboardK58Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const json saved_state = Show("k58");
  const auto file = files_ / "k58.bin";
  ASSERT_EQ(device.Save(file), WriteStatus::kDone);

  store.key_maps[0]["KB_00"].current_code = 0x04;
  store.leds[1].brightness = 1;
  ASSERT_TRUE(device.WriteDevice().Ok());
  // The write must really change profile 0, or the load below would prove nothing.
  ASSERT_NE(Show("k58")["profiles"][0], saved_state["profiles"][0]);

  EXPECT_EQ(device.LoadImage(file), WriteStatus::kDone);
  const json after = Show("k58");
  EXPECT_EQ(after["profiles"], saved_state["profiles"]);
  EXPECT_EQ(after["leds"], saved_state["leds"]);
  // After loading, the store holds the image's values again: KB_00 matches the first byte of the
  // saved profile 0.
  EXPECT_EQ(store.key_maps[0]["KB_00"].current_code,
            static_cast<std::uint8_t>(std::stoi(
                saved_state["profiles"][0].get<std::string>().substr(0, 2), nullptr, 16)));
}

}  // namespace
}  // namespace korvane::config
