// Tests of the pointer settings: level mappings, reading from the registry and the
// system, applying and restoring defaults.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config/PointerSettings.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using testing::TestFolder;

// The current user's registry in memory; keys in `refused` cannot be opened.
class MemoryRegistry final : public platform::Registry {
 public:
  // A key exists only after it has been created or written, and only while it is not refused.
  bool KeyExists(std::string_view key) override {
    return !refused.contains(std::string(key)) && values.contains(std::string(key));
  }
  bool CreateKey(std::string_view key) override {
    if (refused.contains(std::string(key))) return false;
    // operator[] inserts an empty value map for the new key.
    values[std::string(key)];
    return true;
  }
  // Reads do not check refused. Only KeyExists, CreateKey and WriteString do.
  std::optional<std::string> ReadString(std::string_view key, std::string_view value) override {
    const auto k = values.find(std::string(key));
    if (k == values.end()) return std::nullopt;
    const auto v = k->second.find(std::string(value));
    if (v == k->second.end()) return std::nullopt;
    return v->second;
  }
  bool WriteString(std::string_view key, std::string_view value, std::string_view data) override {
    if (refused.contains(std::string(key))) return false;
    values[std::string(key)][std::string(value)] = std::string(data);
    return true;
  }

  std::map<std::string, std::map<std::string, std::string>> values;
  // Keys listed here fail to open, create or write.
  std::set<std::string> refused;
};

class PointerSettingsTest : public ::testing::Test {
 protected:
  PointerSettingsTest() : system_(folder_ / "pointer.txt", nullptr) {}

  // operator[] inserts an empty string for a missing value, so a value that was never written
  // reads as "".
  std::string Mouse(const char* value) { return registry_.values["Control Panel\\Mouse"][value]; }
  std::string Desktop(const char* value) {
    return registry_.values["Control Panel\\Desktop"][value];
  }

  TestFolder folder_;
  MemoryRegistry registry_;
  platform::SystemPointerParameters system_;
  PointerSettings settings_;
};

TEST(PointerLevels, SpeedMappingIsNotSymmetrical) {
  const std::vector<std::pair<int, int>> cases{{0, 1},  {1, 1},  {2, 2},   {3, 2},
                                               {10, 6}, {11, 6}, {19, 10}, {20, 11}};
  // The mapping is many-to-one, and each pair in a case is checked. For example, speeds 10 and 11
  // both give level 6, while 19 gives 10 and 20 gives 11.
  for (auto [speed, level] : cases) EXPECT_EQ(PointerSpeedLevel(speed, 4), level) << speed;
  // A speed outside 0..20 returns the fallback level passed in, here 4.
  EXPECT_EQ(PointerSpeedLevel(21, 4), 4);  // above 20: unchanged
  EXPECT_EQ(PointerSpeedLevel(-1, 4), 4);
}

TEST(PointerLevels, DoubleClickThresholds) {
  // The boundaries are checked on both sides: 900 is level 1 and 899 is level 2; 550 is level 6
  // and 549 is level 7; 270 is level 10 and 269 is level 11. Anything from 900 up is level 1.
  const std::vector<std::pair<int, int>> cases{{2000, 1}, {900, 1}, {899, 2},  {550, 6},  {549, 7},
                                               {500, 7},  {480, 7}, {270, 10}, {269, 11}, {0, 11}};
  for (auto [ms, level] : cases) EXPECT_EQ(DoubleClickLevel(ms), level) << ms;
}

TEST_F(PointerSettingsTest, Read_DoubleClick500IsLevelSevenAndAppliesAs480) {
  registry_.values["Control Panel\\Mouse"]["DoubleClickSpeed"] = "500";
  ReadPointerSettings(settings_, registry_, system_);
  EXPECT_EQ(settings_.double_click_level, 7);
  ApplyPointerSettings(settings_, registry_, system_);
  // Applying level 7 writes 480, not the 500 that was read. The same value goes to the registry
  // and to the system.
  EXPECT_EQ(Mouse("DoubleClickSpeed"), "480");
  EXPECT_EQ(system_.GetDoubleClickTime(), 480);
}

TEST_F(PointerSettingsTest, Read_WheelLinesZeroMeansThreeAndMinusOneIsPageScroll) {
  registry_.values["Control Panel\\Desktop"]["WheelScrollLines"] = "0";
  ReadPointerSettings(settings_, registry_, system_);
  // A stored 0 is read as three lines.
  EXPECT_EQ(settings_.wheel_lines, 3);
  EXPECT_FALSE(settings_.page_scroll);

  registry_.values["Control Panel\\Desktop"]["WheelScrollLines"] = "-1";
  ReadPointerSettings(settings_, registry_, system_);
  // -1 means page scroll, and wheel_lines keeps the -1.
  EXPECT_EQ(settings_.wheel_lines, -1);
  EXPECT_TRUE(settings_.page_scroll);

  registry_.values["Control Panel\\Desktop"]["WheelScrollLines"] = "12";
  ReadPointerSettings(settings_, registry_, system_);
  EXPECT_EQ(settings_.wheel_lines, 12);
  EXPECT_FALSE(settings_.page_scroll);
}

