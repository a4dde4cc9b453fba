// Integration tests of the 4820, 4870 and 4890 sequences against the simulated device
// libraries of the build tree, with a temporary simulator folder driven by the devsim
// control library (the operations of korvane-devsim).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "config/Mouse4820Device.h"
#include "config/Mouse4870Device.h"
#include "config/Mouse4890Device.h"
#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"
#include "platform/Folders.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using nlohmann::json;
using testing::Pattern;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

// Button count of every key list: SetIds stores it as the store's key_count before a device is
// built on the store, and ExpectCommonFields asserts that each compared list holds exactly this
// many entries.
constexpr int kKeys = 12;

// Paths ("led/speed", "keys/2/1/3") whose values differ between two documents.
void Diff(const json& a, const json& b, const std::string& path, std::set<std::string>* out) {
  if (a.type() != b.type() || (!a.is_structured() && a != b)) {
    out->insert(path);
    return;
  }
  if (a.is_object()) {
    std::set<std::string> keys;
    for (auto& [k, v] : a.items()) keys.insert(k);
    for (auto& [k, v] : b.items()) keys.insert(k);
    for (const auto& k : keys) {
      // The root path is empty, so top-level keys carry no leading slash: "profile", not
      // "/profile", as the expected sets of the write tests spell them.
      const std::string child = path.empty() ? k : path + "/" + k;
      if (!a.contains(k) || !b.contains(k)) {
        out->insert(child);
      } else {
        Diff(a[k], b[k], child, out);
      }
    }
  } else if (a.is_array()) {
    // A length change is reported once, at the array's own path such as "stages", never per
    // element.
    if (a.size() != b.size()) {
      out->insert(path);
      return;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
      Diff(a[i], b[i], path + "/" + std::to_string(i), out);
  }
}

// The result is empty when both documents are equal. The write tests compare it with the exact set
// of paths a write may touch, so an extra or a missing change fails them.
std::set<std::string> Changes(const json& before, const json& after) {
  std::set<std::string> changes;
  Diff(before, after, "", &changes);
  return changes;
}

// Two lowercase digits per byte, high nibble first: bytes fe 00 give "fe00", and a size of 0 gives
// the empty string. This is the form in which the simulator shows a fire macro's "data".
std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  return text;
}

// Plug options for the 4820 variant with the LED strip, which the strip, voice and power tests
// need.
devsim::PlugOptions StripModel() {
  devsim::PlugOptions options;
  options.strip_model = true;
  return options;
}

class SimulatedDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points KORVANE_DEVSIM_DIR at this test's simulator folder before anything else is made; the
    // control below is given the same folder by path.
    setenv("KORVANE_DEVSIM_DIR", sim_.Path().c_str(), 1);
    control_ = std::make_unique<devsim::DeviceControl>(sim_.Path());
    // The device libraries come from the folder of the test executable. When the 4820 one is not
    // loaded, GTEST_SKIP in SetUp skips the whole test instead of failing it.
    manager_ = devicelib::DLLFunctionManager::CreateFromFolder(platform::ExecutableFolder());
    if (!manager_->IsLoaded(devicelib::DeviceLibrary::k4820)) {
      GTEST_SKIP() << "the simulated device libraries are not built beside the test";
    }
  }
  // Removes the variable so that it does not carry into later tests run by the same process.
  void TearDown() override { unsetenv("KORVANE_DEVSIM_DIR"); }

  json Show(const char* family) {
    json state;
    // A failed Show marks the test failed but still returns, giving back a null document.
    EXPECT_TRUE(control_->Show(family, &state).ok);
    return state;
  }

  SequenceOptions Options() {
    SequenceOptions options;
    // The sleep hook does nothing, so waits inside the sequences cost no time. The restore hook
    // counts its calls in pointer_defaults_, which the corrupt-configuration test expects to be 1.
    options.sleep = [](std::chrono::milliseconds) {};
    options.instance_folder = platform::ExecutableFolder();  // the generated default images
    options.hooks.restore_pointer_defaults = [this] { ++pointer_defaults_; };
    return options;
  }

  template <typename Store>
  void SetIds(Store& store, const char* family) {
    // Copies the ids the simulator reports for the family into the store; every test calls this
    // before it builds a device on the store.
    const json state = Show(family);
    store.vendor_id = state["vendor_id"];
    store.product_id = state["product_id"];
    store.key_count = kKeys;
  }

  // Reads until the device answers again after a reset (at most two seconds).
  template <typename Device>
  ReadOutcome ReadWhenBack(Device& device) {
    // Any outcome other than kNotConnected ends the wait at once, so a failed read is returned
    // too, not retried. The real sleep here, unlike the no-op sleep hook of Options, gives the
    // simulated device time to come back.
    ReadOutcome outcome = ReadOutcome::kNotConnected;
    for (int i = 0; i < 100; ++i) {
      outcome = device.ReadDevice();
      if (outcome != ReadOutcome::kNotConnected) return outcome;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return outcome;
  }

  template <typename Store>
  void ExpectCommonFields(const Store& store, const json& state, std::size_t profiles) {
    // Compares the fields the three stores share with the simulator's state. profiles is how many
    // key lists are checked: 3 or 2 in the tests. The ASSERTs inside return only from this helper,
    // so the calling test goes on to its own checks.
    EXPECT_EQ(store.current_profile, state["profile"]);
    for (std::size_t p = 0; p < profiles; ++p) {
      ASSERT_EQ(store.key_lists[p].size(), static_cast<std::size_t>(kKeys));
      for (int k = 0; k < kKeys; ++k) {
        // Each function is turned into a plain int array, so {2, 1, 0, 6} compares with the
        // simulator's [2, 1, 0, 6].
        const auto& f = store.key_lists[p][k].function;
        EXPECT_EQ(json(std::vector<int>(f.begin(), f.end())), state["keys"][p][k]) << p << "/" << k;
      }
    }
    EXPECT_EQ(store.stage_count, state["stage_count"]);
    EXPECT_EQ(store.current_stage, state["current_stage"]);
    // Asserting equal counts first keeps the loop below from indexing past the end of the
    // simulator's stage array.
    ASSERT_EQ(store.dpi_stages.size(), state["stages"].size());
    for (std::size_t s = 0; s < store.dpi_stages.size(); ++s) {
      const DpiStage& stage = store.dpi_stages[s];
      EXPECT_EQ(stage.step, state["stages"][s]["step"]);
      EXPECT_EQ(json({stage.red, stage.green, stage.blue}), state["stages"][s]["colour"]);
    }
    EXPECT_EQ(store.report_rate, state["report_rate"]);
    // There are three fire slots. The store's count_minus_one is compared as it is with the
    // simulator's "count", so both hold the stored value and not the number of shots.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(store.fire_slots[i].count_minus_one, state["fire_keys"][i]["count"]);
      EXPECT_EQ(store.fire_slots[i].interval, state["fire_keys"][i]["interval"]);
    }
  }

  void ExpectFireMacros(const std::vector<FireMacroRecord>& records, const json& state,
                        std::size_t count, std::size_t data_size) {
    // Asserts exactly count records, then compares the five single fields and the first data_size
    // data bytes of each as hex. The tests pass 24 for the 4820 and the 4890 and 32 for the 4870,
    // so each record's data must hold at least that many bytes.
    ASSERT_EQ(records.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const json& m = state["fire_macros"][i];
      EXPECT_EQ(records[i].a, m["a"]);
      EXPECT_EQ(records[i].b, m["b"]);
      EXPECT_EQ(records[i].c, m["c"]);
      EXPECT_EQ(records[i].d, m["d"]);
      EXPECT_EQ(records[i].e, m["e"]);
      EXPECT_EQ(Hex(records[i].data.data(), data_size), m["data"]);
    }
  }

  // The simulator's folder and a second one for image files. Each is a fresh temporary folder,
  // removed when the fixture is destroyed.
  TestFolder sim_;
  TestFolder files_;
  std::unique_ptr<devsim::DeviceControl> control_;
  std::unique_ptr<devicelib::DLLFunctionManager> manager_;
  // Counts the restore_pointer_defaults hook calls of every device built with Options().
  int pointer_defaults_ = 0;
};

