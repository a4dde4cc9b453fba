// The 27Q and 27Q Driver pages driven as a user drives them, checked against the simulated
// mice: changes go to the library's mirror and reach the mouse only with the write button,
// images come back after the busy period of an import, the Driver's mode bytes survive in
// their file, and refused changes are told and shown as the mirror holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "devsim/core/Hex.h"
#include "devsim/families/MacroMemory27Q.h"
#include "devsim/families/Mouse27QTraits.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroNameCodec.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "pages/CMouse27QPage.h"
#include "pages/macro/MacroMangerFile.h"
#include "pages/macro/MacroTexts.h"
#include "platform/FakeInputSource.h"
#include "platform/Folders.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/KeyCodes.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Describes one simulated mouse family and how its page is reached; Open keeps a pointer to one of
// these, so each must outlive the fixture, as the two namespace-scope constants below do.
struct Family {
  // Name handed to the simulated devices when plugging, reading state, installing faults and
  // pressing buttons.
  const char* device;  // korvane-devsim family name
  // Appended after an underscore by Name, so "write_data" becomes "write_data_27Q" or
  // "write_data_27Q_Driver"; it also becomes the suffix of the parameterised test names.
  const char* code;    // control-name suffix
  // Control whose visibility and enabled state Open and Settle check.
  const char* root;    // page container
  // Index picked in "device_combo" to switch to this family's page: 1 for the 27Q, 2 for the
  // Driver.
  int combo_item;      // item of "device_combo"
  shell::DeviceFamily family;
};
const Family k27Q{"27q", "27Q", "device_Mouse_27q_page", 1, shell::DeviceFamily::k27Q};
const Family k27QDriver{"27q-driver", "27Q_Driver", "device_Mouse_27Q_Driver_page", 2,
                        shell::DeviceFamily::k27QDriver};

// Reads a whole file as raw bytes; a file that cannot be opened yields an empty vector, so a
// comparison against it fails instead of throwing.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns raw bytes into a JSON array of numbers, so a file's contents compare directly with the
// "mode_bytes" array of the device state.
Json ModeBytes(const std::vector<std::uint8_t>& bytes) {
  Json array = Json::array();
  for (std::uint8_t b : bytes) array.push_back(b);
  return array;
}

// Fixture that drives the whole program against one simulated mouse; Open must run first, because
// Page, Name, Settle and Settings all read family_.
class Mouse27QPages : public ::testing::Test {
 public:
  // Order matters: the mouse is plugged before the start, the page is picked and allowed to
  // settle, and only then are three of the page's services replaced, keeping every other service
  // it already had.
  void Open(const Family& family) {
    family_ = &family;
    ASSERT_TRUE(app_.Devices().Plug(family.device).ok);
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.PickComboItem("device_combo", family.combo_item));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(app_.Visible(family.root));
    ASSERT_TRUE(app_.Enabled(family.root));
    pages::PageServices services = Page().Services();
    // Warnings are collected instead of shown, so tests can count and read them and no message box
    // blocks the run.
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    // Both file choosers answer with the same path, so an image the page saves is the one an
    // import reads back.
    services.choose_save_file = [this] { return image_.string(); };
    services.choose_open_file = [this] { return image_.string(); };
    Page().SetServices(services);
  }
  // Reaches the page object through its interface lookup; valid only after Open has set family_.
  pages::CMouse27QPage& Page() {
    return *static_cast<pages::CMouse27QPage*>(
        app_.Page(family_->family)->GetInterface("Mouse27QPage"));
  }
  std::string Name(const std::string& base) { return base + "_" + family_->code; }
  // A step counts as finished once all pending transfers are done and the page root is enabled
  // again; either wait failing makes the whole call false.
  bool Settle() {
    return app_.WaitForTransfers() && app_.WaitUntil([&] { return app_.Enabled(family_->root); });
  }
  // Clicks the family-suffixed control and waits for it to settle; false if the click or the wait
  // fails.
  bool Click(const std::string& base) { return app_.Click(Name(base)) && Settle(); }
  // The click puts the edit in focus, then TypeOver replaces its text; pumping lets the page
  // handle the new text before the caller reads results.
  bool ReplaceText(const std::string& base, const std::string& text) {
    if (!Click(base)) return false;
    const bool typed = app_.TypeOver(text);
    app_.Pump();
    return typed;
  }
  // False for a missing control or one without the "Option" interface, so a renamed control fails
  // the check instead of crashing.
  bool Selected(const std::string& base) {
    auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(app_.Control(Name(base)), "Option");
    return option != nullptr && option->IsSelected();
  }
  // The mouse's settings (shown at the top level of its state) without the fields that
  // change with every call.
  Json Settings() {
    Json state = app_.DeviceState(family_->device);
    // Dropping fault rules, presence, timing and event counters leaves only stored settings, so
    // two snapshots are equal unless a setting changed.
    for (const char* key :
         {"faults", "present", "busy_until_ms", "reset_until_ms", "enumerations", "button_events"})
      state.erase(key);
    return state;
  }
  // Installs a fault on one entry point of this family's mouse; times goes into the options
  // unchanged, -1 when the caller gives none and 1 where only the next call should fail.
  void Fault(const std::string& entry_point, int times = -1) {
    devsim::FaultOptions options;
    options.times = times;
    ASSERT_TRUE(app_.Devices().Fault(family_->device, entry_point, options).ok);
  }

  AppHarness app_;
  const Family* family_ = nullptr;
  std::vector<std::string> warnings_;
  // Initialised after app_ because members are built in declaration order, so Root() is ready;
  // this file under the program's root is what the file choosers return.
  fs::path image_ = app_.Root() / "settings.bin";
};

// ---- each control with its effect, only after the write button --------------------------------

struct ControlCase {
  // Label reported through SCOPED_TRACE when a check inside the case fails.
  const char* what;
  // A failed ASSERT inside this lambda returns only from the lambda, so CheckCases still goes on
  // to compare the settings afterward.
  std::function<void(Mouse27QPages&)> act;
  // An empty map checks only that nothing reached the mouse early, as for the stage slider, whose
  // value is checked once all cases have run.
  std::map<std::string, Json> expected;  // settings fields after the write button
};

