// The 4870 and 4890 pages driven as a user drives them, checked against the simulated mice:
// each change reaches the device with exactly its effect, the 4890 key switch options follow
// their rules, the random time is clamped, restores wait for the device's next arrival and
// an import while the mouse is away shows the family's warning.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/MouseConfig4890.h"
#include "pages/CMouse48xxPage.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Changes = std::map<std::string, Json>;

// Device fields that change with every plug, reset or call, whatever was written.
bool Volatile(const std::string& path) {
  for (const char* key : {"/enumerations", "/reset_until_ms", "/busy_until_ms", "/faults",
                          "/button_events", "/present"}) {
    if (path.rfind(key, 0) == 0) return true;
  }
  return false;
}

void Flatten(const Json& value, const std::string& path, Changes* out) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) Flatten(item, path + "/" + key, out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i)
      Flatten(value[i], path + "/" + std::to_string(i), out);
  } else if (!Volatile(path)) {
    (*out)[path] = value;
  }
}

Changes Diff(const Json& before, const Json& after) {
  Changes a, b, changed;
  Flatten(before, "", &a);
  Flatten(after, "", &b);
  for (const auto& [path, value] : b) {
    const auto it = a.find(path);
    if (it == a.end() || it->second != value) changed[path] = value;
  }
  return changed;
}

struct Family {
  const char* code;
  shell::DeviceFamily family;
  int combo_index;  // item of "device_combo" that shows the page
};

constexpr Family k4870{"4870", shell::DeviceFamily::k4870, 4};
constexpr Family k4890{"4890", shell::DeviceFamily::k4890, 5};

class Mouse48xxPages : public ::testing::Test {
 public:
  void StartWith(const Family& family) {
    family_ = &family;
    ASSERT_TRUE(app_.Plug(family.code));
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.PickComboItem("device_combo", family.combo_index));
    ASSERT_TRUE(app_.Visible(PageName()));
    ASSERT_TRUE(app_.Enabled(PageName()));
  }
  std::string PageName() const { return std::string("device_Mouse_") + family_->code + "_page"; }
  std::string Name(const std::string& stem) const { return stem + "_" + family_->code; }
  pages::CMouse48xxPage& Page() {
    return *static_cast<pages::CMouse48xxPage*>(
        app_.Page(family_->family)->GetInterface("Mouse48xxPage"));
  }
  Json State() { return app_.DeviceState(family_->code); }
  bool Settle() {
    return app_.WaitForTransfers() &&
           app_.WaitUntil([&] { return app_.Enabled(PageName()) && !Page().WaitingForReset(); });
  }
  bool Click(const std::string& name) { return app_.Click(name) && Settle(); }
  bool PickComboItem(const std::string& name, int index) {
    return app_.PickComboItem(name, index) && Settle();
  }
  bool DragSlider(const std::string& name, int value) {
    const bool dragged = app_.Driver().DragSlider(app_.Frame(), name, value);
    app_.Pump();
    return dragged && Settle();
  }
  // Clicks the box and types over its text.
  bool ReplaceText(const std::string& name, const std::string& text) {
    if (!app_.Click(name)) return false;
    const bool typed = app_.TypeOver(text);
    app_.Pump();
    return typed && Settle();
  }
  void LeaveBox() {
    app_.Driver().PressKey(app_.Frame(), toolkit::kVkTab);
    app_.Pump();
  }
  bool Selected(const std::string& name) {
    auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(app_.Control(name), "Option");
    return option != nullptr && option->IsSelected();
  }

  struct Case {
    const char* what;
    std::function<void(Mouse48xxPages&)> act;
    Changes expected;  // device fields that must change, and nothing else
  };
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_TRUE(Settle());
      const Json before = State();
      c.act(*this);
      ASSERT_TRUE(Settle());
      EXPECT_EQ(Diff(before, State()), c.expected);
    }
  }

  AppHarness app_;
  const Family* family_ = nullptr;
};

// ---- each control with exactly its effect -----------------------------------------------------

