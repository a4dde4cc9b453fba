// korvane-ctl as a user runs it, against the simulated devices of the build tree: each
// command's exit status and the device's state afterwards (korvane-devsim show).
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/ToolRun.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/control/DeviceControl.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroEntry.h"
#include "macros/MacroFileStore.h"
#include "platform/Folders.h"
#include "tests/config/TestFolder.h"

extern char** environ;

namespace korvane::ctl {
namespace {

namespace fs = std::filesystem;
using config::testing::TestFolder;
using nlohmann::json;

using CtlRun = korvane::testing::ToolRun;

// Runs the built korvane-ctl as a separate process and checks its exit status, its stderr text and
// the simulator's state afterwards. SetUp gives the tool fresh temporary folders for the
// simulator, the runtime lock and the application data.
class CtlToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checks for the 4820 library file by name; without it every test of this fixture is skipped.
    if (!fs::exists(platform::ExecutableFolder() / "libTavrix_4820.so")) {
      GTEST_SKIP() << "the simulated device libraries are not built beside the test";
    }
    fs::create_directories(run_.Path());
    // The runtime folder is restricted to its owner, as runtime folders are expected to be.
    fs::permissions(run_.Path(), fs::perms::owner_all);
    // These variables are set in the test process before any run, for the tool runs that follow;
    // TearDown removes them.
    setenv("KORVANE_DEVSIM_DIR", sim_.Path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run_.Path().c_str(), 1);
    // The 27Q Driver's mode bytes file goes to the application data folder.
    setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
    // The control works on the same simulator folder that the tool is pointed at.
    control_ = std::make_unique<devsim::DeviceControl>(sim_.Path());
  }
  void TearDown() override {
    // Removing all three keeps later tests of the process from seeing this test's folders.
    unsetenv("KORVANE_DEVSIM_DIR");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");
  }

  CtlRun Run(const std::vector<std::string>& args) {
    // Starts korvane-ctl from the test executable's folder with args, handing files_'s path to
    // RunTool. The result holds the exit code, stdout and stderr.
    return korvane::testing::RunTool(platform::ExecutableFolder() / "korvane-ctl", args,
                                     files_.Path());
  }

  // The device's state; for the K58 also "codes": the bytes of its two profile records
  // (kept as hex with trailing zeros left out).
  json Device(const char* family) {
    json state;
    EXPECT_TRUE(control_->Show(family, &state).ok);
    // Only a state with a "profiles" array gets "codes". Each hex string is read two digits per
    // byte into a 216-byte array whose rest stays 0, so "fd01" gives [253, 1, 0, ...]. Digits
    // beyond 216 bytes and an odd last digit are dropped.
    if (state.contains("profiles") && state["profiles"].is_array()) {
      json codes = json::array();
      for (const auto& hex : state["profiles"]) {
        std::vector<int> bytes(216, 0);
        const std::string text = hex.get<std::string>();
        for (std::size_t i = 0; 2 * i + 1 < text.size() && i < bytes.size(); ++i) {
          // std::stoi reads the pair in base 16 and throws on a pair that is not hex.
          bytes[i] = std::stoi(text.substr(2 * i, 2), nullptr, 16);
        }
        codes.push_back(bytes);
      }
      state["codes"] = codes;
    }
    return state;
  }

  // The settings of `view` (show --json) given back through `set`, only those that differ
  // from what the device shows now; exit status 0 expected of each.
  void SetBack(const std::string& family, const json& view) {
    // now is read once, before any set, so every comparison below is against the state SetBack
    // started from, not the state its own writes produce.
    const json now = json::parse(Run({"show", family, "--json"}).out);
    // Each call puts "set FAMILY" in front. The message reads words[2] and words[3], which exist
    // because each call below passes at least two words.
    auto set = [&](std::vector<std::string> words) {
      words.insert(words.begin(), {"set", family});
      const CtlRun run = Run(words);
      EXPECT_EQ(run.exit_code, 0) << words[2] << " " << words[3] << ": " << run.err;
    };
    // Stages are sent whether or not they differ: each stage's step and colour, then the stage
    // count and the current stage.
    if (view.contains("stages")) {
      for (const auto& stage : view["stages"]) {
        set({"dpi", std::to_string(stage["stage"].get<int>()),
             std::to_string(stage["step"].get<int>()), "--colour", stage["colour"]});
      }
      set({"stages", std::to_string(view["stage_count"].get<int>()), "--current",
           std::to_string(view["current_stage"].get<int>())});
    }
    // Builds "led MODE" plus "--option value" for each listed option the view holds. Options a
    // family's view lacks are skipped; string values pass as they are and numbers through
    // to_string. It serves both the single "led" and each entry of "leds".
    auto led_words = [](const json& led) {
      std::vector<std::string> words = {"led", std::to_string(led["mode"].get<int>())};
      for (const char* option : {"speed", "brightness", "status", "sync", "profile", "b4cpi",
                                 "lcpi", "firefn", "savekey"}) {
        if (!led.contains(option)) continue;
        words.push_back(std::string("--") + option);
        // A value such as "half" or "on" is passed as written; a number such as a speed of 7
        // becomes "7".
        words.push_back(led[option].is_string() ? led[option].get<std::string>()
                                                : std::to_string(led[option].get<int>()));
      }
      return words;
    };
    if (view.contains("led") && view["led"] != now["led"]) set(led_words(view["led"]));
    // The shot count may be a word such as "continuous" or a number, and is passed in either form.
    if (view.contains("fire") && view["fire"] != now["fire"]) {
      const json& shots = view["fire"]["shots"];
      set({"fire", shots.is_string() ? shots.get<std::string>() : std::to_string(shots.get<int>()),
           std::to_string(view["fire"]["interval"].get<int>())});
    }
    if (view.contains("fire_slots")) {
      for (const auto& slot : view["fire_slots"]) {
        // Slots are numbered from 1 in the view, so slot 1 is compared with now's index 0;
        // unchanged slots are skipped.
        if (now["fire_slots"][slot["slot"].get<int>() - 1] == slot) continue;
        set({"fire", std::to_string(slot["slot"].get<int>()),
             std::to_string(slot["shots"].get<int>()),
             std::to_string(slot["interval"].get<int>())});
      }
    }
    // For each segment that differs, sends "preset GUN SEGMENT" with the segment counted from 1,
    // followed by every field of the segment as "--field value".
    for (std::size_t p = 0; view.contains("presets") && p < view["presets"].size(); ++p) {
      const json& segments = view["presets"][p]["segments"];
      for (std::size_t s = 0; s < segments.size(); ++s) {
        if (segments[s] == now["presets"][p]["segments"][s]) continue;
        std::vector<std::string> words = {"preset", view["presets"][p]["gun"],
                                          std::to_string(s + 1)};
        for (const auto& [field, value] : segments[s].items()) {
          words.push_back("--" + field);
          words.push_back(value.is_string() ? value.get<std::string>()
                                            : std::to_string(value.get<int>()));
        }
        set(words);
      }
    }
    if (view.contains("strip")) {
      const json& strip = view["strip"];
      // Strip slots are numbered from 1 on the command line, so index 2 is sent as slot 3.
      for (std::size_t i = 0; i < strip["slots"].size(); ++i) {
        if (strip["slots"][i] != now["strip"]["slots"][i])
          set({"strip-slot", std::to_string(i + 1), std::to_string(strip["slots"][i].get<int>())});
      }
      // An effect's colour is its three bytes, whatever the effect reads them as.
      for (const auto& effect : strip["effects"]) {
        // Effects are matched by their own 1-based "effect" number, not by their place in the
        // list.
        const int n = effect["effect"].get<int>();
        if (effect != now["strip"]["effects"][n - 1])
          set({"strip-effect", std::to_string(n), "--colour", effect["colour"]});
      }
      // Power and sound are each sent only when they differ.
      if (strip["power"] != now["strip"]["power"]) set({"strip-power", strip["power"]});
      if (strip["sound"] != now["strip"]["sound"]) {
        set({"strip-sound", "--level", std::to_string(strip["sound"]["level"].get<int>()),
             "--reaction", strip["sound"]["reaction"], "--test", strip["sound"]["test"]});
      }
    }
    if (view.contains("press_types")) {
      // Press types are keyed by key name, and that name is passed as the command's key.
      for (const auto& [key, type] : view["press_types"].items()) {
        if (type != now["press_types"][key])
          set({"press-type", key, std::to_string(type.get<int>())});
      }
    }
    if (view.contains("leds")) {
      for (std::size_t p = 0; p < view["leds"].size(); ++p) {
        // One led command per differing entry of "leds"; the entry's own options, such as its
        // profile, come through led_words.
        if (view["leds"][p] != now["leds"][p]) set(led_words(view["leds"][p]));
      }
    }
    // Profiles and buttons count from 1 on the command line. The button's text, as show prints it,
    // is passed as one word. The profile is set last and unconditionally.
    for (std::size_t p = 0; p < view["buttons"].size(); ++p) {
      for (std::size_t b = 0; b < view["buttons"][p].size(); ++b) {
        if (view["buttons"][p][b] == now["buttons"][p][b]) continue;
        set({"button", std::to_string(p + 1), std::to_string(b + 1),
             view["buttons"][p][b].get<std::string>()});
      }
    }
    set({"profile", std::to_string(view["profile"].get<int>())});
  }