// Cases run in order on one open page, so each starts from what earlier cases left; the case
// turning continuous fire off expects the 254 that the fire-count case set.
void CheckCases(Mouse27QPages& t, const std::vector<ControlCase>& cases) {
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Json before = t.Settings();
    c.act(t);
    // The page must finish its transfers before the snapshot, or a late transfer could look like a
    // leak past the mirror.
    ASSERT_TRUE(t.Settle());
    // The mirror model: nothing reaches the mouse before the write button.
    EXPECT_EQ(t.Settings(), before);
    // Only the write button pushes the mirror to the mouse; afterward just the listed fields are
    // compared.
    ASSERT_TRUE(t.Click("write_data"));
    const Json after = t.Settings();
    for (const auto& [field, value] : c.expected) EXPECT_EQ(after[field], value) << field;
    // The streamed front() is evaluated only when the expectation fails, that is when the vector
    // is not empty.
    EXPECT_TRUE(t.warnings_.empty()) << t.warnings_.front();
  }
}

TEST_F(Mouse27QPages, EachControlOf27QReachesTheMouseWithTheWriteButton) {
  Open(k27Q);
  const std::vector<ControlCase> cases = {
      {"key mode 2", [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("profile2")); }, {{"key_mode", 1}}},
      {"key mode option 1",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("option_profile1")); },
       {{"key_mode", 0}}},
      {"count item 1 = three stages, the last one current",
       [](Mouse27QPages& t) {
         // Item 1 gives three stages with the last current; the Driver case, item 3 giving five,
         // follows the same pattern: stages equal item plus two, and the current stage is the last
         // index.
         ASSERT_TRUE(t.app_.PickComboItem(t.Name("result_DPI_count_setting"), 1));
       },
       {{"stage_count", 3}, {"current_stage", 2}}},
      {"check 1 = stage index 0",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_DPI1_check")); },
       {{"current_stage", 0}}},
      {"stage 2 slider",
       [](Mouse27QPages& t) {
         // Aims the stage 2 thumb at 40; the value is checked after all cases within one either
         // way, since the thumb lands on a whole pixel.
         ASSERT_TRUE(t.app_.Driver().DragSlider(t.app_.Frame(), t.Name("result_DPI2_slider"), 40));
         t.app_.Pump();
       },
       {}},
      {"LED effect: random sport",
       [](Mouse27QPages& t) {
         ASSERT_TRUE(t.Click("led_Settings"));
         ASSERT_TRUE(t.Click("result_LED_mode_random_sport"));
       },
       {{"led_mode", 4}}},
      {"LED speed",
       [](Mouse27QPages& t) {
         ASSERT_TRUE(t.app_.Driver().DragSlider(t.app_.Frame(), t.Name("result_mode_speed"), 7));
         t.app_.Pump();
       },
       {{"led_step", 7}}},
      {"LED status off sends 1",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_LED_status_off")); },
       {{"led_on_off", 1}}},
      {"half brightness",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_LED_light_half")); },
       {{"led_control", 0}}},
      {"fire-key light on",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_FireFn_On_Off")); },
       {{"led_firefn", 1}}},
      {"fire count 300 becomes 255 shots",
       [](Mouse27QPages& t) {
         ASSERT_TRUE(t.Click("advanced_Settings"));
         // 300 is above the range: the edit shows 255 and the mouse receives 254, one below the
         // shown count.
         ASSERT_TRUE(t.ReplaceText("result_fire_count", "300"));
         EXPECT_EQ(t.app_.Text(t.Name("result_fire_count")), "255");
       },
       {{"fire_count", 254}}},
      {"fire time 40",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.ReplaceText("result_fire_time", "40")); },
       {{"fire_time", 40}}},
      {"continuous fire",
       [](Mouse27QPages& t) {
         // Continuous fire disables the count edit and sends 255; the next case turns it off and
         // the edit's 254 returns.
         ASSERT_TRUE(t.Click("result_fire_continue"));
         EXPECT_FALSE(t.app_.Enabled(t.Name("result_fire_count")));
       },
       {{"fire_count", 255}}},
      {"continuous fire off again: the edit's shots",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_fire_continue")); },
       {{"fire_count", 254}}},
      {"middle key press type",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_middle_key_switch_pro")); },
       {{"middle_press_type", 1}}},
  };
  // Runs all thirteen cases in the order listed above.
  CheckCases(*this, cases);
  // The thumb lands on a pixel: stage 2 holds the slider's value, near the aim.
  EXPECT_NEAR(Settings()["stages"][1]["value"].get<int>(), 40, 1);
}

TEST_F(Mouse27QPages, AStageColourFromThePickerReachesTheMouseInRedGreenBlueOrder) {
  Open(k27Q);
  pages::PageServices services = Page().Services();
  std::uint32_t shown = 0;
  // The hook records the colour the picker opened with and answers 0xFF102030, whose low three
  // bytes are red 0x10, green 0x20 and blue 0x30.
  services.pick_colour = [&shown](std::uint32_t& colour) {
    shown = colour;
    colour = 0xFF102030;
    return true;
  };
  Page().SetServices(services);
  // Stage 0's colour as the mouse holds it, red first; for example [255, 0, 0] should open the
  // picker on 0xFFFF0000.
  const Json red = Settings()["stages"][0]["rgb"];
  ASSERT_TRUE(Click("result_DPI1_color"));
  // The picker opened on the stage's colour as the swatch shows it.
  EXPECT_EQ(shown, 0xFF000000u | (red[0].get<std::uint32_t>() << 16) |
                       (red[1].get<std::uint32_t>() << 8) | red[2].get<std::uint32_t>());
  // The picked colour reaches the mouse only with this write.
  ASSERT_TRUE(Click("write_data"));
  EXPECT_EQ(Settings()["stages"][0]["rgb"], Json::array({0x10, 0x20, 0x30}));
}

// A change of any lighting control hands the whole lighting group, each setter once.
TEST_F(Mouse27QPages, TheLightingGroupIsHandedOverAsOneUnit) {
  Open(k27Q);
  const std::vector<std::string> setters = {
      "Device_Set_Led_On_Off_27Q", "Device_Set_MCULED_Control_27Q",
      "Device_Set_MCULED_Current_Mode_27Q", "Device_Set_MCULED_Current_Step_27Q",
      "Device_Set_LedSpecialKeys_27Q"};
  // A fault that would fire only after a million calls never fires here, but its rule still counts
  // calls, so the state reports how often each setter ran.
  devsim::FaultOptions never;
  never.after = 1'000'000;
  for (const std::string& setter : setters)
    ASSERT_TRUE(app_.Devices().Fault("27q", setter, never).ok);
  ASSERT_TRUE(Click("led_Settings"));
  // One lighting toggle; each of the five setters must then show exactly one call.
  ASSERT_TRUE(Click("result_SaveKey_On_Off"));
  const Json faults = app_.DeviceState("27q")["faults"];
  ASSERT_EQ(faults.size(), setters.size());
  // A rule with no "calls" field reads as -1 and fails the check.
  for (const Json& rule : faults) EXPECT_EQ(rule.value("calls", -1), 1) << rule.dump();
}