// The plain 4820 holds three key lists and ten 24-byte fire macros. It has no strip, so
// strip_effects stays empty.
TEST_F(SimulatedDevicesTest, Read4820_FillsTheStoreAsTheDeviceShowsIt) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const json state = Show("4820");
  ExpectCommonFields(store, state, 3);
  ExpectFireMacros(store.fire_macros, state, 10, 24);
  EXPECT_EQ(store.led_mode, state["led"]["mode"]);
  EXPECT_EQ(store.led_speed, state["led"]["speed"]);
  EXPECT_EQ(store.led_brightness, state["led"]["brightness"]);
  EXPECT_EQ(json(store.led_mode_buffer), state["led"]["mode_buffer"]);
  EXPECT_FALSE(store.IsStripModel());
  EXPECT_TRUE(store.strip_effects.empty());
}

// The strip model keeps two key lists, so the third is left empty. It also holds seven fire macros
// and 32 strip LEDs, each expected to be marked present.
TEST_F(SimulatedDevicesTest, Read4820_StripModelReadsTwoKeyListsSevenFireMacrosAndTheStrip) {
  ASSERT_TRUE(control_->Plug("4820", StripModel()).ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const json state = Show("4820");
  EXPECT_TRUE(store.IsStripModel());
  ExpectCommonFields(store, state, 2);
  EXPECT_TRUE(store.key_lists[2].empty());
  ExpectFireMacros(store.fire_macros, state, 7, 24);
  ASSERT_EQ(store.strip_effects.size(), 32u);
  for (std::size_t i = 0; i < 32; ++i) {
    const StripLed& led = store.strip_effects[i];
    EXPECT_EQ(led.present, 1);
    EXPECT_EQ(json({led.byte0, led.byte1, led.byte2}), state["strip_effects"][i]);
  }
  EXPECT_EQ(json(store.voice_control), state["voice_control"]);
  // The store's flag is the inverse of the simulator's power value: power 0 reads as flag 1, and
  // power 1 as flag 0.
  EXPECT_EQ(store.led_power_flag, state["led"]["power"] == 0 ? 1 : 0);
}

// The 4870's fire macro data is compared over 32 bytes, against 24 for the other families.
TEST_F(SimulatedDevicesTest, Read4870_FillsTheStoreAsTheDeviceShowsIt) {
  ASSERT_TRUE(control_->Plug("4870").ok);
  MouseConfig4870 store;
  SetIds(store, "4870");
  Mouse4870Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const json state = Show("4870");
  ExpectCommonFields(store, state, 3);
  ExpectFireMacros(store.fire_macros, state, 10, 32);
  EXPECT_EQ(store.led_mode, state["led"]["mode"]);
  EXPECT_EQ(store.led_speed, state["led"]["speed"]);
}

TEST_F(SimulatedDevicesTest, Read4890_FillsTheStoreAsTheDeviceShowsIt) {
  ASSERT_TRUE(control_->Plug("4890").ok);
  MouseConfig4890 store;
  SetIds(store, "4890");
  // led_kind_text is set to "rgb" before the device is built, and the read below is checked with
  // that value in place.
  store.led_kind_text = "rgb";
  Mouse4890Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const json state = Show("4890");
  ExpectCommonFields(store, state, 2);
  EXPECT_TRUE(store.key_lists[2].empty());
  ExpectFireMacros(store.fire_macros, state, 7, 24);
  EXPECT_EQ(store.led_mode, state["led"]["mode"]);
  // Speed and brightness are compared as a pair with the first entry of the simulator's
  // rate_pairs.
  EXPECT_EQ(json({store.led_speed, store.led_brightness}), state["led"]["rate_pairs"][0]);
  // Splits a 32-bit value into its four bytes, lowest first, as the simulator lists combo keys:
  // 0x04030201 becomes [1, 2, 3, 4].
  auto combo = [](std::uint32_t v) {
    return json({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24});
  };
  EXPECT_EQ(combo(store.combo_key2), state["combo_keys"]["2"]);
  EXPECT_EQ(combo(store.combo_key4), state["combo_keys"]["4"]);
  EXPECT_EQ(store.random_time, state["random_time"]);
}

// One write. code is the request's code, change edits the store and the request before the write,
// and changed is the exact set of simulator paths that must differ afterwards.
struct SimWriteCase {
  int code;
  std::function<void(MouseConfig4820&, MouseWriteRequest&)> change;
  std::set<std::string> changed;
};

// The cases run in order on one device, each against the state the earlier ones left, so each
// change must differ from what the device holds or its expected path would not appear.
// stage_to_write counts from 1: a value of 2 writes dpi_stages[1], seen as "stages/1". The key
// case edits the list of profile 1, which case 1 selected. Byte 2 of its new function is 0 and is
// not expected to change, so the device must already hold 0 there.
TEST_F(SimulatedDevicesTest, Write4820_EachCodeChangesExactlyItsItem) {
  ASSERT_TRUE(control_->Plug("4820", StripModel()).ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);

  const std::vector<SimWriteCase> cases{
      {1, [](MouseConfig4820& s, MouseWriteRequest&) { s.current_profile = 1; }, {"profile"}},
      {2,
       [](MouseConfig4820& s, MouseWriteRequest& r) {
         s.current_stage = 3;
         s.dpi_stages[1].step = 40;
         s.dpi_stages[1].blue = 99;
         r.stage_to_write = 2;
       },
       {"current_stage", "stages/1/step", "stages/1/colour/2"}},
      {3,
       [](MouseConfig4820& s, MouseWriteRequest& r) {
         s.key_lists[1][4].function = {2, 1, 0, 6};
         r.key_to_write = 4;
       },
       {"keys/1/4/0", "keys/1/4/1", "keys/1/4/3"}},
      {4,
       [](MouseConfig4820&, MouseWriteRequest& r) {
         r.fire_boxes = FireSlot{7, 250, 0};
       },
       {"fire_keys/0/count", "fire_keys/0/interval"}},
      {12,
       [](MouseConfig4820& s, MouseWriteRequest& r) {
         s.strip_effects[5] = StripLed{1, 1, 2, 3};
         r.strip_effect = 5;
       },
       {"strip_effects/5/0", "strip_effects/5/1", "strip_effects/5/2"}},
      {13,
       [](MouseConfig4820& s, MouseWriteRequest&) {
         s.voice_control = {9, 1, 1};
       },
       {"voice_control/0", "voice_control/1", "voice_control/2"}},
      // The simulated strip starts lit (power 0); switching it off changes the value.
      {14, [](MouseConfig4820& s, MouseWriteRequest&) { s.led_power_flag = 0; }, {"led/power"}},
  };
  for (const SimWriteCase& c : cases) {
    SCOPED_TRACE(c.code);
    const json before = Show("4820");
    // Fields not named keep their defaults; the case's change function then fills in what its code
    // needs.
    MouseWriteRequest request{.code = c.code};
    c.change(store, request);
    EXPECT_TRUE(device.WriteDevice(request).Ok());
    EXPECT_EQ(Changes(before, Show("4820")), c.changed);
  }
}

// What the user chose for the strip's power is what the next read shows (the value went to
// the mouse inverted against the read, so each read showed the opposite of the choice).
TEST_F(SimulatedDevicesTest, Write4820_StripPowerReadsBackAsChosen) {
  // Each pass reads back through a second store and device, so the value checked comes from the
  // simulator and not from the writer's store. The sequence 0, 1, 0 checks both directions and the
  // return.
  ASSERT_TRUE(control_->Plug("4820", StripModel()).ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  for (const std::uint8_t lit : {0, 1, 0}) {
    store.led_power_flag = lit;
    ASSERT_TRUE(device.WriteDevice({.code = 14}).Ok());
    MouseConfig4820 again;
    SetIds(again, "4820");
    Mouse4820Device reader(*manager_, again, Options());
    ASSERT_EQ(reader.ReadDevice(), ReadOutcome::kConnected);
    EXPECT_EQ(again.led_power_flag, lit);
  }
}

// Code 8 writes mode, speed and brightness together. Speed is raised by one and brightness is
// flipped between 0 and 1, so all three surely differ from before and appear in the change set.
TEST_F(SimulatedDevicesTest, Write4820_LedRateAndModeOnTheSimpleModel) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const json before = Show("4820");
  store.led_mode = 3;
  store.led_speed = before["led"]["speed"].get<int>() + 1;
  store.led_brightness = before["led"]["brightness"] == 1 ? 0 : 1;
  EXPECT_TRUE(device.WriteDevice({.code = 8}).Ok());
  EXPECT_EQ(Changes(before, Show("4820")),
            (std::set<std::string>{"led/mode", "led/speed", "led/brightness"}));
}

// The fault makes the colour query fail during the read. The read still reports kConnected and
// keeps exactly the three stages it read before the failure, with stage 2's step matching the
// simulator.
TEST_F(SimulatedDevicesTest, Read4820_ColourFailureAtStageThreeKeepsStagesZeroToTwo) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  ASSERT_TRUE(
      control_->Fault("4820", "Device_Get_CPI_Color_4820", {.result = 1, .after = 3, .times = 1})
          .ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  ASSERT_EQ(store.dpi_stages.size(), 3u);
  EXPECT_EQ(store.dpi_stages[2].step, Show("4820")["stages"][2]["step"]);
}

// A corrupted configuration makes the read restore a default. The test expects kRestoredDefaults,
// one hook call, and an image path naming the first default image of instance_folder. The device
// then comes back, so the next read polls.
TEST_F(SimulatedDevicesTest, Read4820_UnexpectedRestoresDefaultOne) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  ASSERT_TRUE(control_->Corrupt("4820").ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kRestoredDefaults);
  EXPECT_EQ(pointer_defaults_, 1);
  EXPECT_EQ(device.ImagePath().filename(), "MRVX4820BData_Cfg1.bin");
  // The device comes back holding a usable configuration.
  EXPECT_EQ(ReadWhenBack(device), ReadOutcome::kConnected);
  EXPECT_TRUE(Show("4820")["configured"].get<bool>());
}

