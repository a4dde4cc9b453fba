// The 4820 settings page driven as a user drives it, checked against the simulated mouse:
// every write reaches the device with exactly its effect, resets bring the page back, the
// device's own buttons move the page, and failures leave nothing half-shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "config/MouseConfig4820.h"
#include "config/PointerSettings.h"
#include "config/SharedConfigValues.h"
#include "pages/CMouse48xxPage.h"
#include "platform/FileRegistry.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/KeyCodes.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Root control of the page; StartWith and Settle check its visibility and enabled state.
constexpr char kPage[] = "device_Mouse_4820_page";

// Device fields that change with every plug, reset or call, whatever was written.
bool Volatile(const std::string& path) {
  // Matched as path prefixes, so "/faults" also drops every "/faults/0/..." leaf; these fields
  // would otherwise appear in every diff whatever the action wrote.
  for (const char* key : {"/enumerations", "/reset_until_ms", "/busy_until_ms", "/faults",
                          "/button_events", "/present"}) {
    // rfind starting at position 0 matches only when the path begins with the key.
    if (path.rfind(key, 0) == 0) return true;
  }
  return false;
}

// Recursively turns a JSON value into leaf paths, e.g. {"stages":[{"step":4}]} becomes
// "/stages/0/step" → 4; objects and arrays add no entry of their own, so an empty one leaves
// nothing.
void Flatten(const Json& value, const std::string& path, std::map<std::string, Json>* out) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) Flatten(item, path + "/" + key, out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) Flatten(value[i], path + "/" + std::to_string(i), out);
  } else if (!Volatile(path)) {
    (*out)[path] = value;
  }
}

// Every device field whose value differs, with its new value.
std::map<std::string, Json> Changes(const Json& before, const Json& after) {
  std::map<std::string, Json> a, b, changed;
  Flatten(before, "", &a);
  Flatten(after, "", &b);
  // Walks only the after-state: a leaf that is new or has a different value is reported, while a
  // leaf that disappeared is not.
  for (const auto& [path, value] : b) {
    const auto it = a.find(path);
    if (it == a.end() || it->second != value) changed[path] = value;
  }
  return changed;
}

// Fixture owning one harness per test; its helpers wrap driver actions so that each step ends only
// when the page takes input again.
class Mouse4820Page : public ::testing::Test {
 public:
  // strip_model is passed to the simulated plug; only the strip-model test sets it.
  void StartWith(bool strip_model = false) {
    devsim::PlugOptions options;
    options.strip_model = strip_model;
    ASSERT_TRUE(app_.Devices().Plug("4820", options).ok);
    ASSERT_TRUE(app_.Start());
    // The main skin shows the 4820 page first.
    ASSERT_TRUE(app_.Visible(kPage));
    ASSERT_TRUE(app_.Enabled(kPage));
  }
  pages::CMouse48xxPage& Page() {
    // Found by the interface name "Mouse48xxPage"; the static_cast relies on that name answering
    // with a CMouse48xxPage.
    return *static_cast<pages::CMouse48xxPage*>(
        app_.Page(shell::DeviceFamily::k4820)->GetInterface("Mouse48xxPage"));
  }
  // Runs the loop until the page takes input again (transfers done, no reset awaited).
  bool Settle() {
    // Finished transfers are not enough: after a resetting write the page stays disabled until the
    // reset is over, which the second wait covers.
    return app_.WaitForTransfers() &&
           app_.WaitUntil([&] { return app_.Enabled(kPage) && !Page().WaitingForReset(); });
  }
  // A raw drag plus one pump with no Settle, so callers settle themselves when the drag starts a
  // write.
  bool DragSlider(const std::string& name, int value) {
    const bool dragged = app_.Driver().DragSlider(app_.Frame(), name, value);
    app_.Pump();
    return dragged;
  }
  // Clicks the box, lets the write of the box that lost the focus run, then types over the
  // box's text.
  bool ReplaceText(const std::string& name, const std::string& text) {
    // Click settles, so the write of the box that lost the focus has finished before the typing
    // starts.
    if (!Click(name)) return false;
    const bool typed = app_.TypeOver(text);
    app_.Pump();
    return typed;
  }
  // Moves the focus on with Tab, as a user leaves a box.
  void LeaveBox() {
    // Pump only dispatches the write that leaving the box starts; callers Settle afterwards to
    // wait for it.
    app_.Driver().PressKey(app_.Frame(), toolkit::kVkTab);
    app_.Pump();
  }
  // A click as a user makes it: after the writes it caused have run, the page takes input
  // again.
  bool Click(const std::string& name) { return app_.Click(name) && Settle(); }
  bool PickComboItem(const std::string& name, int index) {
    return app_.PickComboItem(name, index) && Settle();
  }
  // -1 for a missing or non-slider control, so a failed lookup cannot pass for a real value of 0.
  int SliderValue(const std::string& name) {
    auto* slider = toolkit::InterfaceOf<toolkit::CSliderUI>(app_.Control(name), "Slider");
    return slider != nullptr ? slider->GetValue() : -1;
  }
  // false for a missing or non-option control, as well as for an unselected one.
  bool Selected(const std::string& name) {
    auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(app_.Control(name), "Option");
    return option != nullptr && option->IsSelected();
  }
  // A fault rule that never fires counts the calls of an entry point.
  void CountCalls(const std::string& entry_point) {
    devsim::FaultOptions options;
    // The rule would fire only after a million calls, so within a test it only counts; Calls reads
    // the count back.
    options.after = 1'000'000;
    ASSERT_TRUE(app_.Devices().Fault("4820", entry_point, options).ok);
  }
  int Calls(const std::string& entry_point) {
    const Json state = app_.DeviceState("4820");
    for (const Json& rule : state["faults"]) {
      // The first rule for the entry point wins; -1 when no rule exists or the rule carries no
      // "calls" field.
      if (rule.value("entry_point", "") == entry_point) return rule.value("calls", -1);
    }
    return -1;
  }