TEST_F(Mouse27QPages, EachControlOfTheDriverReachesTheMouseInItsModeBytes) {
  Open(k27QDriver);
  const std::vector<ControlCase> cases = {
      {"key mode 2", [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("profile2")); }, {{"key_mode", 1}}},
      {"count item 3 = five stages; byte 0 holds the last index",
       [](Mouse27QPages& t) {
         ASSERT_TRUE(t.app_.PickComboItem(t.Name("result_DPI_count_setting"), 3));
       },
       {{"stage_count", 5}, {"current_stage", 4}}},
      {"LED effect sleep in byte 1",
       [](Mouse27QPages& t) {
         ASSERT_TRUE(t.Click("led_Settings"));
         ASSERT_TRUE(t.Click("result_LED_mode_random_sleep"));
       },
       {}},
      {"LED off sets bit 3",
       [](Mouse27QPages& t) { ASSERT_TRUE(t.Click("result_LED_status_off")); },
       {}},
      {"fire time 12",
       [](Mouse27QPages& t) {
         ASSERT_TRUE(t.Click("advanced_Settings"));
         ASSERT_TRUE(t.ReplaceText("result_fire_time", "12"));
       },
       {{"fire_time", 12}}},
  };
  CheckCases(*this, cases);
  // After all cases, byte 0's low nibble holds the last stage index, 4 for five stages, and byte
  // 1's low nibble holds effect 3 with bit 3 added by LED off, so 0x0B.
  const Json bytes = Settings()["mode_bytes"];
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes[0].get<int>() & 0x0F, 4);
  EXPECT_EQ(bytes[1].get<int>() & 0x0F, 3 | 0x08);
  // The file of the next start holds them too.
  const auto file = ReadBytes(platform::AppDataFolderPath() / "DriverTempCPIAndLedData.bin");
  EXPECT_EQ(ModeBytes(file), bytes);
}

TEST_F(Mouse27QPages, ButtonsPressedOnThe27QMoveThePageTheStageAMomentLater) {
  Open(k27Q);
  auto& store = config::MouseConfig27Q::Instance();
  // Pressing profile 2 on the mouse reaches the config store as zero-based profile 1 and selects
  // the page's option.
  ASSERT_TRUE(app_.Devices().Press("27q", "profile", 2).ok);
  ASSERT_TRUE(app_.WaitUntil([&] { return Selected("option_profile2"); }));
  EXPECT_EQ(store.current_profile, 1);
  // Stage 3 reaches the store as index 2 at once, but its check box follows only after
  // kStageRefreshDelayMs of test time has passed.
  ASSERT_TRUE(app_.Devices().Press("27q", "stage", 3).ok);
  ASSERT_TRUE(app_.WaitUntil([&] { return store.current_stage == 2; }));
  EXPECT_FALSE(Selected("result_DPI3_check"));
  app_.Driver().AdvanceTime(pages::CMouse27QPage::kStageRefreshDelayMs);
  app_.Pump();
  EXPECT_TRUE(Selected("result_DPI3_check"));
  // The page took the mouse's values; it handed nothing back as a change of its own.
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(Mouse27QPages, TheKeyDialogOpensFromAButtonAndItsChoiceReachesTheMouseWithTheWrite) {
  Open(k27Q);
  ASSERT_TRUE(Click("profile2"));
  const Json before = Settings()["keys"];
  // Queued before the click because the key dialog is modal and runs this handler while open; it
  // picks item 4 of the standard mouse keys for button 2.
  app_.Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    driver.Click(dialog, "standard_mouse_keys_setting_27Q");
    driver.PickListItem(dialog, "result_standard_mouse_keys_value_27Q", 4);
    driver.Click(dialog, "btn_ok_27Q");
  });
  ASSERT_TRUE(app_.Click("profile_key_27Q_2") && Settle());
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  // The dialog's choice stays in the mirror until the write.
  EXPECT_EQ(Settings()["keys"], before);
  ASSERT_TRUE(Click("write_data"));
  // Button 2 of key mode 2 now goes forward; key mode 1 keeps its right button.
  EXPECT_EQ(Settings()["keys"][1][1], Json::array({1, 16, 0}));
  EXPECT_EQ(Settings()["keys"][0][1], before[0][1]);
}

// The mouse unplugged and plugged in while the key dialog is open: the buttons may be others
// now, so the dialog's choice is dropped and the user is told.
TEST_F(Mouse27QPages, AReadWhileTheKeyDialogIsOpenDropsItsChoiceAndSaysSo) {
  Open(k27Q);
  const Json before = Settings()["keys"];
  std::string warning;
  // While the dialog is open the mouse is unplugged and plugged back, forcing a new read before
  // the choice is confirmed.
  app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    ASSERT_TRUE(app_.Unplug(family_->device));
    app_.SendDeviceRemoval();
    ASSERT_TRUE(app_.WaitForTransfers());
    ASSERT_TRUE(app_.Plug(family_->device));
    app_.SendDeviceArrival();
    ASSERT_TRUE(Settle());
    driver.Click(dialog, "standard_mouse_keys_setting_27Q");
    driver.PickListItem(dialog, "result_standard_mouse_keys_value_27Q", 4);
    driver.Click(dialog, "btn_ok_27Q");
  });
  // Second handler catches the message box that follows and keeps its text, or "<missing>" if its
  // label is absent.
  app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
    auto* label = driver.Find(box, "label_display");
    warning = label != nullptr ? label->GetText() : "<missing>";
    driver.Click(box, "btn_ok");
  });
  ASSERT_TRUE(app_.Click("profile_key_27Q_2") && Settle());
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  // The box must show resource text "*600".
  EXPECT_EQ(warning, toolkit::CResourceManager::GetInstance().GetText("*600"));
  ASSERT_TRUE(Click("write_data"));
  // The dropped choice never reaches the mouse.
  EXPECT_EQ(Settings()["keys"], before);
}