TEST_F(Mouse48xxPages, Each4870ChangeReachesTheDeviceWithExactlyItsEffect) {
  StartWith(k4870);
  RunCases({
      {"profile tab 3",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.Click("profile3_4870")); },
       {{"/profile", 2}}},
      {"the profile option follows the tab",
       [](Mouse48xxPages& t) { EXPECT_TRUE(t.Selected("option_profile3_4870")); },
       {}},
      {"profile option 2",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.Click("option_profile2_4870")); },
       {{"/profile", 1}}},
      {"stage count 3 (current stage follows)",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.PickComboItem("result_DPI_count_setting_4870", 2)); },
       {{"/stage_count", 3}, {"/current_stage", 3}}},
      {"current stage 1",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.Click("result_DPI1_check_4870")); },
       {{"/current_stage", 1}}},
      {"fixed colour lighting",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("led_Settings_4870"));
         ASSERT_TRUE(t.Click("result_LED_mode_Fixed_Color_4870"));
       },
       {{"/led/mode", 3}}},
      // The family keeps the brightness in its store only: no entry point carries it.
      {"half brightness sends nothing new",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("led_Settings_4870"));
         ASSERT_TRUE(t.Click("result_LED_light_half_4870"));
       },
       {}},
      {"lighting speed",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("led_Settings_4870"));
         ASSERT_TRUE(t.DragSlider("result_mode_speed_4870", 7));
       },
       {{"/led/speed", 7}}},
      {"fire slot 2 shots",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("advanced_Settings_4870"));
         ASSERT_TRUE(t.ReplaceText("result_fire_count2_4870", "9"));
         t.LeaveBox();
       },
       {{"/fire_keys/1/count", 8}}},
  });
  EXPECT_TRUE(Selected("option_profile2_4870"));
}

TEST_F(Mouse48xxPages, Each4890ChangeReachesTheDeviceWithExactlyItsEffect) {
  StartWith(k4890);
  EXPECT_FALSE(app_.Visible("profile3_4890"));
  EXPECT_EQ(config::MouseConfig4890::Instance().led_kind_text, "RGB");
  RunCases({
      {"profile tab 2",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.Click("profile2_4890")); },
       {{"/profile", 1}}},
      {"profile option 1",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.Click("option_profile1_4890")); },
       {{"/profile", 0}}},
      {"stage count 5 (current stage follows)",
       [](Mouse48xxPages& t) { ASSERT_TRUE(t.PickComboItem("result_DPI_count_setting_4890", 4)); },
       {{"/stage_count", 5}, {"/current_stage", 5}}},
      // The options carry the mode numbers as user data.
      {"lighting option 4",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("led_Settings_4890"));
         ASSERT_TRUE(t.Click("result_LED_mode_4_4890"));
       },
       {{"/led/mode", 4}}},
      // The skin's LED kind "RGB" chooses kind flag 0: the first pair takes speed and
      // brightness.
      {"lighting speed",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("led_Settings_4890"));
         ASSERT_TRUE(t.DragSlider("result_mode_speed_4890", 7));
       },
       {{"/led/rate_pairs/0/0", 7}}},
      // The factory settings have a random time, so the option starts selected.
      {"random time off",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("advanced_Settings_4890"));
         ASSERT_TRUE(t.Selected("random_time_check_4890"));
         ASSERT_TRUE(t.Click("random_time_check_4890"));
         EXPECT_FALSE(t.app_.Enabled("random_time_edit_4890"));
       },
       {{"/random_time", 0}}},
      {"random time on again keeps the number in the box",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.Click("random_time_check_4890"));
         EXPECT_TRUE(t.app_.Enabled("random_time_edit_4890"));
       },
       {{"/random_time", 10}}},
      {"random time above 255 is clamped",
       [](Mouse48xxPages& t) {
         ASSERT_TRUE(t.ReplaceText("random_time_edit_4890", "300"));
         EXPECT_EQ(t.app_.Text("random_time_edit_4890"), "255");
       },
       {{"/random_time", 255}}},
  });
}

TEST_F(Mouse48xxPages, The4890RandomTimeShowsWhatTheDeviceHolds) {
  ASSERT_TRUE(app_.Plug("4890"));
  Json state = app_.DeviceState("4890");
  ASSERT_NE(state["random_time"], 0);  // the factory settings have one
  StartWith(k4890);
  EXPECT_TRUE(Selected("random_time_check_4890"));
  EXPECT_TRUE(app_.Enabled("random_time_edit_4890"));
  EXPECT_EQ(app_.Text("random_time_edit_4890"), std::to_string(state["random_time"].get<int>()));
  // Showing the value is no typing: only the start's read ran a transfer.
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_EQ(app_.ProgressWindowsOpened(), 1);
  EXPECT_EQ(app_.DeviceState("4890")["random_time"], state["random_time"]);
}