  // Uploads the macros "Big<first>" ... "Big<last>" of `file` until the device has no
  // room: that upload fails with exit status 1 and leaves the device as it was.
  void FillUntilNoRoom(const char* family, const fs::path& file, int first, int last) {
    // Stays default-constructed when first is greater than last, and the expectations below then
    // judge that default.
    CtlRun run;
    json full;
    for (int i = first; i <= last; ++i) {
      // The state just before each upload. After the loop it is the state before the refused
      // upload, which the device must still hold.
      full = Device(family);
      run = Run({"macros", family, "upload", file.string(), "Big" + std::to_string(i)});
      if (run.exit_code != 0) break;
    }
    // If every upload succeeds, exit_code is 0 here and the test fails, so the file must hold
    // enough macros to run out of room.
    EXPECT_EQ(run.exit_code, 1) << family;
    EXPECT_NE(run.err.find("no room"), std::string::npos) << run.err;
    EXPECT_EQ(Device(family), full) << family;
  }

  // The simulator's state, the runtime folder holding the window program's lock, the application
  // data folder, and the files the tests write and read.
  TestFolder sim_;
  TestFolder run_;
  TestFolder data_;
  TestFolder files_;
  std::unique_ptr<devsim::DeviceControl> control_;
};

// One command and the device fields it must leave behind (JSON pointers into devsim show).
struct SetCase {
  std::vector<std::string> args;
  // Pointers may reach "/codes/...", because they are resolved against Device(), which adds the
  // K58's decoded profile bytes.
  std::vector<std::pair<std::string, json>> fields;
};

TEST_F(CtlToolTest, Set_WritesTheDeviceAsThePageWould) {
  // Every case runs in order on devices plugged once, so later cases see the writes of earlier
  // ones. Numbers on the command line count from 1 and the device's from 0: "profile 2" leaves
  // "/profile" at 1, and "dpi 3" writes "/stages/2".
  const SetCase cases[] = {
      {{"set", "4820", "profile", "2"}, {{"/profile", 1}}},
      {{"set", "4820", "dpi", "3", "40", "--colour", "ff8000"},
       {{"/stages/2/step", 40}, {"/stages/2/colour", json({255, 128, 0})}}},
      {{"set", "4820", "stages", "5", "--current", "4"},
       {{"/stage_count", 5}, {"/current_stage", 4}}},
      {{"set", "4820", "led", "3", "--speed", "7", "--brightness", "half"},
       {{"/led/mode", 3}, {"/led/speed", 7}, {"/led/brightness", 0}}},
      {{"set", "4820", "button", "3", "2", "key", "Ctrl+Shift+A"},
       {{"/keys/2/1", json({2, 3, 4, 0})}}},
      {{"set", "4820", "button", "1", "5", "mouse", "left"}, {{"/keys/0/4", json({1, 1, 0, 0})}}},
      {{"set", "4820", "report-rate", "250"}, {{"/report_rate", 1}}},
      {{"set", "4870", "led", "2", "--speed", "9"}, {{"/led/mode", 2}, {"/led/speed", 9}}},
      // 27Q: the mirror's setters, then the commit.
      {{"set", "27q", "profile", "2"}, {{"/key_mode", 1}}},
      {{"set", "27q", "dpi", "3", "40", "--colour", "ff8000"},
       {{"/stages/2/value", 40}, {"/stages/2/rgb", json({255, 128, 0})}}},
      {{"set", "27q", "stages", "5", "--current", "4"},
       {{"/stage_count", 5}, {"/current_stage", 3}}},
      {{"set", "27q", "led", "3", "--speed", "7", "--brightness", "half", "--status", "off"},
       {{"/led_mode", 3}, {"/led_step", 7}, {"/led_control", 0}, {"/led_on_off", 1}}},
      {{"set", "27q", "button", "2", "3", "key", "Alt+F4"}, {{"/keys/1/2", json({2, 4, 61})}}},
      {{"set", "27q", "button", "1", "5", "DPI up"}, {{"/keys/0/4", json({7, 0, 0})}}},
      {{"set", "27q", "led", "2", "--b4cpi", "off", "--firefn", "on", "--savekey", "on"},
       {{"/led_mode", 2},
        {"/led_b4cpi", 0},
        {"/led_lcpi", 1},
        {"/led_firefn", 1},
        {"/led_save_key_mode", 1}}},
      {{"set", "27q", "fire", "5", "30"}, {{"/fire_count", 4}, {"/fire_time", 30}}},
      {{"set", "27q", "fire", "continuous", "0"}, {{"/fire_count", 255}, {"/fire_time", 0}}},
      // Rapid-fire slots of the 48xx mice: the device keeps shots - 1.
      {{"set", "4820", "fire", "2", "7", "250"},
       {{"/fire_keys/1", json({{"count", 6}, {"interval", 250}})}}},
      {{"set", "4890", "random-time", "37"}, {{"/random_time", 37}}},
      {{"set", "4890", "random-time", "off"}, {{"/random_time", 0}}},
      // Fire presets: the numbers inside the record's steps, the adjustments and colour
      // beside them. The 4820's AKM: FE 00 28 | FD 1E | 04 00 06 | FE 00 64.
      {{"set", "4820", "preset", "akm", "1", "--count", "12", "--y", "-4", "--time", "300",
        "--colour", "102030", "--x-adjust", "5"},
       {{"/fire_macros/0/data", "fe0028fd0c0400fcfe012c00000000000000000000000000"},
        {"/fire_macros/0/a", 5},
        {"/fire_macros/0/c", 0x10},
        {"/fire_macros/0/d", 0x20},
        {"/fire_macros/0/e", 0x30}}},
      // The 762mm plays records 7-9; its third segment is record 9.
      {{"set", "4870", "preset", "7", "3", "--x", "-2"},
       {{"/fire_macros/9/data",
         "fd0a04fe0bfe0064000000000000000000000000000000000000000000000000"}}},
      // 27Q: count + 1 and time / 8 in its own step language, the stop flag in byte 0.
      {{"set", "27q", "preset", "M16", "1", "--count", "40", "--time", "160", "--stop", "off"},
       {{"/fire_presets/1/buffer", "00fd270000fa04fe14000000000000000000000000000000"}}},
      // The 27Q's Y-axis offset sits beside the steps, in its own field.
      {{"set", "27q", "preset", "akm", "1", "--y-adjust", "-3"},
       {{"/fire_presets/0/y_axis", "fd000000"}}},
      {{"set", "27q", "press-type", "middle", "1"},
       {{"/middle_press_type", 1}, {"/cpi_press_type", 0}, {"/gun_press_type", 0}}},
      // The gun key's type is shared with the other families' pages; the device's own
      // value is kept when another key's type changes.
      {{"set", "27q", "press-type", "gun", "1"},
       {{"/gun_press_type", 1}, {"/middle_press_type", 1}}},
      {{"set", "27q", "press-type", "dpi", "1"}, {{"/cpi_press_type", 1}, {"/gun_press_type", 1}}},
      // 27Q Driver: stage count and lighting also live in the mode bytes.
      {{"set", "27Q_Driver", "profile", "2"}, {{"/key_mode", 1}}},
      {{"set", "27q-driver", "stages", "4", "--current", "2"},
       {{"/stage_count", 4}, {"/current_stage", 1}, {"/mode_bytes/0", 3}}},
      {{"set", "27q-driver", "led", "2", "--status", "off"}, {{"/mode_bytes/1", 2 | 8}}},
      {{"set", "27q-driver", "dpi", "2", "50"}, {{"/stages/1/value", 50}}},
      {{"set", "27q-driver", "fire", "255", "7"}, {{"/fire_count", 254}, {"/fire_time", 7}}},
      {{"set", "27q-driver", "button", "1", "2", "mouse", "right"},
       {{"/keys/0/1", json({1, 2, 0})}}},
      // K58: whole profile records and lighting records.
      {{"set", "k58", "profile", "2"}, {{"/profile_index", 1}}},
      {{"set", "k58", "led", "3", "--speed", "4", "--brightness", "200", "--sync", "on",
        "--profile", "2"},
       {{"/leds/1", json({3, 4, 200, 1})}}},
      {{"set", "k58", "button", "1", "1", "B"}, {{"/codes/0/0", 5}}},
      {{"set", "k58", "button", "2", "104", "key", "Enter"}, {{"/codes/1/103", 40}}},
      {{"set", "k58", "button", "1", "105", "Mute"}, {{"/codes/0/184", 164}}},
      {{"set", "k58", "button", "2", "2", "raw 200"}, {{"/codes/1/1", 200}}},
  };
  // All six families are plugged before any case runs, since the cases move between them.
  for (const char* family : {"4820", "4870", "4890", "27q", "27q-driver", "k58"}) {
    ASSERT_TRUE(control_->Plug(family).ok) << family;
  }
  for (const auto& c : cases) {
    // The family is args[1]; its state is read again after each command.
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.args[2] << ": " << run.err;
    const json state = Device(c.args[1].c_str());
    for (const auto& [pointer, value] : c.fields) {
      // at() with a JSON pointer throws on a missing path, so a wrong pointer fails the test as an
      // error.
      EXPECT_EQ(state.at(json::json_pointer(pointer)), value) << c.args[2] << " " << pointer;
    }
  }
}