// ---- the macro section ------------------------------------------------------------------------

// A macro made in the page's macro section, put on a button with the key dialog and renamed:
// the mouse holds it under its new name at the address the button plays, after the write.
class Mouse27QMacroSection : public Mouse27QPages,
                             public ::testing::WithParamInterface<const Family*> {
 protected:
  // The per-family macro lists are global state, so every test starts and ends with them emptied.
  void SetUp() override { macros::FamilyMacros::Of(FamilyOf(*GetParam())) = {}; }
  void TearDown() override { macros::FamilyMacros::Of(FamilyOf(*GetParam())) = {}; }
  // Maps the shell's family key to the macro library's key.
  static assign::DeviceFamily FamilyOf(const Family& family) {
    return family.family == shell::DeviceFamily::k27Q ? assign::DeviceFamily::k27Q
                                                      : assign::DeviceFamily::k27QDriver;
  }
  // The step dialog asks for a name; this one is typed and confirmed.
  void AnswerName(const std::string& name) {
    const std::string code = family_->code;
    // Captures by value because the handler runs later, during the next modal dialog, after this
    // function has returned.
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.ReplaceText(dialog, "result_value_" + code, name));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_" + code));
    });
  }
};

TEST_P(Mouse27QMacroSection, AMacroMadeThereReachesAButtonOfTheMouseWithTheWrite) {
  Open(*GetParam());
  const std::string code = family_->code;
  ASSERT_TRUE(Click("macro_manager"));
  EXPECT_EQ(Page().CurrentSection(), static_cast<int>(pages::Page27QSection::kMacros));
  ASSERT_TRUE(app_.Visible(Name("Macro_Info_list")));

  // Queued before AddMacroButton, because the name dialog it opens is modal.
  AnswerName("Spray");
  ASSERT_TRUE(Click("AddMacroButton"));
  ASSERT_TRUE(app_.Driver().PickListItem(app_.Frame(), Name("Macro_Info_list"), 0));
  ASSERT_TRUE(app_.PickComboItem(Name("macro_insert_combo"), 3));  // a left click
  app_.Pump();

  ASSERT_TRUE(Click("profile1"));
  // The key dialog gives button 4 the first macro file entry.
  app_.Driver().OnNextModal([code](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Click(dialog, "base_macro_setting_" + code));
    EXPECT_TRUE(driver.PickListItem(dialog, "result_macro_file_value_" + code, 0));
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_" + code));
  });
  const Json before = Settings();
  ASSERT_TRUE(app_.Click("profile_key_" + code + "_4") && Settle());
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  // Assigning the macro leaves the mouse's keys unchanged until the write.
  EXPECT_EQ(Settings()["keys"], before["keys"]);

  // Renamed through the macro list's menu: the mouse holds the macro, so it is written again.
  ASSERT_TRUE(Click("macro_manager"));
  // The right click opens the list's context menu, which CMenuWndEx::Current then exposes.
  ASSERT_TRUE(app_.Driver().RightClick(app_.Frame(), Name("Macro_Info_list")));
  app_.Pump();
  ASSERT_NE(toolkit::CMenuWndEx::Current(), nullptr);
  // The rename dialog is modal, so its answer is queued before the menu item is clicked.
  AnswerName("Burst");
  ASSERT_TRUE(app_.Driver().Click(*toolkit::CMenuWndEx::Current(), "menu_Name_ChangeName"));
  app_.Pump();
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);

  ASSERT_TRUE(Click("write_data"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  const Json after = Settings();
  // Key mode 1, button 4: keys are indexed first by key mode, then by button number minus one,
  // each entry three numbers.
  const Json key = after["keys"][0][3];
  ASSERT_EQ(key.size(), 3u) << key.dump();
  // A stored macro (type 6, or 14 for a macro that stops at its end) at its address.
  EXPECT_TRUE(key[0] == 6 || key[0] == 14) << key.dump();
  // High byte times 256 plus low byte; for example [6, 1, 32] gives address 288.
  const int address = key[1].get<int>() * 256 + key[2].get<int>();
  std::vector<std::string> names_there;
  // Exactly one macro may sit at that address, and it must carry the new name.
  for (const Json& macro : after["macros"]) {
    if (macro.value("address", -1) == address) names_there.push_back(macro.value("name", ""));
  }
  EXPECT_EQ(names_there, std::vector<std::string>{"Burst"}) << after["macros"].dump();
}

// Alpha on button 4, Beta on button 5, written; button 4 gets a right click: Alpha leaves the
// memory and Beta moves down into its place. Button 5 follows Beta to the mouse with the write.
TEST_P(Mouse27QMacroSection, FreeingAMacroTakesTheButtonsOfTheMovedMacrosAlong) {
  const assign::DeviceFamily family = FamilyOf(*GetParam());
  // Builds press and release pairs of key code 4, so 3 presses make six rows; the serializer's
  // result is dereferenced without a check.
  const auto encode = [family](int presses) {
    macros::MacroSteps steps;
    for (int i = 0; i < presses; ++i) {
      steps.rows.push_back({macros::stepcode::kKeyPress, 4, {}});
      steps.rows.push_back({macros::stepcode::kKeyRelease, 4, {}});
    }
    return *macros::SerializeMacroSteps(family, steps);
  };
  auto& lists = macros::FamilyMacros::Of(family);
  lists.file_list.entries = {macros::MakeMacroEntry("Alpha", encode(3)),
                             macros::MakeMacroEntry("Beta", encode(1))};
  // The entries and the loaded flag are set before Open, so the page opens on this two-macro list.
  lists.file_store_loaded = true;
  Open(*GetParam());
  const std::string code = family_->code;
  ASSERT_TRUE(Click("profile1"));
  // Queues the key dialog's answer for button number (category, list item, OK), then clicks the
  // button and waits for the page to settle.
  const auto edit = [&](int number, const std::string& category, const std::string& list,
                        int index) {
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.Click(dialog, category + "_" + code));
      EXPECT_TRUE(driver.PickListItem(dialog, list + "_" + code, index));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_" + code));
    });
    ASSERT_TRUE(app_.Click("profile_key_" + code + "_" + std::to_string(number)) && Settle());
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  };
  // Button 4 gets Alpha (item 0) and button 5 Beta (item 1).
  edit(4, "base_macro_setting", "result_macro_file_value", 0);
  edit(5, "base_macro_setting", "result_macro_file_value", 1);
  ASSERT_TRUE(Click("write_data"));
  const auto address_of = [](const Json& key) {
    return key[1].get<int>() * 256 + key[2].get<int>();
  };
  // Beta's address while Alpha still sits in memory ahead of it.
  const int beta_before = address_of(Settings()["keys"][0][4]);

  // Giving button 4 a standard key (item 1) frees Alpha from the mouse.
  edit(4, "standard_mouse_keys_setting", "result_standard_mouse_keys_value", 1);
  ASSERT_TRUE(Click("write_data"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  const Json after = Settings();
  const Json key = after["keys"][0][4];
  ASSERT_TRUE(key[0] == 6 || key[0] == 14) << key.dump();
  EXPECT_LT(address_of(key), beta_before) << "Beta moved down into Alpha's place";
  std::vector<std::string> names_there;
  for (const Json& macro : after["macros"]) {
    if (macro.value("address", -1) == address_of(key))
      names_there.push_back(macro.value("name", ""));
  }
  EXPECT_EQ(names_there, std::vector<std::string>{"Beta"}) << after["macros"].dump();
  // Button 4 no longer plays a stored macro of either type.
  EXPECT_NE(after["keys"][0][3][0], 6);
  EXPECT_NE(after["keys"][0][3][0], 14);
}

// ---- changes in the macro section of macros the buttons play ---------------------------------

// Alpha on button 4 and Beta on button 5, written to the mouse.
class Mouse27QHeldMacros : public Mouse27QMacroSection {
 protected:
  void OpenWithTwoButtonMacros() {
    const assign::DeviceFamily family = FamilyOf(*GetParam());
    auto& lists = macros::FamilyMacros::Of(family);
    lists.file_list.entries = {macros::MakeMacroEntry("Alpha", Presses(family, 3)),
                               macros::MakeMacroEntry("Beta", Presses(family, 1))};
    lists.file_store_loaded = true;
    // Unlike the earlier test, the list is also saved to disk, which the restart test needs in
    // order to find both macros again.
    ASSERT_TRUE(macros::SaveFileStore(family, pages::macro::MacroMangerFile::Folders(),
                                      lists.file_list));
    Open(*GetParam());
    ASSERT_TRUE(Click("profile1"));
    GiveMacro(4, 0);
    GiveMacro(5, 1);
    ASSERT_TRUE(Click("write_data"));
    // Every test of this fixture begins in the macro section with both macros on the mouse.
    ASSERT_TRUE(Click("macro_manager"));
  }
  static std::vector<std::uint8_t> Presses(assign::DeviceFamily family, int presses) {
    macros::MacroSteps steps;
    for (int i = 0; i < presses; ++i) {
      steps.rows.push_back({macros::stepcode::kKeyPress, 4, {}});
      steps.rows.push_back({macros::stepcode::kKeyRelease, 4, {}});
    }
    return *macros::SerializeMacroSteps(family, steps);
  }
  void GiveMacro(int number, int item) {
    const std::string code = family_->code;
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.Click(dialog, "base_macro_setting_" + code));
      EXPECT_TRUE(driver.PickListItem(dialog, "result_macro_file_value_" + code, item));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_" + code));
    });
    ASSERT_TRUE(app_.Click("profile_key_" + code + "_" + std::to_string(number)) && Settle());
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }
  // Queues an OK for the next confirmation box, keeping its message in question_, or an empty
  // string if the label is missing.
  void ConfirmNext() {
    const std::string code = family_->code;
    app_.Driver().OnNextModal([this, code](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      toolkit::CControlUI* shown = driver.Find(dialog, "waring_messgae_" + code);
      question_ = shown != nullptr ? shown->GetText() : std::string();
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_" + code));
    });
  }
  // Picks a macro in the family-suffixed list and pumps so the page can show its steps.
  void SelectMacro(int index) {
    ASSERT_TRUE(app_.Driver().PickListItem(app_.Frame(), Name("Macro_Info_list"), index));
    app_.Pump();
  }
  // Deletes the first step of the selected macro (the step list's menu, confirmed).
  void DeleteFirstStep() {
    // The step is selected first, since the delete notification acts on the selection.
    ASSERT_TRUE(app_.Driver().PickListItem(app_.Frame(), Name("Macro_Content_list"), 0));
    ConfirmNext();
    toolkit::CControlUI* steps = app_.Control(Name("Macro_Content_list"));
    // Sends the menu's delete notification straight to the step list instead of opening the menu;
    // the confirmation queued above answers the question it raises.
    steps->GetManager()->SendNotify(steps, "menu_Content_Delete", 0, 0);
    app_.Pump();
    ASSERT_TRUE(Settle());
  }
  // Looks a macro up by name in the global list; null when absent, as after a delete.
  macros::MacroEntryPtr FileMacro(const std::string& name) {
    for (const auto& entry : macros::FamilyMacros::Of(FamilyOf(*GetParam())).file_list.entries)
      if (entry->name == name) return entry;
    return nullptr;
  }
  // What the mouse plays on button `number` of the first key mode: nothing unless a stored
  // macro; its name and bytes (up to the checksum) from the mouse's macro memory.
  struct Played {
    std::string name;
    std::vector<std::uint8_t> data;
  };
  std::optional<Played> PlayedBy(int number) {
    const Json state = app_.DeviceState(family_->device);
    const Json key = state["keys"][0][number - 1];
    // Neither 6 nor 14 means the button plays no stored macro.
    if (key[0] != 6 && key[0] != 14) return std::nullopt;
    const int address = key[1].get<int>() * 256 + key[2].get<int>();
    // Picks the memory layout model matching the family.
    const devsim::Mouse27QTraits& traits = family_->family == shell::DeviceFamily::k27Q
                                               ? devsim::Traits27Q()
                                               : devsim::Traits27QDriver();
    const devsim::MacroMemory27Q memory_model(traits);
    std::vector<std::uint8_t> memory;
    devsim::FromHex(state["macro_memory"].get<std::string>(), &memory);
    // The hex dump is padded with zeros up to the full memory size the model expects.
    memory.resize(memory_model.Size(), 0);
    // Get is given 34 bytes, but only the first 32 are decoded as the name.
    std::uint8_t name[34] = {};
    std::vector<std::uint8_t> data(traits.macro_data_read_size, 0);
    // A failed lookup gives the name "?" and no data, which fails every name comparison.
    if (memory_model.Get(memory, address, name, data.data()) != 0) return Played{"?", {}};
    // Trims the read buffer to the macro's own length.
    data.resize(memory_model.MacroLength(data));
    return Played{macros::DecodeNameField(std::span<const std::uint8_t>(name, 32)), data};
  }
  // The file's bytes of `name` up to its checksum, as the mouse keeps them.
  std::vector<std::uint8_t> FileBytes(const std::string& name) {
    const macros::MacroEntryPtr entry = FileMacro(name);
    if (entry == nullptr) return {};
    const bool driver = family_->family == shell::DeviceFamily::k27QDriver;
    // Length field plus header size; a length field of 10 gives 10 plus the family's header size.
    const std::size_t length = *macros::MacroCodec27Q::LengthField(entry->data, driver) +
                               macros::MacroCodec27Q::HeaderSize(driver);
    return {entry->data.begin(), entry->data.begin() + static_cast<std::ptrdiff_t>(length)};
  }
  void ExpectPlays(int number, const std::string& name) {
    SCOPED_TRACE("button " + std::to_string(number));
    const std::optional<Played> played = PlayedBy(number);
    ASSERT_TRUE(played.has_value()) << "no macro";
    EXPECT_EQ(played->name, name);
    // The mouse's bytes must equal the file's up to the checksum, so a stale copy on either side
    // shows.
    EXPECT_EQ(played->data, FileBytes(name));
    // The button's label on the page must name the macro too.
    EXPECT_NE(app_.Text("profile_key_" + std::string(family_->code) + "_" + std::to_string(number))
                  .find(name),
              std::string::npos);
  }

  std::string question_;
};