// ---- the 4890 key switch modes ----------------------------------------------------------------

TEST_F(Mouse48xxPages, The4890KeySwitchOptionsFollowTheirSteps) {
  StartWith(k4890);
  ASSERT_TRUE(Click("advanced_Settings_4890"));
  const Json kSwitch = Json::array({0x07, 0xD1, 0xF0, 0x18});
  const Json kBackLed = Json::array({14, 0, 0, 0});
  const Json kZero = Json::array({0, 0, 0, 0});
  struct Step {
    const char* what;
    std::vector<std::string> clicks;
    std::vector<std::string> shown_selected;  // of the eight options, exactly these
    Json combo2;
    Json combo4;
    // Press types (b3) of the factory's middle, back, forward and first DPI buttons
    // (buttons 3-6), in both profiles: 2 tap, 8 hold.
    std::array<int, 4> b3;
  };
  const std::vector<Step> steps = {
      {"back LED",
       {"result_back_key_switch_led_4890"},
       {"result_back_key_switch_led_4890"},
       kBackLed,
       nullptr,
       {0, 2, 0, 0}},
      // The LED option wins: the back mode option is cleared again at once.
      {"back mode while the LED option is on",
       {"result_back_key_switch_mode_4890"},
       {"result_back_key_switch_led_4890"},
       kBackLed,
       nullptr,
       {0, 2, 0, 0}},
      {"forward mode after the LED option is cleared",
       {"result_back_key_switch_led_4890", "result_forward_key_switch_mode_4890"},
       {"result_forward_key_switch_mode_4890"},
       kSwitch,
       kZero,
       {0, 0, 2, 0}},
      // Step 4 comes after step 2: the forward option keeps combo key 4 at 0.
      {"middle mode with the forward option",
       {"result_middle_key_switch_mode_4890"},
       {"result_middle_key_switch_mode_4890", "result_forward_key_switch_mode_4890"},
       kSwitch,
       kZero,
       {8, 0, 2, 0}},
      {"DPI + mode alone",
       {"result_forward_key_switch_mode_4890", "result_middle_key_switch_mode_4890",
        "result_cpi+_key_switch_mode_4890"},
       {"result_cpi+_key_switch_mode_4890"},
       kZero,
       kSwitch,
       {0, 0, 0, 8}},
      // The LED option clears the back and forward mode options.
      {"LED option over back and forward modes",
       {"result_cpi+_key_switch_mode_4890", "result_back_key_switch_led_4890"},
       {"result_back_key_switch_led_4890"},
       kBackLed,
       kSwitch,
       {0, 2, 0, 0}},
  };
  const std::vector<std::string> all = {
      "result_back_key_switch_led_4890",     "result_middle_key_switch_mode_4890",
      "result_cpi_key_switch_mode_4890",     "result_cpi+_key_switch_mode_4890",
      "result_cpi-_key_switch_mode_4890",    "result_back_key_switch_mode_4890",
      "result_forward_key_switch_mode_4890", "result_gun_key_switch_mode_4890"};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Json before = State();
    for (const std::string& name : step.clicks) ASSERT_TRUE(Click(name));
    for (const std::string& name : all) {
      const bool expected = std::find(step.shown_selected.begin(), step.shown_selected.end(),
                                      name) != step.shown_selected.end();
      EXPECT_EQ(Selected(name), expected) << name;
    }
    const Json after = State();
    EXPECT_EQ(after["combo_keys"]["2"], step.combo2);
    EXPECT_EQ(after["combo_keys"]["4"],
              step.combo4.is_null() ? before["combo_keys"]["4"] : step.combo4);
    // The press types the options give the buttons reach the mouse with the combo keys (they
    // used to wait for each button's next write and were lost at the next read).
    for (int profile = 0; profile < 2; ++profile) {
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after["keys"][profile][2 + i][3], step.b3[i]) << profile << " " << i;
    }
  }
}