// The 4820 strip model's LED strip: slots, effect fields (as the strip editor stores them),
// power and sound; the 4890's key switch modes with the press types they give the buttons.
TEST_F(CtlToolTest, StripAndKeySwitch_WriteTheDeviceAsThePageWould) {
  // Cases run in order on the strip 4820 and the 4890, each building on the state before it: the
  // second key-switch case expects the press types set by the first to be cleared.
  const SetCase cases[] = {
      {{"set", "4820", "strip-slot", "3", "12"}, {{"/led/mode_buffer/2", 11}}},
      // Effect 5 was 20 bf 28: direction 4, rhythm, speed 2 (stored as 7 - 2) in byte 0;
      // background 3 and its switch in byte 1 (already so).
      {{"set", "4820", "strip-effect", "5", "--direction", "4", "--speed", "2", "--sound-type",
        "rhythm", "--background", "3"},
       {{"/strip_effects/4", json({0x5C, 0xBF, 0x28})}}},
      {{"set", "4820", "strip-effect", "1", "--colour", "102030"},
       {{"/strip_effects/0", json({0x10, 0x20, 0x30})}}},
      // Stepped levels 4, 2, 0 in bits 0-2 of each byte; the other bits stay (08 f7 28).
      {{"set", "4820", "strip-effect", "2", "--stepped", "ff4000"},
       {{"/strip_effects/1", json({0x0C, 0xF2, 0x28})}}},
      {{"set", "4820", "strip-effect", "3", "--background", "off", "--direction-loops", "32",
        "--colour-loops", "8", "--transition", "0"},
       {{"/strip_effects/2", json({0x10, 0xE0, 0xFF})}}},
      // The simulated strip reports a lit strip as 0.
      {{"set", "4820", "strip-power", "off"}, {{"/led/power", 1}}},
      {{"set", "4820", "strip-power", "on"}, {{"/led/power", 0}}},
      {{"set", "4820", "strip-sound", "--level", "7", "--reaction", "on", "--test", "on"},
       {{"/voice_control", json({7, 1, 1})}}},
      {{"set", "4820", "strip-sound", "--test", "off"}, {{"/voice_control", json({7, 1, 0})}}},
      // Middle and DPI+ hold-to-switch: combo key 4 switches, the middle button, the DPI
      // buttons and the fire key of both profiles are held (press type 8).
      {{"set", "4890", "key-switch", "middle,dpi+"},
       {{"/combo_keys/2", json({0, 0, 0, 0})},
        {"/combo_keys/4", json({7, 209, 240, 24})},
        {"/keys/0/2", json({1, 4, 0, 8})},
        {"/keys/1/5", json({9, 0, 0, 8})},
        {"/keys/1/3", json({1, 8, 0, 0})}}},
      // Back and forward tap to switch: combo key 2 switches, their buttons tap (2), the
      // press types set before are cleared.
      {{"set", "4890", "key-switch", "back,forward"},
       {{"/combo_keys/2", json({7, 209, 240, 24})},
        {"/combo_keys/4", json({0, 0, 0, 0})},
        {"/keys/0/2", json({1, 4, 0, 0})},
        {"/keys/1/3", json({1, 8, 0, 2})},
        {"/keys/0/4", json({1, 16, 0, 2})}}},
  };
  devsim::PlugOptions strip;
  strip.strip_model = true;
  ASSERT_TRUE(control_->Plug("4820", strip).ok);
  ASSERT_TRUE(control_->Plug("4890").ok);
  for (const auto& c : cases) {
    const CtlRun run = Run(c.args);
    // The message reads args[3], so every case has at least four arguments.
    EXPECT_EQ(run.exit_code, 0) << c.args[2] << " " << c.args[3] << ": " << run.err;
    const json state = Device(c.args[1].c_str());
    for (const auto& [pointer, value] : c.fields) {
      EXPECT_EQ(state.at(json::json_pointer(pointer)), value) << c.args[3] << " " << pointer;
    }
  }
  // What show prints of the strip is what the mouse holds.
  const json shown = json::parse(Run({"show", "4820", "--json"}).out);
  EXPECT_EQ(shown["strip"]["slots"][2], 12);
  EXPECT_EQ(shown["strip"]["power"], "on");
  EXPECT_EQ(shown["strip"]["sound"], json({{"level", 7}, {"reaction", "on"}, {"test", "off"}}));
  EXPECT_EQ(shown["strip"]["effects"][4]["colour"], "5cbf28");
  EXPECT_EQ(shown["strip"]["effects"][4]["direction"], 4);
  EXPECT_EQ(shown["strip"]["effects"][4]["speed"], 2);
  EXPECT_EQ(shown["strip"]["effects"][4]["sound-type"], "rhythm");
  EXPECT_EQ(shown["strip"]["effects"][2]["background"], "off");
}