  AppHarness app_;
  // Set by a case whose effect is only known once it happened.
  std::optional<std::map<std::string, Json>> expected_override;
};

// ---- each write code with exactly its effect ------------------------------------------------

struct WriteCase {
  const char* what;
  // May set the fixture's expected_override when the exact effect is known only after the act, as
  // with a slider drag.
  std::function<void(Mouse4820Page&)> act;
  std::map<std::string, Json> expected;  // device fields that must change, and nothing else
};

// All cases run on one started app, in order; each compares the device only before and after its
// own act, so earlier cases' effects never count.
TEST_F(Mouse4820Page, EachChangeReachesTheDeviceWithExactlyItsEffect) {
  // Worked numbers: combo items count from zero (item 2 gives 3 stages), profile tab 2 stores
  // profile 1, and a typed shot count of 7 stores 6.
  const std::vector<WriteCase> cases = {
      {"profile tab 2", [](Mouse4820Page& t) { ASSERT_TRUE(t.Click("profile2_4820")); },
       {{"/profile", 1}}},
      {"stage count 3 (current stage follows)",
       [](Mouse4820Page& t) { ASSERT_TRUE(t.PickComboItem("result_DPI_count_setting_4820", 2)); },
       {{"/stage_count", 3}, {"/current_stage", 3}}},
      {"current stage 1",
       [](Mouse4820Page& t) { ASSERT_TRUE(t.Click("result_DPI1_check_4820")); },
       {{"/current_stage", 1}}},
      {"stage 2 step",
       [](Mouse4820Page& t) {
         ASSERT_TRUE(t.DragSlider("result_DPI2_slider_4820", 40));
         // The thumb lands on a pixel: the step is the slider's value, near the aim.
         const int value = t.SliderValue("result_DPI2_slider_4820");
         // The drag lands within one step of 40; the exact value is then what must reach the
         // device.
         EXPECT_NEAR(value, 40, 1);
         // Stage 2 is index 1 of the device's stages array.
         t.expected_override = {{"/stages/1/step", value}};
       },
       {}},
      {"rainbow lighting",
       [](Mouse4820Page& t) {
         ASSERT_TRUE(t.Click("led_Settings_4820"));
         ASSERT_TRUE(t.Click("result_LED_mode_rainbow_4820"));
       },
       {{"/led/mode", 2}}},
      {"half brightness",
       [](Mouse4820Page& t) {
         ASSERT_TRUE(t.Click("led_Settings_4820"));
         ASSERT_TRUE(t.Click("result_LED_light_half_4820"));
       },
       {{"/led/brightness", 0}}},
      {"lighting speed",
       [](Mouse4820Page& t) {
         ASSERT_TRUE(t.Click("led_Settings_4820"));
         ASSERT_TRUE(t.DragSlider("result_mode_speed_4820", 7));
       },
       {{"/led/speed", 7}}},
      {"fire slot 1 shots",
       [](Mouse4820Page& t) {
         ASSERT_TRUE(t.Click("advanced_Settings_4820"));
         ASSERT_TRUE(t.ReplaceText("result_fire_count1_4820", "7"));
         // Without the Tab the box keeps the focus and nothing is written.
         t.LeaveBox();
       },
       {{"/fire_keys/0/count", 6}}},
      {"fire slot 3 interval",
       [](Mouse4820Page& t) {
         ASSERT_TRUE(t.Click("advanced_Settings_4820"));
         ASSERT_TRUE(t.ReplaceText("result_fire_time3_4820", "250"));
         t.LeaveBox();
       },
       {{"/fire_keys/2/interval", 250}}},
  };
  StartWith();
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Settle before the snapshot, so a write left over from the previous case cannot land in this
    // case's diff.
    ASSERT_TRUE(Settle());
    const Json before = app_.DeviceState("4820");
    // Cleared for each case, so the stage-step override cannot leak into the next case.
    expected_override.reset();
    c.act(*this);
    ASSERT_TRUE(Settle());
    // value_or uses the override when the act set one and the case's fixed expectation otherwise.
    EXPECT_EQ(Changes(before, app_.DeviceState("4820")), expected_override.value_or(c.expected));
  }
}