// The mouse keeps only combo keys that cannot tell all eight options apart; the options show
// the choice last sent while the combo keys still agree with it, else what they tell alone.
TEST_F(Mouse48xxPages, The4890KeySwitchOptionsShowTheMouseAfterItReturns) {
  StartWith(k4890);
  ASSERT_TRUE(Click("advanced_Settings_4890"));
  const std::string kLed = "result_back_key_switch_led_4890";
  const std::string kMiddle = "result_middle_key_switch_mode_4890";
  const std::string kCpiMinus = "result_cpi-_key_switch_mode_4890";
  const std::string kForward = "result_forward_key_switch_mode_4890";
  enum class Between { kNothing, kFactoryReset, kProgramRestart };
  struct Step {
    const char* what;
    std::vector<std::string> clicks;
    Between between;  // what happens while the mouse is away
    std::vector<std::string> shown_selected;
  };
  const std::vector<Step> steps = {
      {"middle and forward", {kMiddle, kForward}, Between::kNothing, {kMiddle, kForward}},
      {"DPI - alone", {kMiddle, kForward, kCpiMinus}, Between::kNothing, {kCpiMinus}},
      {"back LED alone", {kCpiMinus, kLed}, Between::kNothing, {kLed}},
      // A new start knows no choice: the combo keys tell the LED option only.
      {"after a new start", {}, Between::kProgramRestart, {kLed}},
      {"middle again", {kLed, kMiddle}, Between::kNothing, {kMiddle}},
      // The mouse changed elsewhere: its combo keys no longer agree with the choice.
      {"after a factory reset elsewhere", {}, Between::kFactoryReset, {}},
  };
  const std::vector<std::string> all = {kLed,
                                        "result_middle_key_switch_mode_4890",
                                        "result_cpi_key_switch_mode_4890",
                                        "result_cpi+_key_switch_mode_4890",
                                        kCpiMinus,
                                        "result_back_key_switch_mode_4890",
                                        kForward,
                                        "result_gun_key_switch_mode_4890"};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const std::string& name : step.clicks) ASSERT_TRUE(Click(name));
    ASSERT_TRUE(app_.Unplug("4890"));
    app_.SendDeviceRemoval();
    ASSERT_TRUE(app_.WaitForTransfers());
    if (step.between == Between::kFactoryReset) {
      ASSERT_TRUE(app_.Devices().Reset("4890").ok);
    }
    if (step.between == Between::kProgramRestart) {
      // A new start: nothing remembered, nothing selected.
      config::MouseConfig4890::Instance().key_switch_choice.reset();
      for (const std::string& name : all) {
        if (auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(app_.Control(name), "Option"))
          option->Selected(false, false);
      }
    }
    ASSERT_TRUE(app_.Plug("4890"));
    app_.SendDeviceArrival();
    ASSERT_TRUE(Settle());
    for (const std::string& name : all) {
      const bool expected = std::find(step.shown_selected.begin(), step.shown_selected.end(),
                                      name) != step.shown_selected.end();
      EXPECT_EQ(Selected(name), expected) << name;
    }
  }
}

TEST_F(Mouse48xxPages, The4890KeySwitchModesSetTheSlotsB3) {
  StartWith(k4890);
  auto& store = config::MouseConfig4890::Instance();
  // Slots of every kind the steps touch, in profile 1.
  auto& list = store.key_lists[0];
  ASSERT_GE(list.size(), 6u);
  list[0].function = {1, 4, 0, 99};   // middle button
  list[1].function = {1, 8, 0, 99};   // back
  list[2].function = {1, 16, 0, 99};  // forward
  list[3].function = {9, 1, 0, 99};   // DPI
  list[4].function = {11, 0, 0, 99};  // gun
  list[5].function = {1, 1, 0, 99};   // left: untouched
  ASSERT_TRUE(Click("advanced_Settings_4890"));
  ASSERT_TRUE(Click("result_middle_key_switch_mode_4890"));
  ASSERT_TRUE(Click("result_back_key_switch_mode_4890"));
  // Middle (step 2: middle 8, gun 8), then back (step 4: gun 2, back 2, forward 0).
  EXPECT_EQ(list[0].function[3], 8);
  EXPECT_EQ(list[1].function[3], 2);
  EXPECT_EQ(list[2].function[3], 0);
  EXPECT_EQ(list[3].function[3], 0);
  EXPECT_EQ(list[4].function[3], 2);
  EXPECT_EQ(list[5].function[3], 99);
}