// Code 10 saves the 2048-byte image, code 7 writes a changed report rate, and code 11 imports the
// saved file and reports that the device will reset. Once the device answers again, the store
// holds the saved rate.
TEST_F(SimulatedDevicesTest, Image4820_SaveChangeImportRestoresTheSavedSettings) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const json saved_state = Show("4820");
  const auto file = files_ / "4820.bin";
  ASSERT_EQ(device.WriteDevice({.code = 10, .image_path = file}).status, WriteStatus::kDone);
  EXPECT_EQ(ReadBytes(file).size(), 2048u);

  // Flipping between 0 and 1 guarantees a rate that differs from the saved one.
  store.report_rate = saved_state["report_rate"] == 0 ? 1 : 0;
  // The outcome is not checked here; the ASSERT_NE on the simulator below shows that the write
  // landed.
  device.WriteDevice({.code = 7});
  ASSERT_EQ(ReadWhenBack(device), ReadOutcome::kConnected);
  ASSERT_NE(Show("4820")["report_rate"], saved_state["report_rate"]);

  const WriteOutcome imported = device.WriteDevice({.code = 11, .image_path = file});
  EXPECT_TRUE(imported.Ok());
  EXPECT_TRUE(imported.waits_for_reset);
  ASSERT_EQ(ReadWhenBack(device), ReadOutcome::kConnected);
  EXPECT_EQ(store.report_rate, saved_state["report_rate"]);
}