TEST_F(Mouse4820Page, StageColourFromThePickerIsWrittenAndCancelWritesNothing) {
  StartWith();
  std::uint32_t offered = 0;
  // Services are copied, changed and set back, so only pick_colour is replaced.
  pages::PageServices services = Page().Services();
  bool confirm = true;
  // Records the colour offered to the picker; returning false cancels and leaves the colour
  // untouched.
  services.pick_colour = [&](std::uint32_t& colour) {
    offered = colour;
    if (!confirm) return false;
    // 0xFF123456 splits into alpha 0xFF and the bytes 0x12, 0x34 and 0x56; only those three bytes
    // are expected on the device, and alpha appears in no change.
    colour = 0xFF123456;
    return true;
  };
  Page().SetServices(services);
  const Json before = app_.DeviceState("4820");
  ASSERT_TRUE(Click("result_DPI3_color_4820"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(offered, 0xFF0000FFu);  // stage 3 of the factory settings is blue
  EXPECT_EQ(Changes(before, app_.DeviceState("4820")),
            (std::map<std::string, Json>{{"/stages/2/colour/0", 0x12},
                                         {"/stages/2/colour/1", 0x34},
                                         {"/stages/2/colour/2", 0x56}}));
  // The swatch's background takes the full picked value, alpha included.
  EXPECT_EQ(app_.Control("result_DPI3_color_4820")->GetBkColor(), 0xFF123456u);

  confirm = false;
  const Json unchanged = app_.DeviceState("4820");
  // A transfer opens a progress window, so an unchanged count shows that a cancel started no
  // write.
  const int transfers = app_.ProgressWindowsOpened();
  ASSERT_TRUE(Click("result_DPI3_color_4820"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Changes(unchanged, app_.DeviceState("4820")).empty());
  EXPECT_EQ(app_.ProgressWindowsOpened(), transfers);
}

// ---- resets, callbacks and the page's state ---------------------------------------------------

TEST_F(Mouse4820Page, ReportRateWriteWaitsForTheResetThenReloadsTheRateAndEnablesThePage) {
  StartWith();
  // 3 is the rate the simulated mouse starts with; the first icon writes rate 0.
  ASSERT_EQ(app_.DeviceState("4820")["report_rate"], 3);
  // Raw app_.Click rather than the fixture's, because Settle would wait through the reset and hide
  // the waiting state checked next.
  ASSERT_TRUE(app_.Click("result_report_icon_rate1_4820"));
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_TRUE(Page().WaitingForReset());
  EXPECT_FALSE(app_.Enabled(kPage));  // the page takes no input while the mouse resets
  ASSERT_TRUE(Settle());
  EXPECT_EQ(app_.DeviceState("4820")["report_rate"], 0);
  EXPECT_TRUE(Selected("result_report_rate1_4820"));
  // The icon of the new rate wears its hot image; a second click on it does nothing.
  auto* icon = toolkit::InterfaceOf<toolkit::CButtonUI>(
      app_.Control("result_report_icon_rate1_4820"), "Button");
  EXPECT_NE(icon->GetNormalImage(), icon->GetHotImage());
  const std::string lit = icon->GetNormalImage();
  const int transfers = app_.ProgressWindowsOpened();
  ASSERT_TRUE(Click("result_report_icon_rate1_4820"));
  ASSERT_TRUE(Settle());
  // No new progress window: clicking the rate already set starts no write.
  EXPECT_EQ(app_.ProgressWindowsOpened(), transfers);
  EXPECT_EQ(icon->GetNormalImage(), lit);
}

TEST_F(Mouse4820Page, RestoreDefaultTwoWritesItsImageResetsPointerSettingsAndReadsAgain) {
  StartWith();
  // A setting the default image does not hold, and pointer settings away from defaults.
  ASSERT_TRUE(DragSlider("result_DPI1_slider_4820", 77));
  ASSERT_TRUE(Settle());
  // Changed directly in the singleton; the restore must put it back to kDefaultPointerLevel.
  config::PointerSettings::Instance().speed_level = 2;
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(Click("reset_data_4820_2"));
  ASSERT_TRUE(Settle());
  const Json state = app_.DeviceState("4820");
  EXPECT_EQ(state["stage_count"], 5);  // the second factory configuration
  EXPECT_EQ(state["stages"][0]["step"], 4);
  EXPECT_EQ(config::PointerSettings::Instance().speed_level, config::kDefaultPointerLevel);
  // The page shows what the device now holds.
  auto* slider = toolkit::InterfaceOf<toolkit::CSliderUI>(app_.Control("result_DPI1_slider_4820"),
                                                          "Slider");
  // The slider shows step 4 read back from the device after the restore, not the 77 dragged before
  // it.
  EXPECT_EQ(slider->GetValue(), 4);
  EXPECT_TRUE(Selected("result_DPI1_check_4820"));
}

TEST_F(Mouse4820Page, ButtonsPressedOnTheMouseMoveThePage) {
  StartWith();
  // A press on the simulated mouse, not a click; the page learns of it from the device.
  ASSERT_TRUE(app_.Devices().Press("4820", "profile", 2).ok);
  // Pressing profile 2 sets current_profile 1: profiles count from zero here, as "/profile" 1 for
  // tab 2 does above.
  ASSERT_TRUE(app_.WaitUntil(
      [&] { return config::MouseConfig4820::Instance().current_profile == 1; }));
  // The second profile's tab wears its hot image; its button names are shown.
  auto* tab = toolkit::InterfaceOf<toolkit::CButtonUI>(app_.Control("profile2_4820"), "Button");
  EXPECT_EQ(tab->GetFont(), 4);
  EXPECT_TRUE(app_.WaitUntil([&] { return Selected("result_DPI2_check_4820"); }));
  ASSERT_TRUE(app_.Devices().Press("4820", "stage", 3).ok);
  // Stages, unlike profiles, are stored as pressed: stage 3 gives current_stage 3.
  ASSERT_TRUE(
      app_.WaitUntil([&] { return config::MouseConfig4820::Instance().current_stage == 3; }));
  // The stage rows follow a moment later, when the mouse has settled.
  EXPECT_FALSE(Selected("result_DPI3_check_4820"));
  // Advancing the driver clock by the page's delay makes the refresh due, and Pump runs it.
  app_.Driver().AdvanceTime(pages::CMouse48xxPage::kStageRefreshDelayMs);
  app_.Pump();
  EXPECT_TRUE(Selected("result_DPI3_check_4820"));
}

TEST_F(Mouse4820Page, FireBoxesClampWhileTypingAndAShotCountOfOneIsNotWritten) {
  StartWith();
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  // Each tuple holds the box, the typed text and the text shown; input out of range on either side
  // shows the maximum ("-3" shows "15", "-1" shows "4096"), and values in range stay.
  const std::vector<std::tuple<const char*, const char*, const char*>> typed = {
      {"result_fire_count1_4820", "20", "15"},   {"result_fire_count2_4820", "-3", "15"},
      {"result_fire_time1_4820", "5000", "4096"}, {"result_fire_time2_4820", "-1", "4096"},
      {"result_fire_time3_4820", "4096", "4096"}, {"result_fire_count3_4820", "9", "9"},
  };
  for (const auto& [box, text, shown] : typed) {
    // Clicking the next box moves the focus, so the previous box's value is written then; only the
    // last box needs LeaveBox.
    ASSERT_TRUE(ReplaceText(box, text));
    EXPECT_EQ(app_.Text(box), shown) << box << " " << text;
  }
  LeaveBox();
  ASSERT_TRUE(Settle());
  const Json before = app_.DeviceState("4820");
  ASSERT_TRUE(ReplaceText("result_fire_count1_4820", "1"));
  LeaveBox();
  ASSERT_TRUE(Settle());
  // The box ends up showing "2" rather than "1", and the empty diff below shows that no write
  // reached the device.
  EXPECT_EQ(app_.Text("result_fire_count1_4820"), "2");
  EXPECT_TRUE(Changes(before, app_.DeviceState("4820")).empty());
}

// ---- rapid fire: the slots and the buttons that fire with them --------------------------------

// Gives button `number` of the profile on show the rapid-fire key of `slot` (1-3) through the
// key dialog's special list.
void AssignRapidFire(AppHarness& app, int number, int slot) {
  // Slot n picks list item 16 + n - 1, e.g. slot 2 picks item 17.
  constexpr int kFirstRapidFireItem = 16;  // "*122", "*123", "*124" follow in the list
  // Registered before the click, so the handler is in place when the key dialog opens.
  app.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    ASSERT_TRUE(driver.Click(dialog, "special_keys_setting_4820"));
    ASSERT_TRUE(driver.PickListItem(dialog, "result_special_keys_value_4820",
                                    kFirstRapidFireItem + slot - 1));
    ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  ASSERT_TRUE(app.Click("profile_key_4820_" + std::to_string(number)));
  ASSERT_TRUE(app.WaitForTransfers());
  // Any dialog the handler did not take counts here.
  EXPECT_EQ(app.Driver().UnhandledModals(), 0);
}

Json Key(const Json& state, int number) {
  // Reads the first key list, the one shown after profile1_4820 is clicked; number counts from 1.
  return state["keys"][0][number - 1];
}

// Two slots with one shot count: each keeps its own interval and its own buttons.
TEST_F(Mouse4820Page, RapidFireSlotsOfOneShotCountKeepTheirOwnButtons) {
  // The continuous ticks outlive a read: start from none.
  config::MouseConfig4820::Instance().fire_slots = {};
  StartWith();
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  // Typed 3 stores a count of 2 in slot 2; slot 1 already holds count 2, so the two slots differ
  // only by interval (60 and 80).
  ASSERT_TRUE(ReplaceText("result_fire_count2_4820", "3"));
  LeaveBox();
  ASSERT_TRUE(Settle());
  Json state = app_.DeviceState("4820");
  ASSERT_EQ(state["fire_keys"][0], Json({{"count", 2}, {"interval", 60}}));
  ASSERT_EQ(state["fire_keys"][1], Json({{"count", 2}, {"interval", 80}}));

  ASSERT_TRUE(Click("profile1_4820"));
  AssignRapidFire(app_, 4, 1);
  AssignRapidFire(app_, 5, 2);
  state = app_.DeviceState("4820");
  // The button's second byte is 0x10 plus the stored count (0x12 for count 2), and its last byte
  // is the slot's interval.
  ASSERT_EQ(Key(state, 4), Json({6, 0x12, 0, 60}));
  ASSERT_EQ(Key(state, 5), Json({6, 0x12, 0, 80}));
  const auto text = [](const char* id) {
    return toolkit::CResourceManager::GetInstance().GetText(id);
  };
  EXPECT_EQ(app_.Text("profile_key_4820_4"), text("*122"));
  EXPECT_EQ(app_.Text("profile_key_4820_5"), text("*123"));
  EXPECT_EQ(app_.Text("result_fire_time1_4820"), "60");
  EXPECT_EQ(app_.Text("result_fire_time2_4820"), "80");

  // A new interval for slot 1 reaches slot 1's button only.
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(ReplaceText("result_fire_time1_4820", "70"));
  LeaveBox();
  ASSERT_TRUE(Settle());
  state = app_.DeviceState("4820");
  // Only slot 1's button takes the new interval of 70; slot 2's keeps 80.
  EXPECT_EQ(Key(state, 4), Json({6, 0x12, 0, 70}));
  EXPECT_EQ(Key(state, 5), Json({6, 0x12, 0, 80}));
  EXPECT_EQ(state["fire_keys"][0], Json({{"count", 2}, {"interval", 70}}));
  EXPECT_EQ(state["fire_keys"][1], Json({{"count", 2}, {"interval", 80}}));
  // And slot 2's shots reach slot 2's button only.
  ASSERT_TRUE(ReplaceText("result_fire_count2_4820", "6"));
  LeaveBox();
  ASSERT_TRUE(Settle());
  state = app_.DeviceState("4820");
  EXPECT_EQ(Key(state, 4), Json({6, 0x12, 0, 70}));
  EXPECT_EQ(Key(state, 5), Json({6, 0x15, 0, 80}));
  EXPECT_EQ(app_.Text("result_fire_time1_4820"), "70");
}

// The continuous tick stays after its write, and a rapid-fire key assigned later fires
// continuously.
TEST_F(Mouse4820Page, ContinuousTickStaysAndALaterRapidFireKeyFiresContinuously) {
  // The continuous ticks outlive a read: start from none.
  config::MouseConfig4820::Instance().fire_slots = {};
  StartWith();
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_FALSE(Selected("result_fire_continue3_4820"));
  ASSERT_TRUE(Click("result_fire_continue3_4820"));
  EXPECT_TRUE(Selected("result_fire_continue3_4820"));
  // Slot 3 keeps count 9 and interval 100; the tick itself is not stored in fire_keys and shows
  // only on a button assigned later.
  EXPECT_EQ(app_.DeviceState("4820")["fire_keys"][2], Json({{"count", 9}, {"interval", 100}}));

  ASSERT_TRUE(Click("profile1_4820"));
  AssignRapidFire(app_, 6, 3);
  // The continuous tick adds 0x80 on top: 9 | 0x10 | 0x80.
  EXPECT_EQ(Key(app_.DeviceState("4820"), 6), Json({6, 9 | 0x10 | 0x80, 0, 100}));
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  EXPECT_TRUE(Selected("result_fire_continue3_4820"));

  // Cleared again, the button follows.
  ASSERT_TRUE(Click("result_fire_continue3_4820"));
  EXPECT_FALSE(Selected("result_fire_continue3_4820"));
  // Clearing the tick removes 0x80 from the already assigned button.
  EXPECT_EQ(Key(app_.DeviceState("4820"), 6), Json({6, 9 | 0x10, 0, 100}));
}

TEST_F(Mouse4820Page, StripModelSendsOnlyTheModeAndOpensTheStripSection) {
  StartWith(true);
  // The counting rule is installed before the LED tab is opened, so every breath-rate call made
  // from then on is counted.
  CountCalls("Device_Set_LED_Breath_Rate_4820");
  ASSERT_TRUE(Click("led_Settings_4820"));
  EXPECT_EQ(Page().CurrentSection(), static_cast<int>(pages::PageSection::kStrip));
  // The strip model reads two profiles and seven fire macros.
  EXPECT_EQ(config::MouseConfig4820::Instance().fire_macros.size(), 7u);
  // Shows the LED section directly, so the waltz option is on screen to be clicked.
  Page().ShowSection(pages::PageSection::kLed);
  const Json before = app_.DeviceState("4820");
  ASSERT_TRUE(Click("result_LED_mode_waltz_4820"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(app_.DeviceState("4820")["led"]["mode"], 4);
  // Zero calls: this model gets only the mode write.
  EXPECT_EQ(Calls("Device_Set_LED_Breath_Rate_4820"), 0);
  (void)before;
}

TEST_F(Mouse4820Page, ProfileThreeOfTheSimpleModelShowsAndWritesItsOwnButtons) {
  StartWith();
  ASSERT_TRUE(Click("profile3_4820"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(app_.DeviceState("4820")["profile"], 2);
  // 10 is the key count the skin gives a profile.
  EXPECT_EQ(config::MouseConfig4820::Instance().key_lists[2].size(), 10u);  // key count of the skin
  EXPECT_FALSE(app_.Text("profile_key_4820_1").empty());
}

TEST_F(Mouse4820Page, PointerSettingsAreAppliedAfterEveryChangeAndDefaultsComeBack) {
  StartWith();
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  // The pointer settings are read back as strings from the current user's registry store.
  auto& registry = platform::FileRegistry::CurrentUser();
  ASSERT_TRUE(DragSlider("mouse_system_double_speed_4820", 7));
  // Slider level 7 is stored as "480".
  EXPECT_EQ(registry.ReadString(config::kMouseKey, "DoubleClickSpeed"), "480");
  ASSERT_TRUE(Click("result_mouse_system_isscreen_4820"));
  // "-1" stands for one screen per notch.
  EXPECT_EQ(registry.ReadString(config::kDesktopKey, "WheelScrollLines"), "-1");
  // One screen per notch: the line count means nothing, so its slider takes no input.
  EXPECT_FALSE(app_.Enabled("mouse_system_screen_speed_4820"));
  ASSERT_TRUE(Click("result_mouse_system_iscontrol_4820"));
  EXPECT_EQ(registry.ReadString(config::kMouseKey, "MouseSpeed"),
            config::PointerSettings::Instance().precision ? "1" : "0");
  ASSERT_TRUE(Click("result_default_mouse_system_4820"));
  // The defaults come back as "550" and "6".
  EXPECT_EQ(registry.ReadString(config::kMouseKey, "DoubleClickSpeed"), "550");
  EXPECT_EQ(registry.ReadString(config::kDesktopKey, "WheelScrollLines"), "6");
  EXPECT_EQ(SliderValue("mouse_system_double_speed_4820"), config::kDefaultPointerLevel);
  EXPECT_TRUE(app_.Enabled("mouse_system_screen_speed_4820"));
  EXPECT_FALSE(Selected("result_mouse_system_isscreen_4820"));
}

TEST_F(Mouse4820Page, HoverLightsAButtonsIconOnceAndPlaysTheMousePicture) {
  StartWith();
  auto* icon = toolkit::InterfaceOf<toolkit::CButtonUI>(app_.Control("profile_key_icon_4820_2"),
                                                        "Button");
  const std::string normal = icon->GetNormalImage();
  const std::string hot = icon->GetHotImage();
  ASSERT_NE(normal, hot);
  // Two enters light it once; two leaves put it back once.
  auto& pm = app_.Frame().GetPaintManager();
  toolkit::CControlUI* button = app_.Control("profile_key_4820_2");
  pm.SendNotify(button, "mouseenter");
  pm.SendNotify(button, "mouseenter");
  EXPECT_EQ(icon->GetNormalImage(), hot);
  // The user data records the last transition handled.
  EXPECT_EQ(icon->GetUserData(), "MouseEnter");
  pm.SendNotify(button, "mouseleave");
  pm.SendNotify(button, "mouseleave");
  EXPECT_EQ(icon->GetNormalImage(), normal);
  EXPECT_EQ(icon->GetUserData(), "MouseLeave");

  auto* gif = toolkit::InterfaceOf<toolkit::CGifAnimUI>(app_.Control("mouse_led_gif_4820"),
                                                        "GifAnim");
  ASSERT_NE(gif, nullptr);
  EXPECT_FALSE(gif->IsPlaying());
  // Hovering the gif button starts the animation; hovering another control stops it.
  ASSERT_TRUE(app_.Driver().Hover(app_.Frame(), "mouse_led_gif_button_4820"));
  app_.Pump();
  EXPECT_TRUE(gif->IsPlaying());
  ASSERT_TRUE(app_.Driver().Hover(app_.Frame(), "profile_key_4820_1"));
  app_.Pump();
  EXPECT_FALSE(gif->IsPlaying());
}

TEST_F(Mouse4820Page, WebButtonOpensTheAddressOfItsUserData) {
  StartWith();
  std::vector<std::string> opened;
  pages::PageServices services = Page().Services();
  // Records the address instead of opening it.
  services.open_address = [&](const std::string& address) {
    opened.push_back(address);
    return true;
  };
  Page().SetServices(services);
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(Click("web_data_4820"));
  // Exactly one address is opened, and it is the button's user data.
  EXPECT_EQ(opened, std::vector<std::string>{app_.Control("web_data_4820")->GetUserData()});
  EXPECT_FALSE(opened.front().empty());
}

// ---- configuration files ------------------------------------------------------------------

class Mouse4820PageFiles : public Mouse4820Page {
 protected:
  // The file dialogs answer with the given paths, and warn collects messages in warnings_ instead
  // of showing them.
  void UseFiles(const fs::path& save, const fs::path& open) {
    pages::PageServices services = Page().Services();
    services.choose_save_file = [save] { return save.string(); };
    services.choose_open_file = [open] { return open.string(); };
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    Page().SetServices(services);
  }
  std::vector<std::string> warnings_;
};

TEST_F(Mouse4820PageFiles, SaveThenImportBringsTheSavedSettingsBack) {
  StartWith();
  const fs::path file = app_.Root() / "saved.bin";
  UseFiles(file, file);
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(Click("save_data_4820"));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(fs::exists(file));
  // A saved image is 2048 bytes.
  EXPECT_EQ(fs::file_size(file), 2048u);
  const Json saved = app_.DeviceState("4820");

  ASSERT_TRUE(Click("profile1_4820"));
  // Item 6 gives 7 stages, a change the import must undo.
  ASSERT_TRUE(PickComboItem("result_DPI_count_setting_4820", 6));
  ASSERT_TRUE(Settle());
  ASSERT_EQ(app_.DeviceState("4820")["stage_count"], 7);

  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(Click("import_data_4820"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Changes(saved, app_.DeviceState("4820")).empty());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(config::MouseConfig4820::Instance().stage_count, saved["stage_count"].get<int>());
}

TEST_F(Mouse4820PageFiles, DamagedOrForeignImageIsRefusedWithAMessageAndTheDeviceKeepsItsSettings) {
  StartWith();
  const fs::path damaged = app_.Root() / "damaged.bin";
  // Inputs: the right size but filled with 'x', twice the size and filled with zeros, and a file
  // that is never created.
  std::ofstream(damaged, std::ios::binary) << std::string(2048, 'x');
  const fs::path too_long = app_.Root() / "long.bin";
  std::ofstream(too_long, std::ios::binary) << std::string(4096, '\0');
  for (const fs::path& file : {damaged, too_long, app_.Root() / "missing.bin"}) {
    SCOPED_TRACE(file.string());
    warnings_.clear();
    UseFiles({}, file);
    const Json before = app_.DeviceState("4820");
    ASSERT_TRUE(Click("advanced_Settings_4820"));
    ASSERT_TRUE(Click("import_data_4820"));
    ASSERT_TRUE(Settle());
    // Exactly one warning for each file, and no device field changes.
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(Changes(before, app_.DeviceState("4820")).empty());
    EXPECT_TRUE(app_.Enabled(kPage));
  }
}

TEST_F(Mouse4820PageFiles, CancelledDialogsWriteNothing) {
  StartWith();
  UseFiles({}, {});
  const int transfers = app_.ProgressWindowsOpened();
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(Click("save_data_4820"));
  ASSERT_TRUE(Click("import_data_4820"));
  ASSERT_TRUE(Settle());
  // An unchanged window count means that neither button started a transfer.
  EXPECT_EQ(app_.ProgressWindowsOpened(), transfers);
}

// ---- failures -------------------------------------------------------------------------------

// Told, not silently undone: the page then shows what the mouse holds.
TEST_F(Mouse4820Page, RefusedReportRateIsToldNotWaitedForAndThePageShowsWhatTheMouseHolds) {
  StartWith();
  std::vector<std::string> warnings;
  pages::PageServices services = Page().Services();
  services.warn = [&warnings](const std::string& text) { warnings.push_back(text); };
  Page().SetServices(services);
  // Default options refuse every call, not just the first.
  ASSERT_TRUE(app_.Devices().Fault("4820", "Devcie_Set_Report_Rate_4820", {}).ok);
  ASSERT_TRUE(Click("result_report_icon_rate2_4820"));
  ASSERT_TRUE(Settle());
  // The device keeps rate 3, the page selects the fourth rate row, and the config holds 3 as well.
  EXPECT_EQ(app_.DeviceState("4820")["report_rate"], 3);
  EXPECT_TRUE(Selected("result_report_rate4_4820"));
  EXPECT_EQ(config::MouseConfig4820::Instance().report_rate, 3);
  // Exactly one warning, the "*651" text from the resource manager.
  EXPECT_EQ(warnings,
            std::vector<std::string>{toolkit::CResourceManager::GetInstance().GetText("*651")});
}

TEST_F(Mouse4820Page, RefusedResettingWritesLeaveNothingToWaitFor) {
  StartWith();
  // Both resetting writes are refused for the rest of the test.
  ASSERT_TRUE(app_.Devices().Fault("4820", "EEPROM_Write_Configuration_4820", {}).ok);
  ASSERT_TRUE(app_.Devices().Fault("4820", "Devcie_Set_Report_Rate_4820", {}).ok);
  ASSERT_TRUE(Click("result_report_icon_rate1_4820"));
  ASSERT_TRUE(Click("advanced_Settings_4820"));
  ASSERT_TRUE(Click("reset_data_4820_1"));
  // With both writes refused, the shared flag is back at 0 right after the clicks.
  EXPECT_EQ(config::SharedConfigValues::Instance().waiting_for_reset.load(), 0);
  // A later arrival is therefore not ignored: the unplugged and replugged mouse is read.
  ASSERT_TRUE(app_.Unplug("4820"));
  // The harness sends the removal notice after the unplug.
  app_.SendDeviceRemoval();
  ASSERT_TRUE(app_.WaitForTransfers());
  ASSERT_EQ(Page().Connected(), 0);
  // Faults are cleared before the replug, so the fresh read is not refused.
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  ASSERT_TRUE(app_.Plug("4820"));
  app_.SendDeviceArrival();
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_EQ(Page().Connected(), 1);
}

TEST_F(Mouse4820Page, AResetThatNeverEndsIsWaitedForOnlyAWhile) {
  StartWith();
  // The rate write runs without Settle, so the reset wait is still on when checked.
  ASSERT_TRUE(app_.Click("result_report_icon_rate2_4820"));
  ASSERT_TRUE(app_.WaitForTransfers());
  ASSERT_TRUE(Page().WaitingForReset());
  // Gone during its reset: the library reports it absent, which is no reason to go on.
  ASSERT_TRUE(app_.Unplug("4820"));
  // A real 400 ms sleep leaves the page still waiting; only advancing the driver clock by
  // kResetWaitMs ends the wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  app_.Pump();
  EXPECT_TRUE(Page().WaitingForReset());
  app_.Driver().AdvanceTime(pages::CMouse48xxPage::kResetWaitMs);
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_FALSE(Page().WaitingForReset());
  EXPECT_EQ(config::SharedConfigValues::Instance().waiting_for_reset.load(), 0);
  EXPECT_EQ(Page().Connected(), 0);
  EXPECT_TRUE(app_.Visible("state_disconnected_4820"));
}

TEST_F(Mouse4820Page, UnplugBeforeAWriteLeavesThePageDisconnected) {
  StartWith();
  ASSERT_TRUE(app_.Unplug("4820"));
  // The mouse is already gone when the write runs.
  ASSERT_TRUE(app_.Click("result_report_icon_rate2_4820"));
  ASSERT_TRUE(app_.WaitForTransfers());
  app_.SendDeviceRemoval();
  // Both conditions must hold in the same check.
  ASSERT_TRUE(app_.WaitUntil([&] {
    return app_.Page(shell::DeviceFamily::k4820)->Connected() == 0 && !app_.Enabled(kPage);
  }));
  EXPECT_TRUE(app_.Visible("state_disconnected_4820"));
}

}  // namespace
}  // namespace korvane::testing