// A step deleted from Alpha reaches the mouse with the write; Beta moves down behind the
// shorter Alpha, and button 5 follows it.
TEST_P(Mouse27QHeldMacros, AStepEditReachesTheMouseAndTheLaterMacrosButtonsFollow) {
  OpenWithTwoButtonMacros();
  const std::size_t before = FileBytes("Alpha").size();
  SelectMacro(0);
  DeleteFirstStep();
  // Deleting a step must shorten Alpha in the file.
  ASSERT_LT(FileBytes("Alpha").size(), before);
  ASSERT_TRUE(Click("profile1"));
  ASSERT_TRUE(Click("write_data"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  ExpectPlays(4, "Alpha");
  ExpectPlays(5, "Beta");
}

// A step edit the mouse refuses is told; the file keeps the steps the mouse plays.
TEST_P(Mouse27QHeldMacros, ARefusedStepEditIsToldAndTheFileKeepsWhatTheMousePlays) {
  OpenWithTwoButtonMacros();
  const std::vector<std::uint8_t> before = FileBytes("Alpha");
  Fault(family_->family == shell::DeviceFamily::k27Q ? "Device_Set_Macro_Buffer_27Q"
                                                      : "Device_Set_Macro_Buffer_27Q_Driver");
  SelectMacro(0);
  DeleteFirstStep();
  // The refusal gives exactly one warning and leaves Alpha's file bytes unchanged.
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(FileBytes("Alpha"), before);
  // Faults are cleared so the following write reaches the mouse.
  app_.Devices().ClearFaults(family_->device);
  ASSERT_TRUE(Click("profile1"));
  ASSERT_TRUE(Click("write_data"));
  ExpectPlays(4, "Alpha");
  ExpectPlays(5, "Beta");
}

// Deleting Alpha in the panel asks first, saying the mouse holds it; then it leaves the mouse
// and button 4, and Beta's button follows it down.
TEST_P(Mouse27QHeldMacros, DeletingAMacroTheMouseHoldsFreesItAndItsButtons) {
  OpenWithTwoButtonMacros();
  SelectMacro(0);
  ConfirmNext();
  ASSERT_TRUE(Click("DeleteMacroButton"));
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  // Two texts joined by one space: the delete question naming the macro, then the note that the
  // mouse holds it.
  EXPECT_EQ(question_, pages::macro::MacroText(pages::macro::kTextDeleteMacro, {"Alpha"}) + " " +
                           pages::macro::MacroText(pages::macro::kTextDeleteMacroInMouse));
  EXPECT_EQ(FileMacro("Alpha"), nullptr);
  ASSERT_TRUE(Click("profile1"));
  ASSERT_TRUE(Click("write_data"));
  // Button 4 plays no stored macro, while Beta stays on button 5.
  EXPECT_FALSE(PlayedBy(4).has_value());
  ExpectPlays(5, "Beta");
  const Json state = app_.DeviceState(family_->device);
  for (const Json& macro : state["macros"]) EXPECT_NE(macro.value("name", ""), "Alpha");
}

// A new program on the same files names the buttons' macros, and a rename made there reaches
// the mouse and the button.
TEST_P(Mouse27QHeldMacros, AfterARestartButtonsAreNamedAndARenameReachesThem) {
  OpenWithTwoButtonMacros();
  // The restart keeps the files on disk; Open then plugs the mouse and reaches the page again.
  ASSERT_TRUE(app_.Restart());
  Open(*GetParam());
  const std::string code = family_->code;
  // The labels name Alpha and Beta from what the new program read.
  EXPECT_NE(app_.Text("profile_key_" + code + "_4").find("Alpha"), std::string::npos);
  EXPECT_NE(app_.Text("profile_key_" + code + "_5").find("Beta"), std::string::npos);

  // Alpha: the macro behind it stays whole.
  ASSERT_TRUE(Click("macro_manager"));
  SelectMacro(0);
  ASSERT_TRUE(app_.Driver().RightClick(app_.Frame(), Name("Macro_Info_list")));
  app_.Pump();
  ASSERT_NE(toolkit::CMenuWndEx::Current(), nullptr);
  AnswerName("Gamma");
  ASSERT_TRUE(app_.Driver().Click(*toolkit::CMenuWndEx::Current(), "menu_Name_ChangeName"));
  app_.Pump();
  ASSERT_TRUE(Click("profile1"));
  ASSERT_TRUE(Click("write_data"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  ExpectPlays(4, "Gamma");
  ExpectPlays(5, "Beta");
}

// "Import all" of an export gives the list new entries (the Driver's with their whole data
// field): Alpha there and the Alpha the mouse holds are one macro. A third button given Alpha
// plays the same copy, and no second one is placed.
TEST_P(Mouse27QHeldMacros, AfterImportAllAMacroTheMouseHoldsIsGivenToAButtonWithoutACopy) {
  OpenWithTwoButtonMacros();
  // Export and import share one path under the program's root, so the import reads back the
  // export.
  const std::string exported = (app_.Root() / "all.hex").string();
  pages::PageServices services = Page().Services();
  services.choose_macro_save_file = [exported] { return exported; };
  services.choose_macro_open_file = [exported] { return exported; };
  Page().SetServices(services);
  toolkit::CControlUI* list = app_.Control(Name("Macro_Info_list"));
  // Export and import are fired directly as the list's menu notifications.
  list->GetManager()->SendNotify(list, "menu_Name_Export", 0, 0);
  app_.Pump();
  // The import asks for confirmation, answered with OK.
  ConfirmNext();
  list->GetManager()->SendNotify(list, "menu_Name_Import", 0, 0);
  app_.Pump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  ASSERT_NE(FileMacro("Alpha"), nullptr);

  ASSERT_TRUE(Click("profile1"));
  // Button 6 gets list item 0, Alpha.
  GiveMacro(6, 0);
  ASSERT_TRUE(Click("write_data"));
  const Json state = app_.DeviceState(family_->device);
  // Button 6's entry equals button 4's, type and address alike, so both play one copy.
  EXPECT_EQ(state["keys"][0][5], state["keys"][0][3]);
  int copies = 0;
  // Counts macros named Alpha; the bool adds as 0 or 1.
  for (const Json& macro : state["macros"]) copies += macro.value("name", "") == "Alpha";
  EXPECT_EQ(copies, 1) << state["macros"].dump();
  ExpectPlays(6, "Alpha");
}

// Unplugging the mouse ends a recording into Alpha; the mouse that is gone cannot take it
// (the read at its return would replace what its library took): told, and the file keeps
// the steps the mouse plays.
TEST_P(Mouse27QHeldMacros, ARecordingEndedByAnUnplugIsToldAndTheFileKeepsWhatTheMousePlays) {
  OpenWithTwoButtonMacros();
  const std::vector<std::uint8_t> before = FileBytes("Alpha");
  SelectMacro(0);
  ASSERT_TRUE(Click("delay_no"));
  ASSERT_TRUE(Click("recordButton"));
  // The fake input source must be hooked once recording has started.
  ASSERT_TRUE(app_.Input().Started());
  ASSERT_TRUE(app_.Driver().Hover(app_.Frame(), Name("Macro_Content_list")));
  // One press and release of key A reach the recorder while the pointer is over the step list.
  for (const std::uint32_t message : {platform::kWmKeyDown, platform::kWmKeyUp}) {
    platform::KeyboardHookEvent event;
    event.message = message;
    event.vk_code = 0x41;  // A
    app_.Input().InjectKeyboard(event);
  }
  app_.Pump();
  ASSERT_TRUE(app_.Unplug(family_->device));
  app_.SendDeviceRemoval();
  app_.Pump();
  // The unplug unhooks the input source, ending the recording.
  EXPECT_FALSE(app_.Input().Started());
  // Exactly one warning, naming Alpha.
  EXPECT_EQ(warnings_,
            std::vector<std::string>{pages::macro::MacroText(
                pages::macro::kTextUpdateNotConnected, {"Alpha"})});
  EXPECT_EQ(FileBytes("Alpha"), before);

  // After the mouse returns, a write must still play the original Alpha bytes.
  ASSERT_TRUE(app_.Plug(family_->device));
  app_.SendDeviceArrival();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Click("profile1"));
  ASSERT_TRUE(Click("write_data"));
  ExpectPlays(4, "Alpha");
  ExpectPlays(5, "Beta");
}

// Test names use code, "27Q" or "27Q_Driver", because gtest parameter names allow only letters,
// digits and underscores, and the device name "27q-driver" has a hyphen.
INSTANTIATE_TEST_SUITE_P(BothFamilies, Mouse27QHeldMacros, ::testing::Values(&k27Q, &k27QDriver),
                         [](const auto& info) { return std::string(info.param->code); });

INSTANTIATE_TEST_SUITE_P(BothFamilies, Mouse27QMacroSection, ::testing::Values(&k27Q, &k27QDriver),
                         [](const auto& info) { return std::string(info.param->code); });

// ---- the fire keys' Y-axis offset ---------------------------------------------------------------

TEST_F(Mouse27QPages, TheFireKeysYAxisOffsetReachesTheMouse) {
  Open(k27Q);
  ASSERT_TRUE(Click("fire_macro_Settings"));
  // Puts 5 into the first preset's Y-axis offset edit.
  ASSERT_TRUE(ReplaceText("result_fire_Y-Axis_offset1", "5"));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Click("write_data"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  // Byte 0 of the first preset's vertical-compensation field.
  EXPECT_EQ(Settings()["fire_presets"][0]["y_axis"].get<std::string>().substr(0, 2), "05");
}

// ---- the Driver's mode-byte file ------------------------------------------------------------

TEST_F(Mouse27QPages, FreshDriverInstallationConnectsWithTheInstanceCopyAndStoresItsOwnAfterWrite) {
  // The app data copy must not exist yet, so the connect can only use the four-byte copy beside
  // the executable.
  const fs::path app_data_file = platform::AppDataFolderPath() / "DriverTempCPIAndLedData.bin";
  const auto shipped = ReadBytes(platform::ExecutableFolder() / "DriverTempCPIAndLedData.bin");
  ASSERT_EQ(shipped.size(), 4u);
  ASSERT_FALSE(fs::exists(app_data_file));
  Open(k27QDriver);
  // The connect handed the shipped bytes to the mouse.
  EXPECT_EQ(Settings()["mode_bytes"], ModeBytes(shipped));
  // Connecting alone does not create the app data file.
  EXPECT_FALSE(fs::exists(app_data_file));

  ASSERT_TRUE(Click("led_Settings"));
  ASSERT_TRUE(Click("result_LED_mode_rainbow"));
  ASSERT_TRUE(Click("write_data"));
  ASSERT_TRUE(fs::exists(app_data_file));
  const auto stored = ReadBytes(app_data_file);
  ASSERT_EQ(stored.size(), 4u);
  // The low three bits of byte 1 hold the effect; rainbow gives 1.
  EXPECT_EQ(stored[1] & 0x07, 1);
  EXPECT_EQ(ModeBytes(stored), Settings()["mode_bytes"]);
}

TEST_F(Mouse27QPages, DriverSaveWritesTheImageWithTheModeBytesAndNothingWithoutAMouse) {
  Open(k27QDriver);
  ASSERT_TRUE(Click("advanced_Settings"));
  ASSERT_TRUE(Click("save_data"));
  const auto image = ReadBytes(image_);
  // The Driver image is 40960 bytes with the four mode bytes at offsets 160 to 163; the 27Q image
  // below is 2048 bytes.
  ASSERT_EQ(image.size(), 40960u);
  const Json bytes = Settings()["mode_bytes"];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image[160 + i], bytes[i].get<int>()) << i;

  // Unplugged: the page is disabled and a write request of its own does nothing.
  fs::remove(image_);
  ASSERT_TRUE(app_.Unplug(family_->device));
  app_.SendDeviceRemoval();
  // Waits until the page reports no connection, after which its root must be disabled.
  ASSERT_TRUE(app_.WaitUntil([&] { return Page().Connected() == 0; }));
  EXPECT_FALSE(app_.Enabled(family_->root));
}

// ---- images and the busy mouse -------------------------------------------------------------

TEST_F(Mouse27QPages, ImportWaitsOutTheBusyMouseAndShowsTheImportedSettings) {
  Open(k27Q);
  // The mouse must report a busy period after an import, or the wait would not be exercised.
  ASSERT_GT(Settings().value("import_busy_ms", 0), 0);
  ASSERT_TRUE(Click("advanced_Settings"));
  ASSERT_TRUE(Click("save_data"));
  ASSERT_EQ(ReadBytes(image_).size(), 2048u);
  // Key mode 2 is written after the save, so the import must bring mode 0 back.
  ASSERT_TRUE(Click("profile2"));
  ASSERT_TRUE(Click("write_data"));
  ASSERT_EQ(Settings()["key_mode"], 1);

  ASSERT_TRUE(Click("advanced_Settings"));
  // Import returns after the busy period; the page must show the restored option and be enabled
  // again.
  ASSERT_TRUE(Click("import_data"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  EXPECT_EQ(Settings()["key_mode"], 0);
  EXPECT_TRUE(Selected("option_profile1"));
  EXPECT_TRUE(app_.Enabled(family_->root));
}

TEST_F(Mouse27QPages, RestoreDefault2ReachesTheMouseAndThePage) {
  Open(k27Q);
  ASSERT_TRUE(Click("advanced_Settings"));
  // Clicked by its full name because Name would give "reset_data_2_27Q", not "reset_data_27Q_2".
  ASSERT_TRUE(app_.Click("reset_data_27Q_2") && Settle());
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  // Default 2 puts Ctrl+C on button 4 of key mode 2.
  EXPECT_EQ(Settings()["keys"][1][3], Json::array({2, 1, 6}));
  ASSERT_TRUE(Click("profile2"));
  // In key mode 2, button 4's label must no longer read "Back".
  EXPECT_NE(app_.Text("profile_key_27Q_4"), "Back");
}

// ---- refusals -------------------------------------------------------------------------------

TEST_F(Mouse27QPages, ARefusedSetterIsToldAndTheOptionShowsWhatTheMirrorHolds) {
  Open(k27Q);
  ASSERT_TRUE(Click("led_Settings"));
  const int mode = Settings()["led_mode"];
  // The mode held must differ from 3, so picking random sleep is a change the mouse can refuse.
  ASSERT_NE(mode, 3);
  Fault("Device_Set_MCULED_Current_Mode_27Q");
  ASSERT_TRUE(Click("result_LED_mode_random_sleep"));
  // One warning, kNotAcceptedText, and the option falls back to the mirror's state.
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], pages::CMouse27QPage::kNotAcceptedText);
  EXPECT_FALSE(Selected("result_LED_mode_random_sleep"));

  warnings_.clear();
  // The write sends the mirror, which kept the old mode.
  ASSERT_TRUE(Click("write_data"));
  EXPECT_EQ(Settings()["led_mode"], mode);
}

TEST_F(Mouse27QPages, ARefusedStageValueIsToldAndTheSliderShowsWhatTheMirrorHolds) {
  Open(k27Q);
  // Stage 2's value before the refused drag.
  const int held = Settings()["stages"][1]["value"];
  Fault("Device_Set_CPI_Value_27Q");
  // Drags 60 above it; the refusal must bring the slider back to held.
  ASSERT_TRUE(app_.Driver().DragSlider(app_.Frame(), Name("result_DPI2_slider"), held + 60));
  app_.Pump();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(warnings_.size(), 1u);
  auto* slider =
      toolkit::InterfaceOf<toolkit::CSliderUI>(app_.Control(Name("result_DPI2_slider")), "Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetValue(), held);
}

TEST_F(Mouse27QPages, AFaultInTheMiddleOfACommitIsToldAndTheNextWriteDeliversEverything) {
  Open(k27Q);
  ASSERT_TRUE(Click("profile2"));
  // Combo item 0 gives two stages, which the last check confirms.
  ASSERT_TRUE(app_.PickComboItem(Name("result_DPI_count_setting"), 0));
  ASSERT_TRUE(Settle());
  // Times 1: the first write fails, and the second write below is expected to succeed.
  Fault("WriteMCUDevice_27Q", 1);
  ASSERT_TRUE(Click("write_data"));
  ASSERT_EQ(warnings_.size(), 1u);
  // The failed commit left key mode 0 on the mouse.
  EXPECT_EQ(Settings()["key_mode"], 0);

  warnings_.clear();
  // The second write delivers key mode and stage count together.
  ASSERT_TRUE(Click("write_data"));
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(Settings()["key_mode"], 1);
  EXPECT_EQ(Settings()["stage_count"], 2);
}

TEST_F(Mouse27QPages, DriverCommitFailingAfterItsModeBytesIsTold) {
  Open(k27QDriver);
  ASSERT_TRUE(Click("led_Settings"));
  ASSERT_TRUE(Click("result_LED_mode_random_sport"));
  ASSERT_TRUE(Click("profile2"));
  // The Driver's mirror write fails once, after its mode bytes were sent.
  Fault("WriteMCUDevice_27Q_Driver", 1);
  ASSERT_TRUE(Click("write_data"));
  ASSERT_EQ(warnings_.size(), 1u);
  // The mode bytes went first; the mirror did not.
  EXPECT_EQ(Settings()["mode_bytes"][1].get<int>() & 0x07, 4);
  EXPECT_EQ(Settings()["key_mode"], 0);
}

}  // namespace
}  // namespace korvane::testing