// Both devices stay plugged together. Images are saved with Save rather than with code 10, then
// one setting of each device is changed and both images are imported.
TEST_F(SimulatedDevicesTest, Image4870And4890_SaveImportRoundTrip) {
  ASSERT_TRUE(control_->Plug("4870").ok);
  ASSERT_TRUE(control_->Plug("4890").ok);
  MouseConfig4870 store70;
  SetIds(store70, "4870");
  Mouse4870Device device70(*manager_, store70, Options());
  MouseConfig4890 store90;
  SetIds(store90, "4890");
  Mouse4890Device device90(*manager_, store90, Options());
  ASSERT_EQ(device70.ReadDevice(), ReadOutcome::kConnected);
  ASSERT_EQ(device90.ReadDevice(), ReadOutcome::kConnected);

  const auto file70 = files_ / "4870.bin";
  const auto file90 = files_ / "4890.bin";
  ASSERT_EQ(device70.Save(file70), WriteStatus::kDone);
  ASSERT_EQ(device90.Save(file90), WriteStatus::kDone);
  const int stage70 = Show("4870")["stages"][0]["step"];
  const int random90 = Show("4890")["random_time"];

  // stage_to_write 1 writes dpi_stages[0], the stage changed here.
  store70.dpi_stages[0].step = stage70 + 8;
  device70.WriteDevice({.code = 2, .stage_to_write = 1});
  store90.random_time = random90 + 5;
  device90.WriteDevice({.code = 13});
  ASSERT_EQ(Show("4870")["stages"][0]["step"], stage70 + 8);
  ASSERT_EQ(Show("4890")["random_time"], random90 + 5);

  // A page that is not connected imports nothing.
  EXPECT_EQ(
      device70.WriteDevice({.code = 11, .image_path = file70, .page_connected = false}).status,
      WriteStatus::kNotConnected);
  // The refused import leaves the changed step in place.
  EXPECT_EQ(Show("4870")["stages"][0]["step"], stage70 + 8);

  EXPECT_TRUE(device70.WriteDevice({.code = 11, .image_path = file70}).waits_for_reset);
  EXPECT_TRUE(device90.WriteDevice({.code = 11, .image_path = file90}).waits_for_reset);
  ASSERT_EQ(ReadWhenBack(device70), ReadOutcome::kConnected);
  ASSERT_EQ(ReadWhenBack(device90), ReadOutcome::kConnected);
  EXPECT_EQ(store70.dpi_stages[0].step, stage70);
  EXPECT_EQ(store90.random_time, random90);
}