TEST_F(CtlToolTest, StripAndKeySwitch_RefusalsLeaveTheDevicesUnchanged) {
  devsim::PlugOptions strip;
  strip.strip_model = true;
  ASSERT_TRUE(control_->Plug("4820", strip).ok);
  ASSERT_TRUE(control_->Plug("4870").ok);
  ASSERT_TRUE(control_->Plug("4890").ok);
  // States taken once before any case; each refusal must leave them as they were.
  const json before[] = {Device("4820"), Device("4870"), Device("4890")};
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"set", "4820", "strip-slot", "9", "1"}, "strip slot must be 1-8"},
      {{"set", "4820", "strip-slot", "1", "33"}, "strip effect must be 1-32"},
      {{"set", "4820", "strip-effect", "0", "--speed", "1"}, "strip effect must be 1-32"},
      {{"set", "4820", "strip-effect", "1", "--speed", "8"}, "--speed takes 0-7"},
      {{"set", "4820", "strip-effect", "1", "--direction-loops", "0"}, "takes 1-32"},
      {{"set", "4820", "strip-effect", "1", "--background", "8"}, "takes 0-7 or off"},
      {{"set", "4820", "strip-effect", "1", "--sound-type", "loud"}, "rhythm or classic"},
      {{"set", "4820", "strip-effect", "1"}, "at least one option"},
      {{"set", "4820", "strip-effect", "1", "--glow", "1"}, "unknown option \"--glow\""},
      {{"set", "4820", "strip-effect", "1", "--colour", "102030", "--speed", "3"}, "share"},
      {{"set", "4820", "strip-effect", "1", "--stepped", "102030", "--direction", "3"}, "share"},
      {{"set", "4820", "strip-power", "dim"}, "strip-power on|off"},
      {{"set", "4820", "strip-sound", "--level", "11"}, "sound level must be 0-10"},
      {{"set", "4820", "strip-sound"}, "strip-sound [--level"},
      {{"set", "4820", "key-switch", "middle"}, "4820 cannot set key switch modes"},
      {{"set", "4870", "strip-power", "on"}, "4870 has no LED strip"},
      {{"set", "4890", "key-switch", "back-lights,forward"}, "cannot go with back or forward"},
      {{"set", "4890", "key-switch", "middle,wheel"}, "OPTION is one of back-lights"},
      {{"set", "4890", "key-switch", ""}, "OPTION is one of back-lights"},
  };
  for (const auto& c : cases) {
    const CtlRun run = Run(c.args);
    // Every refusal must exit with status 2 and name its problem in stderr.
    EXPECT_EQ(run.exit_code, 2) << c.args[2] << " " << c.args[3] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The plain 4820 has no strip either.
  ASSERT_TRUE(control_->Unplug("4820").ok);
  ASSERT_TRUE(control_->Plug("4820").ok);
  const json plain = Device("4820");
  const CtlRun run = Run({"set", "4820", "strip-slot", "1", "2"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("only the 4820 strip model"), std::string::npos) << run.err;
  EXPECT_EQ(Device("4820"), plain);
  EXPECT_EQ(Device("4870"), before[1]);
  EXPECT_EQ(Device("4890"), before[2]);
}

// Five strip changes are made and the show document is taken. The device is then reset to its
// factory state, which must show a different strip. After SetBack, the whole document must match
// again.
TEST_F(CtlToolTest, ShowJson_TheStripModelTakesItsStripBack) {
  devsim::PlugOptions strip;
  strip.strip_model = true;
  ASSERT_TRUE(control_->Plug("4820", strip).ok);
  for (const std::vector<std::string>& change : std::vector<std::vector<std::string>>{
           {"set", "4820", "strip-slot", "8", "30"},
           {"set", "4820", "strip-effect", "7", "--direction", "6", "--background", "off"},
           {"set", "4820", "strip-effect", "31", "--colour", "abcdef"},
           {"set", "4820", "strip-power", "off"},
           {"set", "4820", "strip-sound", "--level", "2", "--reaction", "on"}}) {
    ASSERT_EQ(Run(change).exit_code, 0) << change[2];
  }
  const json view = json::parse(Run({"show", "4820", "--json"}).out);
  ASSERT_TRUE(view.contains("strip"));
  ASSERT_TRUE(control_->Reset("4820").ok);
  // Checks that the reset really changed the strip, so that the final comparison shows SetBack at
  // work.
  ASSERT_NE(json::parse(Run({"show", "4820", "--json"}).out)["strip"], view["strip"]);
  SetBack("4820", view);
  EXPECT_EQ(json::parse(Run({"show", "4820", "--json"}).out), view);
}

TEST_F(CtlToolTest, Refusals_LeaveTheDeviceUnchanged) {
  // Only the 4870 is plugged, so the last case, on the 4820, fails with status 1 for want of a
  // device. All other cases are usage refusals with status 2. The 4870 must be unchanged after all
  // of them.
  ASSERT_TRUE(control_->Plug("4870").ok);
  const json before = Device("4870");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {{"set", "4830", "profile", "1"}, 2, "unknown family"},
      {{"set", "4870", "profile", "4"}, 2, "profile must be 1-3"},
      {{"set", "4870", "dpi", "8", "10"}, 2, "stage must be 1-7"},
      {{"set", "4870", "dpi", "1", "10", "--colour", "red"}, 2, "RRGGBB"},
      {{"set", "4870", "report-rate", "300"}, 2, "125|250|500|1000"},
      {{"set", "4870", "led", "1", "--brightness", "full"}, 2, "cannot set the LED brightness"},
      {{"set", "4870", "led", "9"}, 2, "LED mode must be 0-6"},
      {{"set", "4870", "button", "1", "1", "fly"}, 2, "\"Left button\""},
      {{"set", "4870", "stages", "3", "--current", "5"}, 2, "current stage must be 1-3"},
      {{"image", "4870", "restore", "4"}, 2, "1, 2 or 3"},
      {{"set", "4870", "fire", "4", "5", "10"}, 2, "slot must be 1-3"},
      {{"set", "4870", "fire", "1", "16", "10"}, 2, "shots must be 2-15"},
      {{"set", "4870", "fire", "1", "5", "5000"}, 2, "fire interval must be 0-4096"},
      {{"set", "4870", "fire", "5", "10"}, 2, "three rapid-fire slots"},
      {{"set", "4870", "random-time", "5"}, 2, "4870 cannot set the increased random time"},
      {{"set", "4870", "preset", "9", "1", "--y", "3"}, 2, "gun must be 1-7"},
      {{"set", "4870", "preset", "ak47", "1"}, 2, "GUN is 1-7 or AKM"},
      {{"set", "4870", "preset", "akm", "2", "--y", "3"}, 2, "segment must be 1-1"},
      {{"set", "4870", "preset", "akm", "1", "--time", "0"}, 2, "time must be 1-65534"},
      {{"set", "4870", "preset", "akm", "1", "--x", "120", "--x-adjust", "10"},
       2,
       "with x-adjust, stay within -128-127"},
      {{"set", "4870", "preset", "akm", "1", "--stop", "on"},
       2,
       "4870 cannot set the stop of a fire preset"},
      {{"set", "4870", "preset", "akm", "1", "--wind", "3"}, 2, "unknown option \"--wind\""},
      {{"set", "4820", "profile", "1"}, 1, "no 4820 device answers"},
  };
  for (const auto& c : cases) {
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[2] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Device("4870"), before);
}