TEST_F(PointerSettingsTest, Read_MissingValuesKeepTheFallbacks) {
  settings_.double_click_level = 2;
  settings_.wheel_lines = 9;
  settings_.page_scroll = true;
  ReadPointerSettings(settings_, registry_, system_);  // no keys at all
  // With no keys, the double-click level and the wheel lines both fall back to 6, whatever they
  // held before.
  EXPECT_EQ(settings_.double_click_level, 6);
  EXPECT_EQ(settings_.wheel_lines, 6);
  EXPECT_TRUE(settings_.page_scroll);  // the desktop key did not open
}

TEST_F(PointerSettingsTest, Read_PrecisionAndSpeedComeFromTheSystem) {
  ASSERT_TRUE(system_.SetMouseSpeed(11));
  ASSERT_TRUE(system_.SetMouseAcceleration({0, 0, 1}));
  ReadPointerSettings(settings_, registry_, system_);
  // A system speed of 11 maps to level 6, and a third acceleration value of 1 reads as precision
  // on.
  EXPECT_EQ(settings_.speed_level, 6);
  EXPECT_TRUE(settings_.precision);
  ApplyPointerSettings(settings_, registry_, system_);
  // Level 6 applies as speed 10, so the round trip turns 11 into 10.
  EXPECT_EQ(system_.GetMouseSpeed(), 10);
  EXPECT_EQ(Mouse("MouseSensitivity"), "10");

  ASSERT_TRUE(system_.SetMouseAcceleration({0, 0, 0}));
  ReadPointerSettings(settings_, registry_, system_);
  EXPECT_FALSE(settings_.precision);
}

TEST_F(PointerSettingsTest, Apply_PrecisionAndPageScrollValues) {
  settings_.precision = true;
  settings_.page_scroll = true;
  settings_.wheel_lines = 4;
  settings_.speed_level = 11;
  ApplyPointerSettings(settings_, registry_, system_);
  // With precision on, the mouse speed is 1 and the thresholds are 6 and 10. These are the same
  // values that go to the system acceleration.
  EXPECT_EQ(Mouse("MouseSpeed"), "1");
  EXPECT_EQ(Mouse("MouseThreshold1"), "6");
  EXPECT_EQ(Mouse("MouseThreshold2"), "10");
  EXPECT_EQ(Mouse("MouseSensitivity"), "20");
  // Page scroll writes -1 in place of the four lines asked for.
  EXPECT_EQ(Desktop("WheelScrollLines"), "-1");
  EXPECT_EQ(system_.GetMouseAcceleration(), (platform::MouseAcceleration{6, 10, 1}));
  EXPECT_EQ(system_.GetWheelScrollLines(), -1);
}

TEST_F(PointerSettingsTest, Apply_LevelsOutsideTheTablesAreKeptInRange) {
  settings_.speed_level = 40;
  settings_.double_click_level = 0;
  ApplyPointerSettings(settings_, registry_, system_);
  // Out-of-range levels are clamped and written back into the settings. Speed 40 becomes 11
  // (sensitivity 20) and double-click 0 becomes 1 (900 ms).
  EXPECT_EQ(settings_.speed_level, 11);
  EXPECT_EQ(settings_.double_click_level, 1);
  EXPECT_EQ(Mouse("MouseSensitivity"), "20");
  EXPECT_EQ(Mouse("DoubleClickSpeed"), "900");
}

TEST_F(PointerSettingsTest, Apply_UnopenedDesktopKeyLeavesTheSystemWheelAlone) {
  ASSERT_TRUE(system_.SetWheelScrollLines(7));
  registry_.refused.insert("Control Panel\\Desktop");
  settings_.wheel_lines = 2;
  ApplyPointerSettings(settings_, registry_, system_);
  // When the desktop key cannot be opened, the system wheel setting stays at 7 instead of taking
  // 2.
  EXPECT_EQ(system_.GetWheelScrollLines(), 7);
  EXPECT_EQ(Mouse("DoubleClickSpeed"), "550");  // the mouse key is still written
}

TEST_F(PointerSettingsTest, RestoreDefaults_WritesTheDefaultValues) {
  settings_ = {.precision = true,
               .page_scroll = true,
               .double_click_level = 1,
               .speed_level = 2,
               .wheel_lines = 20};
  // The restore resets the settings to a default-constructed PointerSettings, then writes the
  // default values to the registry and the system.
  RestorePointerDefaults(settings_, registry_, system_);
  EXPECT_EQ(settings_, PointerSettings{});
  EXPECT_EQ(Mouse("MouseSpeed"), "0");
  EXPECT_EQ(Mouse("MouseThreshold1"), "0");
  EXPECT_EQ(Mouse("MouseThreshold2"), "0");
  EXPECT_EQ(Mouse("DoubleClickSpeed"), "550");
  EXPECT_EQ(Mouse("MouseSensitivity"), "10");
  EXPECT_EQ(Desktop("WheelScrollLines"), "6");
  EXPECT_EQ(system_.GetMouseSpeed(), 10);
  EXPECT_EQ(system_.GetDoubleClickTime(), 550);
  EXPECT_EQ(system_.GetWheelScrollLines(), 6);
  EXPECT_EQ(system_.GetMouseAcceleration(), (platform::MouseAcceleration{0, 0, 0}));
}

}  // namespace
}  // namespace korvane::config