// The device is never read first. A 4096-byte file is refused with kFileTooLong, no reset is
// awaited, and the simulator's whole state stays as it was.
TEST_F(SimulatedDevicesTest, Image4820_OversizedFileIsRefusedAndTheDeviceUntouched) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  MouseConfig4820 store;
  SetIds(store, "4820");
  Mouse4820Device device(*manager_, store, Options());
  const json before = Show("4820");
  WriteBytes(files_ / "big.bin", Pattern(4096, 1));
  const WriteOutcome outcome = device.WriteDevice({.code = 11, .image_path = files_ / "big.bin"});
  EXPECT_EQ(outcome.status, WriteStatus::kFileTooLong);
  EXPECT_FALSE(outcome.waits_for_reset);
  EXPECT_EQ(Show("4820"), before);
}

// Code 12 with the back-lights switch: combo key 2 becomes [14, 0, 0, 0], and combo key 4 keeps
// its value.
TEST_F(SimulatedDevicesTest, Write4890_KeySwitchModesSetTheComboKeys) {
  ASSERT_TRUE(control_->Plug("4890").ok);
  MouseConfig4890 store;
  SetIds(store, "4890");
  Mouse4890Device device(*manager_, store, Options());
  ASSERT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  const json before = Show("4890");
  EXPECT_TRUE(device.WriteDevice({.code = 12, .key_switch = {.back_led = true}}).Ok());
  const json after = Show("4890");
  EXPECT_EQ(after["combo_keys"]["2"], json({14, 0, 0, 0}));
  EXPECT_EQ(after["combo_keys"]["4"], before["combo_keys"]["4"]);
  // The back button (button 4) of both profiles switches the lights with a tap (press
  // type 2), sent with the combo keys; nothing else changes.
  for (const int profile : {0, 1}) EXPECT_EQ(after["keys"][profile][3][3], 2);
  // Any change outside combo key 2 and the two press-type bytes fails, and the failure names the
  // path.
  for (const auto& change : Changes(before, after)) {
    EXPECT_TRUE(change.rfind("combo_keys/2/", 0) == 0 || change == "keys/0/3/3" ||
                change == "keys/1/3/3")
        << change;
  }
}

}  // namespace
}  // namespace korvane::config