TEST_F(CtlToolTest, Refusals_SettingsAFamilyDoesNotHaveLeaveItsDeviceUnchanged) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Settings a family lacks and values outside its ranges. Each one exits with status 2 and leaves
  // the three devices as they were.
  const Case cases[] = {
      {{"set", "27q", "report-rate", "500"}, "27q cannot set the report rate"},
      {{"set", "27q", "stages", "1"}, "stage count must be 2-7"},
      {{"set", "27q", "led", "0"}, "LED mode must be 1-7"},
      {{"set", "27q", "led", "2", "--sync", "on"}, "cannot set the LED sync"},
      {{"set", "27q", "button", "1", "17", "DPI up"}, "button must be 1-16"},
      {{"set", "27q", "button", "1", "1", "raw", "1,1,0,5"}, "three bytes"},
      {{"set", "27q", "button", "1", "1", "macro", "Reload"}, "unknown function"},
      {{"set", "27q-driver", "led", "2", "--speed", "3"}, "cannot set the LED speed"},
      {{"set", "27q-driver", "led", "2", "--brightness", "full"}, "cannot set the LED brightness"},
      {{"set", "27q-driver", "dpi", "8", "10"}, "stage must be 1-7"},
      {{"set", "27q-driver", "led", "2", "--lcpi", "on"}, "cannot set the LED special keys"},
      {{"set", "27q-driver", "press-type", "dpi", "1"}, "27q-driver cannot set key press types"},
      {{"set", "27q", "fire", "1", "10"}, "shots must be 2-255 or continuous"},
      {{"set", "27q", "fire", "256", "10"}, "shots must be 2-255 or continuous"},
      {{"set", "27q", "fire", "5", "256"}, "fire interval must be 0-255"},
      {{"set", "27q", "fire", "many", "10"}, "SHOTS|continuous INTERVAL"},
      {{"set", "27q", "press-type", "dpi", "2"}, "press type must be 0-1"},
      {{"set", "27q", "press-type", "wheel", "1"}, "middle|dpi|gun"},
      {{"set", "27q", "led", "2", "--lcpi", "maybe"}, "--lcpi takes on or off"},
      {{"set", "k58", "led", "2", "--b4cpi", "on"}, "k58 cannot set the LED special keys"},
      {{"set", "k58", "fire", "5", "10"}, "k58 cannot set the fire key"},
      {{"set", "27q", "fire", "1", "5", "10"}, "27q has one fire key"},
      {{"set", "27q", "preset", "akm", "1", "--x", "3"}, "27q cannot set the x of a fire preset"},
      {{"set", "27q", "preset", "762mm", "3", "--count", "257"}, "count must be 1-256"},
      {{"set", "27q-driver", "preset", "akm", "1", "--y", "2"},
       "27q-driver cannot set fire presets"},
      {{"set", "k58", "preset", "1", "1"}, "k58 cannot set fire presets"},
      {{"set", "k58", "dpi", "1", "10"}, "k58 cannot set DPI stages"},
      {{"set", "k58", "stages", "2"}, "k58 cannot set the stage count"},
      {{"set", "k58", "report-rate", "1000"}, "k58 cannot set the report rate"},
      {{"set", "k58", "led", "1", "--brightness", "full"}, "cannot set full or half brightness"},
      {{"set", "k58", "led", "1", "--status", "on"}, "cannot switch the LED status"},
      {{"set", "k58", "led", "256"}, "LED type must be 0-255"},
      {{"set", "k58", "led", "1", "--profile", "3"}, "profile must be 1-2"},
      {{"set", "k58", "button", "1", "117", "A"}, "key must be 1-116"},
      {{"set", "k58", "button", "1", "1", "fly"}, "unknown function \"fly\""},
      {{"set", "k58", "button", "1", "1", "raw", "1,2,3,4"}, "raw CODE"},
      {{"image", "k58", "restore", "2"}, "default configuration must be 1-1"},
      {{"macros", "27q-driver", "delete", "Nothing"}, "holds no macro \"Nothing\""},
  };
  const char* families[] = {"27q", "27q-driver", "k58"};
  std::vector<json> before;
  // The devices are plugged and their states taken after the case table is built and before any
  // case runs.
  for (const char* family : families) {
    ASSERT_TRUE(control_->Plug(family).ok);
    before.push_back(Device(family));
  }
  for (const auto& c : cases) {
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args[1] << " " << c.args[2] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Compares every family's state with the one taken before the refusals.
  for (std::size_t i = 0; i < std::size(families); ++i) {
    EXPECT_EQ(Device(families[i]), before[i]) << families[i];
  }
}

TEST_F(CtlToolTest, ShowJson_EveryFamilyTakesItsSettingsBack) {
  // A few settings away from the factory's, so that setting them back means something.
  const std::vector<std::vector<std::string>> changes = {
      {"set", "27q", "button", "2", "4", "Volume up"},
      {"set", "27q", "led", "5", "--speed", "9", "--status", "off"},
      {"set", "27q", "dpi", "6", "99", "--colour", "0a0b0c"},
      {"set", "27q", "stages", "6", "--current", "5"},
      {"set", "27q", "led", "5", "--lcpi", "off", "--savekey", "on"},
      {"set", "27q", "fire", "continuous", "25"},
      {"set", "27q", "press-type", "middle", "1"},
      {"set", "27q", "press-type", "gun", "1"},
      {"set", "27q", "preset", "UMP9", "1", "--count", "33", "--colour", "abcdef", "--stop", "off"},
      {"set", "27q", "profile", "2"},
      {"set", "27q-driver", "led", "4", "--status", "off"},
      {"set", "27q-driver", "fire", "9", "33"},
      {"set", "27q-driver", "stages", "3", "--current", "3"},
      {"set", "27q-driver", "button", "1", "6", "key", "Ctrl+Z"},
      {"set", "k58", "button", "2", "10", "Left Ctrl"},
      {"set", "k58", "button", "1", "110", "raw", "200"},
      {"set", "k58", "led", "7", "--speed", "1", "--brightness", "9", "--sync", "on"},
      {"set", "k58", "profile", "2"},
  };
  for (const char* family : {"27q", "27q-driver", "k58"}) ASSERT_TRUE(control_->Plug(family).ok);
  for (const auto& change : changes) {
    const CtlRun run = Run(change);
    // ASSERT stops at the first failing change, since every later step would compare against a
    // wrong document.
    ASSERT_EQ(run.exit_code, 0) << change[1] << " " << change[2] << ": " << run.err;
  }
  for (const char* family : {"27q", "27q-driver", "k58"}) {
    const CtlRun shown = Run({"show", family, "--json"});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const json view = json::parse(shown.out);
    // The document must name the family exactly as spelled on the command line.
    ASSERT_EQ(view["family"], family);
    ASSERT_TRUE(view["connected"].get<bool>());

    // A fresh device of the factory takes every value of the document through `set`.
    ASSERT_TRUE(control_->Reset(family).ok);
    // The 27Q Driver's mode bytes file in the data folder is removed along with the reset, so the
    // fresh device is not shown the mode bytes written by the changes above. fs::remove returns
    // false without throwing when there is no such file, as for the other two families.
    fs::remove(data_ / "Tavrix_MacroBin" / "DriverTempCPIAndLedData.bin");
    // The reset must have changed something, or setting the values back would prove nothing.
    ASSERT_NE(json::parse(Run({"show", family, "--json"}).out), view) << family;
    SetBack(family, view);
    EXPECT_EQ(json::parse(Run({"show", family, "--json"}).out), view) << family;
  }
}