// ---- restores and imports -----------------------------------------------------------------------

TEST_F(Mouse48xxPages, RestoresWaitForTheNextArrival) {
  for (const auto& [family, button] :
       {std::pair{&k4870, "reset_data2_4870"}, std::pair{&k4890, "reset_data_4890_3"}}) {
    SCOPED_TRACE(button);
    AppHarness app;
    ASSERT_TRUE(app.Plug(family->code));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.PickComboItem("device_combo", family->combo_index));
    const std::string page = std::string("device_Mouse_") + family->code + "_page";
    ASSERT_TRUE(app.Click(std::string("advanced_Settings_") + family->code));
    ASSERT_TRUE(app.Click(button));
    ASSERT_TRUE(app.WaitForTransfers());
    auto* shown = static_cast<pages::CMouse48xxPage*>(
        app.Page(family->family)->GetInterface("Mouse48xxPage"));
    // No reset callback: the page stays disabled until the device arrives again.
    EXPECT_TRUE(shown->WaitingForReset());
    EXPECT_FALSE(app.Enabled(page));
    // The mouse leaves while it resets and arrives again.
    ASSERT_TRUE(app.Unplug(family->code));
    app.SendDeviceRemoval();
    ASSERT_TRUE(app.WaitForTransfers());
    EXPECT_FALSE(app.Enabled(page));
    ASSERT_TRUE(app.Plug(family->code));
    app.SendDeviceArrival();
    ASSERT_TRUE(app.WaitForTransfers());
    EXPECT_TRUE(app.WaitUntil([&] { return app.Enabled(page) && !shown->WaitingForReset(); }));
  }
}

TEST_F(Mouse48xxPages, ImportWhileNotConnectedShowsTheFamilysWarning) {
  for (const auto& [family, warning] :
       {std::pair{&k4870, "*081"}, std::pair{&k4890, "Connect Error"}}) {
    SCOPED_TRACE(family->code);
    AppHarness app;
    ASSERT_TRUE(app.Plug(family->code));
    ASSERT_TRUE(app.Start());
    auto* page = app.Page(family->family);
    const fs::path file = app.Root() / "settings.bin";
    std::ofstream(file, std::ios::binary) << std::string(2048, '\x01');
    std::vector<std::string> warnings;
    pages::PageServices services = page->Services();
    services.choose_open_file = [file] { return file.string(); };
    services.warn = [&warnings](const std::string& text) { warnings.push_back(text); };
    page->SetServices(services);

    ASSERT_TRUE(app.Unplug(family->code));
    app.SendDeviceRemoval();
    ASSERT_TRUE(app.WaitForTransfers());
    ASSERT_EQ(page->Connected(), 0);
    const Json before = app.DeviceState(family->code);
    // The disabled button cannot be clicked; the notification reaches the page all the same
    // when it was on its way as the mouse left.
    toolkit::CControlUI* button = app.Control(std::string("import_data_") + family->code);
    ASSERT_NE(button, nullptr);
    button->GetManager()->SendNotify(button, toolkit::kNotifyClick);
    app.Pump();
    ASSERT_TRUE(app.WaitForTransfers());
    EXPECT_EQ(warnings, std::vector<std::string>{warning});
    EXPECT_TRUE(Diff(before, app.DeviceState(family->code)).empty());
  }
}

// ---- the panels the page opens
// -------------------------------------------------------------------

TEST_F(Mouse48xxPages, FireKeyEditorOpensFromEachPage) {
  for (const Family* family : {&k4870, &k4890}) {
    SCOPED_TRACE(family->code);
    AppHarness app;
    ASSERT_TRUE(app.Plug(family->code));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.PickComboItem("device_combo", family->combo_index));
    auto* page = static_cast<pages::CMouse48xxPage*>(
        app.Page(family->family)->GetInterface("Mouse48xxPage"));
    ASSERT_NE(page->FireEditor(), nullptr);
    ASSERT_TRUE(app.Click(std::string("fire_macro_Settings_") + family->code));
    EXPECT_EQ(page->CurrentSection(), static_cast<int>(pages::PageSection::kFire));
    EXPECT_TRUE(page->FireEditor()->IsVisible());
  }
}

}  // namespace
}  // namespace korvane::testing