TEST_F(CtlToolTest, ShowJson_SetBackOnAnotherDeviceGivesTheSameSettings) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  // Four changes away from the factory state: a button, a stage with its colour, a rapid-fire slot
  // and a fire preset.
  ASSERT_EQ(Run({"set", "4820", "button", "2", "7", "Volume up"}).exit_code, 0);
  ASSERT_EQ(Run({"set", "4820", "dpi", "2", "33", "--colour", "102030"}).exit_code, 0);
  ASSERT_EQ(Run({"set", "4820", "fire", "3", "7", "250"}).exit_code, 0);
  ASSERT_EQ(Run({"set", "4820", "preset", "m4", "1", "--y", "9", "--colour", "123456"}).exit_code,
            0);
  const CtlRun shown = Run({"show", "4820", "--json"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const json view = json::parse(shown.out);
  ASSERT_EQ(view["family"], "4820");

  // A fresh device takes every value of the document through `set`.
  ASSERT_TRUE(control_->Reset("4820").ok);
  // The fresh device must differ from the document before SetBack runs.
  ASSERT_NE(json::parse(Run({"show", "4820", "--json"}).out), view);
  SetBack("4820", view);
  const json again = json::parse(Run({"show", "4820", "--json"}).out);
  EXPECT_EQ(again, view);
}

// A stage step of 77 is saved in a 2048-byte image. Restoring default 2 takes the step away, the
// import brings it back, and a missing file fails with status 1 and "cannot be read".
TEST_F(CtlToolTest, Images_SaveImportAndRestoreWaitForTheDevice) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  const fs::path image = files_ / "mine.bin";
  ASSERT_EQ(Run({"set", "4820", "dpi", "1", "77"}).exit_code, 0);
  const CtlRun saved = Run({"image", "4820", "save", image.string()});
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  EXPECT_EQ(fs::file_size(image), 2048u);

  const CtlRun restored = Run({"image", "4820", "restore", "2"});
  ASSERT_EQ(restored.exit_code, 0) << restored.err;
  EXPECT_NE(Device("4820")["stages"][0]["step"], 77);

  const CtlRun imported = Run({"image", "4820", "import", image.string()});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(Device("4820")["stages"][0]["step"], 77);

  const CtlRun missing = Run({"image", "4820", "import", (files_ / "none.bin").string()});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

// One family's image round trip: a setting changed, the image saved, a default restored
// (the setting is gone), the image imported (the setting is back).
struct ImageCase {
  const char* family;
  // The size the saved image must have: 2048 bytes for the 27Q and the K58, 40960 for the 27Q
  // Driver.
  std::size_t image_size;
  std::vector<std::string> change;
  // A JSON pointer into Device().
  const char* pointer;  // where the device holds the changed value
  json value;
};

TEST_F(CtlToolTest, Images_EveryFamilySavesRestoresAndImports) {
  // Each family is plugged when its turn comes. After the import, a missing file is refused with
  // status 1 and the device is kept as it was.
  const ImageCase cases[] = {
      {"27q", 2048, {"set", "27q", "dpi", "1", "77"}, "/stages/0/value", 77},
      {"27q-driver", 40960, {"set", "27q-driver", "dpi", "1", "78"}, "/stages/0/value", 78},
      {"k58", 2048, {"set", "k58", "led", "9", "--profile", "1"}, "/leds/0/0", 9},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(control_->Plug(c.family).ok);
    const fs::path image = files_ / (std::string(c.family) + ".bin");
    ASSERT_EQ(Run(c.change).exit_code, 0) << c.family;
    const CtlRun saved = Run({"image", c.family, "save", image.string()});
    ASSERT_EQ(saved.exit_code, 0) << c.family << ": " << saved.err;
    EXPECT_EQ(fs::file_size(image), c.image_size) << c.family;

    const CtlRun restored = Run({"image", c.family, "restore", "1"});
    ASSERT_EQ(restored.exit_code, 0) << c.family << ": " << restored.err;
    // The restored default must not hold the changed value, or the import below would prove
    // nothing.
    EXPECT_NE(Device(c.family).at(json::json_pointer(c.pointer)), c.value) << c.family;

    const CtlRun imported = Run({"image", c.family, "import", image.string()});
    ASSERT_EQ(imported.exit_code, 0) << c.family << ": " << imported.err;
    EXPECT_EQ(Device(c.family).at(json::json_pointer(c.pointer)), c.value) << c.family;

    const json before = Device(c.family);
    const CtlRun missing = Run({"image", c.family, "import", (files_ / "none.bin").string()});
    EXPECT_EQ(missing.exit_code, 1) << c.family;
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
    EXPECT_EQ(Device(c.family), before) << c.family;
  }
}

// A .hex file store of the 4820 with the given macros (16-byte names, 224-byte data).
void WriteHexFile(const fs::path& path,
                  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& macros) {
  std::vector<macros::MacroEntryPtr> entries;
  for (const auto& [name, data] : macros) entries.push_back(macros::MakeMacroEntry(name, data));
  // 224 and 16 are the data and name field sizes named above. ASSERT_TRUE returns from this helper
  // only, so the caller carries on.
  ASSERT_TRUE(macros::SaveMacroFile(entries, path, {}, 224, 16, false, {}));
}

// FD 01, `taps` key taps (82 04 02 04), FC 00.
std::vector<std::uint8_t> Taps(int taps) {
  // Taps(n) is 4 + 4n bytes: Taps(1) is 8 and Taps(50) is 204.
  std::vector<std::uint8_t> data{0xFD, 0x01};
  for (int i = 0; i < taps; ++i) data.insert(data.end(), {0x82, 0x04, 0x02, 0x04});
  data.insert(data.end(), {0xFC, 0x00});
  return data;
}

TEST_F(CtlToolTest, MacroUpload_AppendsTheNamedMacroOfTheFileAndAButtonPlaysIt) {
  // An upload appends exactly one macro under the name asked for, and stdout reports its device
  // id. A button set to that macro holds 16 and the id's high and low bytes, so an id of 300 would
  // give [16, 1, 44, 0].
  ASSERT_TRUE(control_->Plug("4820").ok);
  const fs::path file = files_ / "mine.hex";
  WriteHexFile(file, {{"Reload", Taps(2)}, {"Jump", Taps(1)}});
  // The number of macros the factory device already holds, so that the test counts only its own
  // upload.
  const std::size_t held = Device("4820")["macros"].size();

  const CtlRun uploaded = Run({"macros", "4820", "upload", file.string(), "Jump"});
  ASSERT_EQ(uploaded.exit_code, 0) << uploaded.err;
  const json state = Device("4820");
  ASSERT_EQ(state["macros"].size(), held + 1);
  EXPECT_EQ(state["macros"].back()["name"], "Jump");
  const std::int32_t id = state["macros"].back()["id"];
  EXPECT_NE(uploaded.out.find("device id " + std::to_string(id)), std::string::npos)
      << uploaded.out;

  ASSERT_EQ(Run({"set", "4820", "button", "1", "3", "macro", "Jump"}).exit_code, 0);
  EXPECT_EQ(Device("4820")["keys"][0][2], json({16, id >> 8, id & 0xFF, 0}));
  EXPECT_NE(Run({"macros", "4820", "list"}).out.find("Jump"), std::string::npos);
}

// Names that differ only in case name one macro, in files and in the device alike.
TEST_F(CtlToolTest, MacroNames_DifferingOnlyInCaseNameOneMacro) {
  // An upload asked for as "jump" keeps the file's spelling "Jump". "JUMP" is then refused as
  // already held, and "jUMP" finds the macro for a button.
  ASSERT_TRUE(control_->Plug("4820").ok);
  const fs::path file = files_ / "mine.hex";
  WriteHexFile(file, {{"Jump", Taps(1)}});

  const CtlRun uploaded = Run({"macros", "4820", "upload", file.string(), "jump"});
  ASSERT_EQ(uploaded.exit_code, 0) << uploaded.err;
  const std::int32_t id = Device("4820")["macros"].back()["id"];
  EXPECT_EQ(Device("4820")["macros"].back()["name"], "Jump");

  const CtlRun again = Run({"macros", "4820", "upload", file.string(), "JUMP"});
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_NE(again.err.find("already holds"), std::string::npos) << again.err;

  ASSERT_EQ(Run({"set", "4820", "button", "1", "3", "macro", "jUMP"}).exit_code, 0);
  EXPECT_EQ(Device("4820")["keys"][0][2], json({16, id >> 8, id & 0xFF, 0}));
}

// A macro file may come from anywhere, and a name in it may hold a terminal escape sequence
// (here: clear the screen, ring the bell). Every command that prints the name prints it
// escaped, so the terminal never obeys it.
TEST_F(CtlToolTest, MacroNames_ControlCharactersArePrintedEscaped) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  const fs::path file = files_ / "downloaded.hex";
  const std::string name = "Ev\x1b[2J\x07";  // seven characters: the field holds eight
  // The printed form: each control byte appears as a backslash, an x and two lowercase hex digits,
  // and the rest is unchanged.
  const std::string shown = "Ev\\x1b[2J\\x07";
  WriteHexFile(file, {{name, Taps(1)}});
  ASSERT_EQ(Run({"macros", "4820", "upload", file.string(), name}).exit_code, 0);
  ASSERT_EQ(Run({"set", "4820", "button", "1", "3", "macro", name}).exit_code, 0);

  const CtlRun list = Run({"macros", "4820", "list"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  const CtlRun show = Run({"show", "4820"});
  ASSERT_EQ(show.exit_code, 0) << show.err;
  for (const CtlRun* run : {&list, &show}) {
    // Neither the escape byte nor the bell byte may appear raw in either output.
    EXPECT_EQ(run->out.find('\x1b'), std::string::npos) << run->out;
    EXPECT_EQ(run->out.find('\x07'), std::string::npos) << run->out;
  }
  // list prints one name per line; show prints the name in quotes.
  EXPECT_NE(list.out.find(shown + "\n"), std::string::npos) << list.out;
  EXPECT_NE(show.out.find("\"" + shown + "\""), std::string::npos) << show.out;
  // The button that plays it names it escaped too.
  const std::size_t button = show.out.find("  3: ");
  // The first "  3: " in show's output is taken as button 3's line. The escaped name must sit
  // inside that line, up to the next newline or the end of the output.
  ASSERT_NE(button, std::string::npos) << show.out;
  EXPECT_NE(show.out.substr(button, show.out.find('\n', button) - button).find(shown),
            std::string::npos)
      << show.out;
}

TEST_F(CtlToolTest, MacroUpload_RefusesUnknownNamesDuplicatesAndWhatHasNoRoom) {
  // Eight 204-byte macros. The refusals come before any upload so that the state can be compared
  // as a whole; then Big1 is uploaded, a repeat of it is refused, and the rest fill the memory.
  ASSERT_TRUE(control_->Plug("4820").ok);
  const fs::path file = files_ / "big.hex";
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> big;
  for (int i = 1; i <= 8; ++i) big.push_back({"Big" + std::to_string(i), Taps(50)});
  WriteHexFile(file, big);

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case refusals[] = {
      {{"macros", "4820", "upload", file.string(), "Small"}, 2, "holds no macro \"Small\""},
      {{"macros", "4820", "upload", (files_ / "none.hex").string(), "Big1"}, 1, "cannot be read"},
      {{"macros", "4820", "upload", file.string()}, 2, "upload FILE.hex NAME"},
  };
  const json before = Device("4820");
  for (const auto& c : refusals) {
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Device("4820"), before);

  ASSERT_EQ(Run({"macros", "4820", "upload", file.string(), "Big1"}).exit_code, 0);
  const CtlRun again = Run({"macros", "4820", "upload", file.string(), "Big1"});
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_NE(again.err.find("already holds"), std::string::npos) << again.err;

  // The macro memory fills: the device refuses a macro and keeps what it held.
  FillUntilNoRoom("4820", file, 2, 8);
}

// A 27Q family macro of `taps` key taps, as the family's codec writes it (the Driver's file
// store keeps it in a 2016-byte field).
std::vector<std::uint8_t> Macro27Q(int taps, bool driver = false) {
  macros::MacroSteps steps;
  steps.end = macros::EndMode::kStop;
  for (int i = 0; i < taps; ++i) {
    // Each tap is a press and a release of key 4; the steps end by stopping. value() takes the
    // serialized bytes.
    steps.rows.emplace_back(macros::stepcode::kKeyPress, 4);
    steps.rows.emplace_back(macros::stepcode::kKeyRelease, 4);
  }
  return macros::MacroCodec27Q::Serialize(steps, driver).value();
}

// A .hex file store of a family with 32-byte names and `data_size`-byte data fields.
void WriteHexFile32(const fs::path& path, std::size_t data_size,
                    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& macros) {
  std::vector<macros::MacroEntryPtr> entries;
  for (const auto& [name, data] : macros) entries.push_back(macros::MakeMacroEntry(name, data));
  // 32-byte names and data fields of data_size bytes.
  ASSERT_TRUE(macros::SaveMacroFile(entries, path, {}, data_size, 32, false, {}));
}

// The names and addresses of the macros the device's memory holds (devsim's walk), up to
// the unnamed macro that marks where the program's layout ends.
std::vector<std::pair<std::string, int>> MemoryMacros(const json& state) {
  std::vector<std::pair<std::string, int>> found;
  for (const auto& macro : state["macros"]) {
    // Stops at the first empty name; entries listed after it are not returned.
    if (macro["name"] == "") break;
    found.emplace_back(macro["name"], macro["address"]);
  }
  return found;
}

TEST_F(CtlToolTest, Macros27Q_UploadLaysOutAfterTheStoredOnesAndDeleteMovesTheRestUp) {
  struct Case {
    const char* family;
    bool driver;
    std::size_t data_size;
    int lead;  // from a macro's name field to its address
  };
  // Two families: "27q" with 224-byte data fields and the 27Q Driver with 2016-byte ones, each
  // with its own lead.
  for (const Case c : {Case{"27q", false, 224, 33}, Case{"27q-driver", true, 2016, 32}}) {
    ASSERT_TRUE(control_->Plug(c.family).ok);
    const fs::path file = files_ / (std::string(c.family) + ".hex");
    WriteHexFile32(file, c.data_size,
                   {{"Reload", Macro27Q(2, c.driver)}, {"Jump", Macro27Q(1, c.driver)}});
    for (const char* name : {"Reload", "Jump"}) {
      const CtlRun run = Run({"macros", c.family, "upload", file.string(), name});
      ASSERT_EQ(run.exit_code, 0) << c.family << " " << name << ": " << run.err;
    }
    // Reload's data is 14 bytes on the 27Q (the Driver keeps 2016), then Jump follows.
    const int reload_length = c.driver ? 2016 : 14;
    // On the 27Q, Reload's address is 256 + 33 = 289 and Jump's is 256 + 32 + 14 + 33 = 335. On
    // the Driver they are 288 and 256 + 32 + 2016 + 32 = 2336.
    const int jump_address = 256 + 32 + reload_length + c.lead;
    EXPECT_EQ(MemoryMacros(Device(c.family)),
              (std::vector<std::pair<std::string, int>>{{"Reload", 256 + c.lead},
                                                        {"Jump", jump_address}}))
        << c.family;
    EXPECT_EQ(Run({"macros", c.family, "list"}).out, "Reload\nJump\n") << c.family;
    EXPECT_EQ(json::parse(Run({"show", c.family, "--json"}).out)["macros"],
              json({"Reload", "Jump"}));
    // A button plays Jump by its address, and moves with it when Reload goes.
    ASSERT_EQ(Run({"set", c.family, "button", "1", "3", "macro", "Jump"}).exit_code, 0) << c.family;
    // The button holds 6 and the address's high and low bytes: 335 gives [6, 1, 79].
    EXPECT_EQ(Device(c.family)["keys"][0][2], json({6, jump_address >> 8, jump_address & 0xFF}));
    EXPECT_EQ(json::parse(Run({"show", c.family, "--json"}).out)["buttons"][0][2], "macro Jump");

    const CtlRun deleted = Run({"macros", c.family, "delete", "Reload"});
    ASSERT_EQ(deleted.exit_code, 0) << c.family << ": " << deleted.err;
    EXPECT_EQ(MemoryMacros(Device(c.family)),
              (std::vector<std::pair<std::string, int>>{{"Jump", 256 + c.lead}}))
        << c.family;
    // After the delete, Jump sits at 256 + lead, so the button now holds [6, 1, lead]: 256 >> 8 is
    // 1, and the low byte is lead.
    EXPECT_EQ(Device(c.family)["keys"][0][2], json({6, 1, c.lead}));
    // What the move left behind is not read as a macro.
    EXPECT_EQ(Run({"macros", c.family, "list"}).out, "Jump\n") << c.family;
    ASSERT_EQ(Run({"macros", c.family, "upload", file.string(), "Reload"}).exit_code, 0);
    // The re-uploaded Reload lands after Jump, and list follows the memory's order.
    EXPECT_EQ(Run({"macros", c.family, "list"}).out, "Jump\nReload\n") << c.family;
  }
}

TEST_F(CtlToolTest, Macros27Q_RefusalsLeaveTheMemoryAsItWas) {
  ASSERT_TRUE(control_->Plug("27q").ok);
  const fs::path file = files_ / "27q.hex";
  std::vector<std::uint8_t> broken = Macro27Q(1);
  // Flipping every bit of the last byte makes the upload fail its checksum check.
  broken.back() ^= 0xFF;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> big = {{"Broken", broken}};
  for (int i = 1; i <= 6; ++i) big.push_back({"Big" + std::to_string(i), Macro27Q(50)});
  WriteHexFile32(file, 224, big);
  // Big1 is uploaded first so that the duplicate refusal below applies and the memory starts out
  // holding one macro.
  ASSERT_EQ(Run({"macros", "27q", "upload", file.string(), "Big1"}).exit_code, 0);

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case refusals[] = {
      {{"macros", "27q", "upload", file.string(), "Small"}, 2, "holds no macro \"Small\""},
      {{"macros", "27q", "upload", file.string(), "Broken"}, 2, "checksum"},
      {{"macros", "27q", "upload", file.string(), "Big1"}, 2, "already holds"},
      {{"macros", "27q", "upload", (files_ / "none.hex").string(), "Big2"}, 1, "cannot be read"},
      {{"macros", "27q", "delete", "Small"}, 2, "holds no macro \"Small\""},
  };
  const json before = Device("27q");
  for (const auto& c : refusals) {
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[3] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // All five refusals must leave the memory as it was. Then Big2 to Big5 join Big1 to make the
  // five the memory takes, and Big6 must be refused.
  EXPECT_EQ(Device("27q"), before);

  // 206-byte macros: the memory takes five, the sixth finds no room and changes nothing.
  FillUntilNoRoom("27q", file, 2, 6);
}

// FD 01, `taps` key taps, FC 00: a K58 macro in its 144-byte field.
std::vector<std::uint8_t> MacroK58(int taps) {
  // 2 + 4·taps + 2 bytes, zero-padded to 144. Up to 35 taps fit, and a longer macro would be cut
  // at 144 bytes; the tests use at most seven.
  std::vector<std::uint8_t> data{0xFD, 0x01};
  for (int i = 0; i < taps; ++i) data.insert(data.end(), {0x82, 0x04, 0x02, 0x04});
  data.insert(data.end(), {0xFC, 0x00});
  data.resize(144, 0);
  return data;
}

TEST_F(CtlToolTest, MacrosK58_UploadFillsFreeSlotsUpToSixAndDeleteEmptiesOne) {
  // M1 to M7 hold 1 to 7 taps. Six uploads fill the six slots, and a seventh is refused with
  // status 2 and changes nothing.
  ASSERT_TRUE(control_->Plug("k58").ok);
  const fs::path file = files_ / "k58.hex";
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> list;
  for (int i = 1; i <= 7; ++i) list.push_back({"M" + std::to_string(i), MacroK58(i)});
  WriteHexFile32(file, 144, list);
  // The macro names in the device's slot order.
  auto slot_names = [&] {
    std::vector<std::string> names;
    const json state = Device("k58");
    for (const auto& macro : state["macros"]) names.push_back(macro["name"]);
    return names;
  };
  ASSERT_EQ(Run({"macros", "k58", "list"}).out, "") << "the factory keyboard holds macros";

  for (int i = 1; i <= 6; ++i) {
    const CtlRun run = Run({"macros", "k58", "upload", file.string(), "M" + std::to_string(i)});
    ASSERT_EQ(run.exit_code, 0) << i << ": " << run.err;
  }
  // M3 holds three taps, so its data begins with FD 01 and the bytes of its first tap.
  EXPECT_EQ(Device("k58")["macros"][2]["data"].get<std::string>().substr(0, 12), "fd0182040204");
  const json full = Device("k58");
  const CtlRun seventh = Run({"macros", "k58", "upload", file.string(), "M7"});
  EXPECT_EQ(seventh.exit_code, 2);
  EXPECT_NE(seventh.err.find("holds 6 macros"), std::string::npos) << seventh.err;
  EXPECT_EQ(Device("k58"), full);

  // A key plays macro 3 (code 194): the macro stays until the key gets another function.
  ASSERT_EQ(Run({"set", "k58", "button", "1", "5", "macro", "M3"}).exit_code, 0);
  // Code 194 lands in the fifth key of profile 1.
  EXPECT_EQ(Device("k58")["codes"][0][4], 194);
  // A macro that a key plays cannot be deleted. Once the key is given "B", the delete goes
  // through.
  const CtlRun played = Run({"macros", "k58", "delete", "M3"});
  EXPECT_EQ(played.exit_code, 2);
  EXPECT_NE(played.err.find("played by profile 1 key 5"), std::string::npos) << played.err;
  ASSERT_EQ(Run({"set", "k58", "button", "1", "5", "B"}).exit_code, 0);

  const CtlRun deleted = Run({"macros", "k58", "delete", "M3"});
  ASSERT_EQ(deleted.exit_code, 0) << deleted.err;
  EXPECT_EQ(Run({"macros", "k58", "list"}).out, "M1\nM2\nM4\nM5\nM6\n");
  // The freed slot takes the next upload; the others keep theirs.
  ASSERT_EQ(Run({"macros", "k58", "upload", file.string(), "M7"}).exit_code, 0);
  // M7 takes the third slot, the one M3 freed; every other macro keeps its slot.
  EXPECT_EQ(slot_names(), (std::vector<std::string>{"M1", "M2", "M7", "M4", "M5", "M6"}));
  // Deleting a macro the keyboard does not hold is a status 2 refusal.
  EXPECT_EQ(Run({"macros", "k58", "delete", "M9"}).exit_code, 2);
}

TEST_F(CtlToolTest, UnusableConfiguration_TheDefaultIsWrittenAndSaid) {
  for (const char* family : {"27q", "4870"}) {
    ASSERT_TRUE(control_->Plug(family).ok);
    // Corrupt makes the stored configuration unusable. The first show exits with status 1 and says
    // that the default was sent.
    ASSERT_TRUE(control_->Corrupt(family).ok);
    const CtlRun run = Run({"show", family, "--json"});
    EXPECT_EQ(run.exit_code, 1) << family;
    EXPECT_NE(run.err.find("default configuration 1 was sent"), std::string::npos) << run.err;
    // The device may still be busy with the restore; it answers within a few reads.
    CtlRun again;
    // Up to 50 runs, 100 ms apart, stopping at the first exit status 0.
    for (int attempt = 0; attempt < 50 && again.exit_code != 0; ++attempt) {
      again = Run({"show", family, "--json"});
      if (again.exit_code != 0) usleep(100000);
    }
    EXPECT_EQ(again.exit_code, 0) << family << ": " << again.err;
  }
}

TEST_F(CtlToolTest, RunningWindowProgram_TheCommandLineRefusesAndWritesNothing) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  const json before = Device("4820");
  // The window program holds an exclusive lock on its lock file while it runs.
  const fs::path lock = run_ / "korvane.lock";
  // The test takes the lock itself with a non-blocking exclusive flock. While it is held, set
  // exits with status 3 and writes nothing; once close releases the lock, the same command
  // succeeds.
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const CtlRun run = Run({"set", "4820", "profile", "3"});
  close(fd);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("window program is running"), std::string::npos) << run.err;
  EXPECT_EQ(Device("4820"), before);
  EXPECT_EQ(Run({"set", "4820", "profile", "3"}).exit_code, 0);  // free again
}

// The window program falls back to its private folder in the temp folder when the runtime
// folder cannot hold its lock; the command line finds it there too.
TEST_F(CtlToolTest, RunningWindowProgram_FoundAtEveryLockPlace) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  const json before = Device("4820");
  TestFolder tmp;
  // TMPDIR points at a fresh folder, so the fallback place is korvane-<uid> inside it, created
  // with owner-only access. mkdir fails if that folder already exists.
  setenv("TMPDIR", tmp.Path().c_str(), 1);
  const fs::path folder = tmp / ("korvane-" + std::to_string(getuid()));
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const fs::path lock = folder / "korvane.lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const CtlRun run = Run({"set", "4820", "profile", "3"});
  close(fd);
  // TMPDIR is removed right after the run, before any expectation.
  unsetenv("TMPDIR");
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_NE(run.err.find("window program is running"), std::string::npos) << run.err;
  EXPECT_EQ(Device("4820"), before);
}

// Anyone who can write the simulator folder can put a FIFO or a link to /dev/zero under a
// device's name; the command line reports no device instead of waiting or filling the memory.
TEST_F(CtlToolTest, SimulatorFolder_FifoAndEndlessFileAreNoDevice) {
  // The simulator's state file for the 4820. No device is plugged; each case puts its own kind of
  // file under this name.
  const fs::path state = sim_ / "4820.json";
  struct Case {
    const char* what;
    std::function<int()> make;
  } cases[] = {
      {"fifo", [&] { return mkfifo(state.c_str(), 0600); }},
      {"/dev/zero", [&] { return symlink("/dev/zero", state.c_str()); }},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    // Removes what the previous case left; the error_code keeps a missing file from throwing.
    fs::remove(state, ec);
    ASSERT_EQ(c.make(), 0) << c.what;
    // A 60-second limit. The run must not hang and must exit with status 1, as when no device is
    // there.
    const CtlRun run = korvane::testing::RunTool(platform::ExecutableFolder() / "korvane-ctl",
                                                 {"show", "4820"}, files_.Path(),
                                                 std::chrono::seconds(60));
    EXPECT_FALSE(run.hung) << c.what;
    EXPECT_EQ(run.exit_code, 1) << c.what << ": " << run.err;
  }
}

TEST_F(CtlToolTest, FamilyNames_EverySpellingNamesTheSameDevice) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  // Each spelling exits 0 with the 4820 plugged. "27Q Driver" is a known family with no device
  // plugged (status 1), and "27X" is unknown (status 2).
  for (const char* name : {"4820", " 4820", "4820"}) {
    EXPECT_EQ(Run({"show", name}).exit_code, 0) << name;
  }
  EXPECT_EQ(Run({"show", "27Q Driver"}).exit_code, 1);  // known family, no device
  EXPECT_EQ(Run({"show", "27X"}).exit_code, 2);
}

}  // namespace
}  // namespace korvane::ctl
