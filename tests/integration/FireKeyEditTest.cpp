// The fire key editor driven as a user drives it, checked against the simulated mice: the
// presets show one segment per record they play, every accepted edit reaches exactly its
// bytes of exactly its records, the limits hold, and a refused write leaves nothing
// half-shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "devicelib/DLLFunctionManager.h"
#include "devsim/core/Hex.h"
#include "pages/CMouse48xxPage.h"
#include "pages/fire/FireKeyEdit.h"
#include "pages/fire/FireRecordPorts.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/KeyCodes.h"

namespace korvane::testing {
namespace {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// Entry-point names of the simulated 4820 library, used for fault rules and call counts.
constexpr char kSetRecord4820[] = "Device_Set_Fire_Macro_Data_4820";
constexpr char kGetRecord4820[] = "Device_Get_Fire_Macro_Data_4820";

// Control names of the 4820 editor only; `segment` fills the %d of the format.
std::string Name(const char* format, int segment) {
  return pages::ControlName(format, "4820", segment);
}

// The factory AKM record of the 48xx mice: a 40 ms wait before the first move, then
// 30 shots of (0, 6) every 100 ms.
//   FE 00 28 | FD 1E | 04 00 06 | FE 00 64 | 00 ...
constexpr int kAkmCount = 4;
// Byte positions in the AKM record above: the count 1E (30) sits at 4, X 00 at 6, Y 06 at 7. The
// shot interval 00 64 is big-endian at 9 and 10, which gives 100.
constexpr int kAkmX = 6;
constexpr int kAkmY = 7;
constexpr int kAkmTime = 9;

class FireKeyEditTest : public ::testing::Test {
 public:
  // The family is remembered for Records, Calls and DeviceState. strip_model plugs the strip
  // variant, whose presets map onto records differently (see kPresetCases).
  void StartWith(bool strip_model, const std::string& family = "4820") {
    devsim::PlugOptions options;
    options.strip_model = strip_model;
    ASSERT_TRUE(app_.Devices().Plug(family, options).ok);
    ASSERT_TRUE(app_.Start());
    family_ = family;
  }
  void OpenFireSection() {
    // Always opens the 4820 section; the other families attach their editor by hand.
    ASSERT_TRUE(app_.Click("fire_macro_Settings_4820"));
    app_.Pump();
  }
  pages::fire::FireKeyEdit& Editor() {
    // The cast relies on the 4820 page answering to "Mouse48xxPage".
    auto* page = static_cast<pages::CMouse48xxPage*>(
        app_.Page(shell::DeviceFamily::k4820)->GetInterface("Mouse48xxPage"));
    return *page->FireEditor();
  }
  // Read from the simulator's state, not through the library, so fault rules on the library do not
  // affect what the test sees.
  Json Records() { return app_.DeviceState(family_)["fire_macros"]; }
  static Bytes Data(const Json& record) {
    Bytes bytes;
    // A record whose hex fails to decode is reported as a test failure, and the bytes decoded so
    // far are returned.
    EXPECT_TRUE(devsim::FromHex(record["data"].get<std::string>(), &bytes));
    return bytes;
  }
  bool Type(const std::string& name, const std::string& text) {
    const bool typed = app_.Driver().ReplaceText(app_.Frame(), name, text);
    app_.Pump();
    return typed;
  }
  // A fault rule that never fires counts the calls of an entry point.
  void CountCalls(const std::string& entry_point) {
    devsim::FaultOptions options;
    // After a million calls, the rule never fires within a test but still counts every call to the
    // entry point. The counting starts here, so calls made during Start are left out.
    options.after = 1'000'000;
    ASSERT_TRUE(app_.Devices().Fault(family_, entry_point, options).ok);
  }
  // Returns -1 when no rule for the entry point exists or it has no "calls" field.
  int Calls(const std::string& entry_point) {
    const Json state = app_.DeviceState(family_);
    for (const Json& rule : state["faults"]) {
      if (rule.value("entry_point", "") == entry_point) return rule.value("calls", -1);
    }
    return -1;
  }
  bool Selected(const std::string& name) {
    // A control that is missing or not an option counts as not selected.
    auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(app_.Control(name), "Option");
    return option != nullptr && option->IsSelected();
  }
  // The gun options of the 4820 editor that are selected.
  std::vector<int> SelectedGuns() {
    std::vector<int> guns;
    for (int preset = 0; preset < pages::fire::kFirePresetCount; ++preset) {
      if (Selected(pages::ControlName(pages::fire::kFireGunOptions[preset], "4820")))
        guns.push_back(preset);
    }
    return guns;
  }
  static int CountOf(const Json& record) {
    // Scans in the 48xx step language from byte 0; for the factory AKM record this gives 30.
    return pages::fire::ScanFireSteps(pages::fire::FireStepLanguage::k48xx, Data(record), 0)
        .values.count;
  }
  // Clicks a gun and answers the warning it may raise; returns the warning's text.
  std::string ClickGun(const std::string& gun) {
    std::string told;
    // The handler must be set before the click, because the warning box opens during the click.
    app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
      if (auto* text = driver.Find(box, "label_display")) told = text->GetText();
      EXPECT_TRUE(driver.Click(box, "btn_ok"));
    });
    EXPECT_TRUE(app_.Click(gun));
    app_.Pump();
    // A handler still pending means that no modal window opened, so no warning was shown.
    EXPECT_EQ(app_.Driver().PendingModalActions(), 0) << "no warning was shown";
    return told;
  }

  // Each test gets its own harness, so folders, simulator and frame are new for every test.
  AppHarness app_;
  std::string family_;
};

// ---- presets, segments and records --------------------------------------------------------

struct PresetCase {
  bool strip_model;
  int preset;
  std::vector<int> records;  // one segment per record, in order
};

// Standard model: preset 5 plays records 5 and 6, and preset 6 plays records 7, 8 and 9. Strip
// model: presets 5 and 6 play only records 5 and 6. Each preset then shows as many segments as it
// plays records.
const std::vector<PresetCase> kPresetCases{
    {false, 0, {0}}, {false, 4, {4}}, {false, 5, {5, 6}}, {false, 6, {7, 8, 9}},
    {true, 0, {0}},  {true, 5, {5}},  {true, 6, {6}},
};

class FireKeyEditPresets : public FireKeyEditTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FireKeyEditPresets, ShowOneSegmentPerRecordAndWriteExactlyThoseRecords) {
  const bool strip = GetParam();
  StartWith(strip);
  OpenFireSection();
  // Cases run one after another in the same app, so earlier writes persist; before and after are
  // therefore taken per case.
  for (const PresetCase& c : kPresetCases) {
    if (c.strip_model != strip) continue;
    SCOPED_TRACE("preset " + std::to_string(c.preset));
    ASSERT_TRUE(app_.Click(pages::ControlName(pages::fire::kFireGunOptions[c.preset], "4820")));
    const int segments = static_cast<int>(c.records.size());
    EXPECT_EQ(Editor().ShownPreset(), c.preset);
    EXPECT_EQ(Editor().ShownSegments(), segments);
    for (int s = 1; s <= pages::fire::kFireSegmentCount; ++s)
      EXPECT_EQ(app_.Visible(Name("fire_segment%d_%s", s)), s <= segments) << "segment " << s;

    const Json before = Records();
    // Segment s gets 40 + s. For preset 6 on the standard model, 41, 42 and 43 go to records 7, 8
    // and 9.
    for (int s = 1; s <= segments; ++s)
      ASSERT_TRUE(Type(Name("result_fire_gun_count%d_%s", s), std::to_string(40 + s)));
    const Json after = Records();
    std::vector<int> changed;
    for (std::size_t r = 0; r < after.size(); ++r) {
      if (after[r] != before[r]) changed.push_back(static_cast<int>(r));
    }
    // The changed indices must equal the preset's records exactly, so a write to any other record
    // fails the test.
    EXPECT_EQ(changed, c.records);
    // s is 0-based here, so segment s + 1 was typed 41 + s.
    for (int s = 0; s < segments; ++s) {
      const Bytes data = Data(after[c.records[s]]);
      EXPECT_EQ(
          pages::fire::ScanFireSteps(pages::fire::FireStepLanguage::k48xx, data, 0).values.count,
          41 + s);
    }
  }
}

// Names the two instances after the model.
INSTANTIATE_TEST_SUITE_P(Model, FireKeyEditPresets, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Strip" : "Standard"; });

TEST_F(FireKeyEditTest, SevenPresetSetting_ShowsOnlyTheFirstRecordOfTheLongPresets) {
  StartWith(false);
  // The user data is set before the section opens, so the editor reads it then. With "7", the
  // 762mm gun (preset 6) shows only its first record, record 7, and an edit changes that record
  // alone.
  app_.Control("fire_macro_Settings_4820")->SetUserData("7");
  OpenFireSection();
  ASSERT_TRUE(app_.Click("gun_762mm_Fire_4820"));
  EXPECT_EQ(Editor().ShownSegments(), 1);
  const Json before = Records();
  ASSERT_TRUE(Type(Name("result_fire_gun_count%d_%s", 1), "9"));
  const Json after = Records();
  for (std::size_t r = 0; r < after.size(); ++r)
    EXPECT_EQ(after[r] != before[r], r == 7) << "record " << r;
}

// ---- limits -----------------------------------------------------------------------------------

struct LimitCase {
  const char* adjustment;  // typed first into the X adjustment of segment 1 (or null)
  const char* field;       // format of the field typed into
  const char* typed;
  const char* shown;
  int position;  // byte of the AKM record that holds the value (-1: the X adjustment)
  int stored;    // the value there (16 bits for the shoot time)
};

TEST_F(FireKeyEditTest, Limits_RewriteTheEditAndStoreTheLimit) {
  // The cases run in order on one record and share state, so an adjustment typed in one case still
  // holds in the next. Each limit is worked out below.
  const std::vector<LimitCase> cases{
      {nullptr, "result_fire_gun_count%d_%s", "300", "255", kAkmCount, 255},
      {"10", "result_fire_X_Value%d_%s", "120", "117", kAkmX, 117},
      {nullptr, "result_fire_X_Value%d_%s", "-200", "-128", kAkmX, 0x80},
      {"0", "result_fire_X_Value%d_%s", "127", "127", kAkmX, 127},
      {nullptr, "result_fire_Y_Value%d_%s", "200", "127", kAkmY, 127},
      {nullptr, "result_fire_shoot_time_Value%d_%s", "0", "1", kAkmTime, 1},
      {nullptr, "result_fire_shoot_time_Value%d_%s", "65535", "65534", kAkmTime, 65534},
      {nullptr, "result_fire_shoot_time_Value%d_%s", "250", "250", kAkmTime, 250},
  };
  StartWith(false);
  OpenFireSection();
  ASSERT_EQ(Editor().ShownPreset(), 0);
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
    if (c.adjustment != nullptr) {
      ASSERT_TRUE(Type(Name("result_fire_X_Adjustment_Value%d_%s", 1), c.adjustment));
    }
    ASSERT_TRUE(Type(Name(c.field, 1), c.typed));
    EXPECT_EQ(app_.Text(Name(c.field, 1)), c.shown);
    const Bytes data = Data(Records()[0]);
    // The shoot time is big-endian, so 250 is stored as 00 FA.
    const int stored =
        c.position == kAkmTime ? (data[kAkmTime] << 8) | data[kAkmTime + 1] : data[c.position];
    EXPECT_EQ(stored, c.stored);
  }
  // The adjustment itself is kept so that X with it stays within a signed byte.
  ASSERT_TRUE(Type(Name("result_fire_X_Value%d_%s", 1), "100"));
  // With X at 100, the adjustment 90 drops to 27, so that 100 + 27 = 127. The record keeps the
  // adjustment in "a".
  ASSERT_TRUE(Type(Name("result_fire_X_Adjustment_Value%d_%s", 1), "90"));
  EXPECT_EQ(app_.Text(Name("result_fire_X_Adjustment_Value%d_%s", 1)), "27");
  EXPECT_EQ(Records()[0]["a"], 27);
}

// ---- steps --------------------------------------------------------------------------------------

TEST_F(FireKeyEditTest, DelayBeforeTheFirstMove_IsNeitherShownNorWritten) {
  StartWith(false);
  OpenFireSection();
  const Bytes before = Data(Records()[0]);
  // The leading FE 00 28 is the 40 ms wait. The field shows the 100 ms between shots instead.
  ASSERT_EQ(before[0], 0xFE);  // the wait ahead of the first move
  EXPECT_EQ(app_.Text(Name("result_fire_shoot_time_Value%d_%s", 1)), "100");
  ASSERT_TRUE(Type(Name("result_fire_shoot_time_Value%d_%s", 1), "300"));
  Bytes expected = before;
  // 300 = 0x012C. Only bytes 9 and 10 change, so the leading wait is neither rewritten nor moved.
  expected[kAkmTime] = 0x01;
  expected[kAkmTime + 1] = 0x2C;
  EXPECT_EQ(Data(Records()[0]), expected);
}

// ---- colour -------------------------------------------------------------------------------------

TEST_F(FireKeyEditTest, Colour_ConfirmedIsWrittenCancelledChangesNothing) {
  StartWith(false);
  OpenFireSection();
  const Json before = Records();
  // A cancelled picker must leave the records as they were, even with a value typed into it.
  app_.Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& picker) {
    EXPECT_TRUE(driver.ReplaceText(picker, "g_edit", "7"));
    EXPECT_TRUE(driver.Click(picker, "cancelbtn"));
  });
  ASSERT_TRUE(app_.Click(Name("result_fire_color%d_%s", 1)));
  app_.Pump();
  EXPECT_EQ(Records(), before);

  app_.Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& picker) {
    EXPECT_TRUE(driver.ReplaceText(picker, "r_edit", "1"));
    EXPECT_TRUE(driver.ReplaceText(picker, "g_edit", "2"));
    EXPECT_TRUE(driver.ReplaceText(picker, "b_edit", "3"));
    EXPECT_TRUE(driver.Click(picker, "okbtn"));
  });
  ASSERT_TRUE(app_.Click(Name("result_fire_color%d_%s", 1)));
  app_.Pump();
  const Json after = Records();
  // The colour goes to the record's "c", "d" and "e" fields, not into its step data.
  EXPECT_EQ(after[0]["c"], 1);
  EXPECT_EQ(after[0]["d"], 2);
  EXPECT_EQ(after[0]["e"], 3);
  EXPECT_EQ(after[0]["data"], before[0]["data"]);
  // ARGB with an alpha of FF, followed by the picked red 1, green 2 and blue 3.
  EXPECT_EQ(app_.Control(Name("result_fire_color%d_%s", 1))->GetBkColor(), 0xFF010203u);
  // Both handlers were used, and no other modal window opened.
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
}

TEST_F(FireKeyEditTest, NothingIsWrittenWhenNoValueChanged) {
  StartWith(false);
  CountCalls(kSetRecord4820);
  OpenFireSection();
  // Clicking every gun, and confirming the picker on the record's own colour, must not call the
  // set entry point.
  for (const std::string_view gun : pages::fire::kFireGunOptions)
    ASSERT_TRUE(app_.Click(pages::ControlName(gun, "4820")));
  // The picker confirmed on the colour the record already has.
  app_.Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& picker) {
    EXPECT_TRUE(driver.Click(picker, "okbtn"));
  });
  ASSERT_TRUE(app_.Click(Name("result_fire_color%d_%s", 1)));
  app_.Pump();
  EXPECT_EQ(Calls(kSetRecord4820), 0);
  // A real change is one call.
  ASSERT_TRUE(Type(Name("result_fire_Y_Value%d_%s", 1), "9"));
  EXPECT_EQ(Calls(kSetRecord4820), 1);
}

// ---- failures -----------------------------------------------------------------------------------

TEST_F(FireKeyEditTest, RefusedWrite_ShowsWhatTheMouseHoldsAndTellsTheUser) {
  StartWith(false);
  OpenFireSection();
  const Json before = Records();
  // A fault rule with default options makes the set entry point refuse.
  ASSERT_TRUE(app_.Devices().Fault("4820", kSetRecord4820, {}).ok);
  std::string told;
  app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
    if (auto* text = driver.Find(box, "label_display")) told = text->GetText();
    EXPECT_TRUE(driver.Click(box, "btn_ok"));
  });
  ASSERT_TRUE(Type(Name("result_fire_gun_count%d_%s", 1), "7"));
  EXPECT_EQ(told, pages::fire::FireKeyEdit::kRefusedText);
  // 30 is the factory AKM count (1E), which the mouse still holds, so the refused 7 is not shown.
  EXPECT_EQ(app_.Text(Name("result_fire_gun_count%d_%s", 1)), "30");
  EXPECT_EQ(Records(), before);
  // The store holds what the mouse holds: a later accepted edit starts from there.
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  ASSERT_TRUE(Type(Name("result_fire_Y_Value%d_%s", 1), "8"));
  // Only Y differs from the factory record, so the refused count 7 never reached the store either.
  Bytes expected = Data(before[0]);
  expected[kAkmY] = 8;
  EXPECT_EQ(Data(Records()[0]), expected);
}

// ---- presets the last read missed ----------------------------------------------------------------
// The read of the records stops at the first one the mouse does not deliver. A click on a gun
// whose records are missing reads them; when the mouse still cannot deliver them the user is
// told, and the shown preset, its gun and every later edit stay together.

TEST_F(FireKeyEditTest, GunWhoseRecordsWereNotRead_IsReadOrToldAndEditsFollowTheShownPreset) {
  ASSERT_TRUE(app_.Devices().Plug("4820", {}).ok);
  family_ = "4820";
  // Records 0-2 arrive, record 3 and every later one is refused.
  devsim::FaultOptions refused;
  // The first three get calls succeed, so only records 0 to 2 are read and the store holds three.
  refused.after = 3;
  ASSERT_TRUE(app_.Devices().Fault("4820", kGetRecord4820, refused).ok);
  ASSERT_TRUE(app_.Start());
  ASSERT_EQ(config::MouseConfig4820::Instance().fire_macros.size(), 3u);
  OpenFireSection();
  ASSERT_EQ(Editor().ShownPreset(), 0);
  const Json before = Records();
  // The two records must have different counts, so the count field tells which preset is shown.
  ASSERT_NE(CountOf(before[0]), CountOf(before[3]));

  const std::string told = ClickGun("gun_UMP9_4820");
  // The warning is the translated text of kUnreadableText; the next check makes sure the key
  // itself is not what is shown.
  EXPECT_EQ(told, toolkit::CResourceManager::GetInstance().GetText(
                      std::string(pages::fire::FireKeyEdit::kUnreadableText)));
  EXPECT_NE(told, pages::fire::FireKeyEdit::kUnreadableText) << "the language has the text";
  EXPECT_EQ(Editor().ShownPreset(), 0);
  EXPECT_EQ(SelectedGuns(), std::vector<int>{0});
  EXPECT_EQ(app_.Text(Name("result_fire_gun_count%d_%s", 1)), std::to_string(CountOf(before[0])));
  // An edit goes to the preset on display.
  ASSERT_TRUE(Type(Name("result_fire_gun_count%d_%s", 1), "17"));
  // The edit of 17 went to record 0, and record 3 stayed as it was.
  Json after = Records();
  EXPECT_EQ(CountOf(after[0]), 17);
  EXPECT_EQ(after[3], before[3]);

  // Once the mouse answers, the click reads the preset, shows it and edits reach it.
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  // With faults cleared, the click reads the missing record and shows preset 3 without any
  // warning.
  ASSERT_TRUE(app_.Click("gun_UMP9_4820"));
  app_.Pump();
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  EXPECT_EQ(Editor().ShownPreset(), 3);
  EXPECT_EQ(SelectedGuns(), std::vector<int>{3});
  EXPECT_EQ(app_.Text(Name("result_fire_gun_count%d_%s", 1)), std::to_string(CountOf(before[3])));
  ASSERT_TRUE(Type(Name("result_fire_gun_count%d_%s", 1), "23"));
  const Json last = Records();
  EXPECT_EQ(CountOf(last[3]), 23);
  // The edit of 23 reached record 3 only; record 0 keeps the 17 from before.
  EXPECT_EQ(last[0], after[0]);
}

TEST_F(FireKeyEditTest, NoRecordRead_NoGunIsChosenAndTheFieldsTakeNoEdits) {
  ASSERT_TRUE(app_.Devices().Plug("4820", {}).ok);
  family_ = "4820";
  // Every get call is refused, so the read leaves the store without any fire record.
  ASSERT_TRUE(app_.Devices().Fault("4820", kGetRecord4820, {}).ok);
  ASSERT_TRUE(app_.Start());
  ASSERT_TRUE(config::MouseConfig4820::Instance().fire_macros.empty());
  OpenFireSection();
  EXPECT_EQ(Editor().ShownPreset(), -1);
  EXPECT_TRUE(SelectedGuns().empty());
  EXPECT_FALSE(app_.Enabled(Name("result_fire_gun_count%d_%s", 1)));
  // A click while nothing can be read raises a warning and selects no gun.
  EXPECT_FALSE(ClickGun("gun_AKM_4820").empty());
  EXPECT_TRUE(SelectedGuns().empty());

  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  ASSERT_TRUE(app_.Click("gun_M4_4820"));
  app_.Pump();
  EXPECT_EQ(Editor().ShownPreset(), 2);
  EXPECT_EQ(SelectedGuns(), std::vector<int>{2});
  EXPECT_TRUE(app_.Enabled(Name("result_fire_gun_count%d_%s", 1)));
  // Clicking M4 (preset 2) after faults are cleared reads the records, and the store then holds
  // three.
  EXPECT_EQ(config::MouseConfig4820::Instance().fire_macros.size(), 3u);
}

// ---- keep left (4890) -------------------------------------------------------------------------
// The keep-left flag belongs to the family, not to a profile: ticking it gives the buttons of
// every profile that play the shown preset the keep-left bit, and clearing it takes it away.

TEST_F(FireKeyEditTest, KeepLeft4890_RewritesThePresetsButtonsOfEveryProfile) {
  // The keep-left flag is read through FireKeyEdit's static functions, not through the harness, so
  // it is set false before the run.
  pages::fire::FireKeyEdit::SetKeepLeft(assign::DeviceFamily::k4890, false);
  StartWith(false, "4890");
  // Picks entry 5 of device_combo and waits for the transfers it starts.
  ASSERT_TRUE(app_.PickComboItem("device_combo", 5));
  ASSERT_TRUE(app_.WaitForTransfers());
  const auto assign_preset = [&](int button, int preset) {
    // The dialog opened by a button click picks the fire-macro setting, then list item `preset`,
    // and confirms.
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, "fire_macro_setting_4890"));
      ASSERT_TRUE(driver.PickListItem(dialog, "result_fire_macro_value_4890", preset));
      ASSERT_TRUE(driver.Click(dialog, "btn_ok_4890"));
    });
    ASSERT_TRUE(app_.Click("profile_key_4890_" + std::to_string(button)));
    ASSERT_TRUE(app_.WaitForTransfers());
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  };
  // AKM on button 6 of both profiles, M16 on button 5 of profile 2.
  assign_preset(6, 0);
  ASSERT_TRUE(app_.Click("profile2_4890"));
  ASSERT_TRUE(app_.WaitForTransfers());
  assign_preset(6, 0);
  assign_preset(5, 1);
  const auto keys = [&] { return app_.DeviceState("4890")["keys"]; };
  // keys[p][b] is button b + 1 of profile p + 1. Byte 1 holds the preset: 0 for AKM on button 6, 1
  // for M16 on button 5.
  ASSERT_EQ(keys()[0][5][0], 11);
  ASSERT_EQ(keys()[0][5][1], 0);
  ASSERT_EQ(keys()[1][5][1], 0);
  ASSERT_EQ(keys()[1][4][1], 1);

  ASSERT_TRUE(app_.Click("fire_macro_Settings_4890"));
  app_.Pump();
  auto* page = static_cast<pages::CMouse48xxPage*>(
      app_.Page(shell::DeviceFamily::k4890)->GetInterface("Mouse48xxPage"));
  ASSERT_EQ(page->FireEditor()->ShownPreset(), 0);
  const struct {
    bool keep;
    int akm;
  } steps[] = {{true, 16}, {false, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keep ? "ticked" : "cleared");
    ASSERT_TRUE(app_.Click("keep_left_check_4890"));
    ASSERT_TRUE(app_.WaitForTransfers());
    EXPECT_EQ(pages::fire::FireKeyEdit::KeepLeft(assign::DeviceFamily::k4890), step.keep);
    const Json now = keys();
    EXPECT_EQ(now[0][5][1], step.akm) << "profile 1";
    EXPECT_EQ(now[1][5][1], step.akm) << "profile 2";
    // Only buttons that play the shown preset are rewritten, so M16's byte stays at 1.
    EXPECT_EQ(now[1][4][1], 1) << "the other preset's button";
    const auto& store = config::MouseConfig4890::Instance();
    // The store must match the device after each step.
    EXPECT_EQ(store.key_lists[0][5].function[1], step.akm);
    EXPECT_EQ(store.key_lists[1][5].function[1], step.akm);
  }
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);

  // The mouse takes profile 1's button and refuses profile 2's once: the user is told,
  // profile 1's button is written back, and the tick, the flag and both buttons stay as they
  // were.
  devsim::FaultOptions second;
  // The first key write passes (profile 1) and the second is refused once (profile 2). The
  // entry-point name is the library's as it stands.
  second.after = 1;
  second.times = 1;
  ASSERT_TRUE(app_.Devices().Fault("4890", "Devcie_Set_Macro_Key_4890", second).ok);
  std::string told;
  app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
    if (auto* text = driver.Find(box, "label_display")) told = text->GetText();
    EXPECT_TRUE(driver.Click(box, "btn_ok"));
  });
  ASSERT_TRUE(app_.Click("keep_left_check_4890"));
  app_.Pump();
  EXPECT_EQ(told, pages::fire::FireKeyEdit::kRefusedText);
  EXPECT_FALSE(Selected("keep_left_check_4890"));
  EXPECT_FALSE(pages::fire::FireKeyEdit::KeepLeft(assign::DeviceFamily::k4890));
  // Faults are cleared before the write-back of profile 1 is checked.
  ASSERT_TRUE(app_.Devices().ClearFaults("4890").ok);
  const Json now = keys();
  EXPECT_EQ(now[0][5][1], 0);
  EXPECT_EQ(now[1][5][1], 0);
  const auto& store = config::MouseConfig4890::Instance();
  EXPECT_EQ(store.key_lists[0][5].function[1], 0);
  EXPECT_EQ(store.key_lists[1][5].function[1], 0);
}

// ---- the other families -------------------------------------------------------------------------
// Their pages attach the editor later; here it is attached to the running page by hand, on
// the family's own store and simulated library.

struct FamilyCase {
  std::string family;
  shell::DeviceFamily page;
  int preset;
  std::vector<int> records;
  const char* count_field;  // segment count edit format
  const char* typed;
  int stored_count;  // the repeat count byte written
};

class FireKeyEditFamilies : public FireKeyEditTest {
 public:
  // The editor gets the family's preset table and a record port on that family's singleton store
  // and the shared library manager. The 27Q port is built without a family argument.
  pages::fire::FireKeyEdit* Attach(const FamilyCase& c) {
    pages::fire::FireEditorContext context;
    const pages::fire::FireFamilyTable* table = nullptr;
    if (c.family == "27Q") {
      table = &pages::fire::FireTable27Q();
      context.records = pages::fire::MakeFireRecordPort(
          config::MouseConfig27Q::Instance(), *devicelib::DLLFunctionManager::GetInstance());
    } else if (c.family == "4870") {
      table = &pages::fire::FireTable4870();
      context.records = pages::fire::MakeFireRecordPort(
          assign::DeviceFamily::k4870, config::MouseConfig4870::Instance(),
          *devicelib::DLLFunctionManager::GetInstance());
    } else {
      table = &pages::fire::FireTable4890();
      context.records = pages::fire::MakeFireRecordPort(
          assign::DeviceFamily::k4890, config::MouseConfig4890::Instance(),
          *devicelib::DLLFunctionManager::GetInstance());
    }
    auto* editor = new pages::fire::FireKeyEdit(*table, std::move(context));
    // Added to the running page so that it gets a paint manager; the test removes it again at the
    // end of each case.
    app_.Page(c.page)->Add(editor);
    return editor;
  }
  toolkit::CControlUI* Find(pages::fire::FireKeyEdit* editor, const std::string& name) {
    return editor->GetManager()->FindSubControlByName(editor, name);
  }
  // The 27Q keeps its presets under "fire_presets"; the 48xx families keep them under
  // "fire_macros".
  Json Presets(const std::string& family) {
    const Json settings = app_.DeviceState(family);
    return family == "27Q" ? settings["fire_presets"] : settings["fire_macros"];
  }
};

TEST_F(FireKeyEditFamilies, EachFamilyShowsItsSegmentsAndWritesItsRecords) {
  // 4870 preset 6 writes records 7 to 9, and 300 stops at 255. 4890 preset 6 writes record 6
  // alone, with one count field. 27Q preset 5 writes 5 and 6 with 255 stored. 27Q preset 0 stores
  // 15 when 16 is typed.
  const std::vector<FamilyCase> cases{
      {"4870", shell::DeviceFamily::k4870, 6, {7, 8, 9}, "result_fire_gun_count%d_%s", "300", 255},
      {"4890", shell::DeviceFamily::k4890, 6, {6}, "result_fire_count_%s", "12", 12},
      {"27Q", shell::DeviceFamily::k27Q, 5, {5, 6}, "result_fire_count%d_%s", "300", 255},
      {"27Q", shell::DeviceFamily::k27Q, 0, {0}, "result_fire_count%d_%s", "16", 15},
  };
  // All families are plugged before Start, so one read fills every store.
  for (const FamilyCase& c : cases) ASSERT_TRUE(app_.Devices().Plug(c.family, {}).ok);
  ASSERT_TRUE(app_.Start());
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.family + " preset " + std::to_string(c.preset));
    pages::fire::FireKeyEdit* editor = Attach(c);
    const std::string code = c.family;
    editor->ShowFirePreset(c.preset);
    const int segments = static_cast<int>(c.records.size());
    EXPECT_EQ(editor->ShownSegments(), segments);
    const Json before = Presets(c.family);
    for (int s = 1; s <= segments; ++s) {
      auto* count = Find(editor, pages::ControlName(c.count_field, code, s));
      ASSERT_NE(count, nullptr);
      // SetText bypasses the driver; the Pump below handles what the edits posted.
      count->SetText(c.typed);
    }
    app_.Pump();
    const Json after = Presets(c.family);
    std::vector<int> changed;
    for (std::size_t r = 0; r < after.size(); ++r) {
      if (after[r] != before[r]) changed.push_back(static_cast<int>(r));
    }
    EXPECT_EQ(changed, c.records);
    const bool q27 = c.family == "27Q";
    for (const int r : c.records) {
      Bytes data;
      // 27Q records keep their bytes in "buffer" and are scanned from byte 1 in the 27Q language;
      // 48xx records use "data" and are scanned from byte 0.
      ASSERT_TRUE(devsim::FromHex(after[r][q27 ? "buffer" : "data"].get<std::string>(), &data));
      const auto scan = pages::fire::ScanFireSteps(
          q27 ? pages::fire::FireStepLanguage::k27Q : pages::fire::FireStepLanguage::k48xx, data,
          q27 ? 1 : 0);
      // A negative position would mean the scan found no count step.
      ASSERT_GE(scan.at.count, 0);
      EXPECT_EQ(data[scan.at.count], c.stored_count);
      if (c.family == "4870") {
        EXPECT_EQ(data.size(), 32u);
      }
    }
    app_.Page(c.page)->Remove(editor);
  }
}

TEST_F(FireKeyEditFamilies, Limits27Q_DelayInEightMillisecondUnitsAndYWithItsOffset) {
  ASSERT_TRUE(app_.Devices().Plug("27Q", {}).ok);
  ASSERT_TRUE(app_.Start());
  pages::fire::FireKeyEdit* editor = Attach({"27Q", shell::DeviceFamily::k27Q, 1, {1}, "", "", 0});
  editor->ShowFirePreset(1);
  auto* delay = Find(editor, "result_fire_delay_times1_27Q");
  auto* y = Find(editor, "result_fire_Y-Axis1_27Q");
  auto* offset = Find(editor, "result_fire_Y-Axis_offset1_27Q");
  ASSERT_TRUE(delay && y && offset);
  EXPECT_EQ(delay->GetText(), "72");  // the M16 factory interval, 9 x 8 ms
  delay->SetText("5000");
  // The delay is stored in 8 ms units within one byte, so 5000 stops at 255 × 8 = 2040.
  EXPECT_EQ(delay->GetText(), "2040");
  offset->SetText("20");
  y->SetText("120");
  // With an offset of 20, Y stops at 107, since 107 + 20 = 127. The buffer stores 107 itself, not
  // the sum.
  EXPECT_EQ(y->GetText(), "107");
  Bytes buffer;
  ASSERT_TRUE(devsim::FromHex(Presets("27Q")[1]["buffer"].get<std::string>(), &buffer));
  const auto scan = pages::fire::ScanFireSteps(pages::fire::FireStepLanguage::k27Q, buffer, 1);
  EXPECT_EQ(buffer[scan.at.delay], 255);
  EXPECT_EQ(buffer[scan.at.y], 107);
}

}  // namespace
}  // namespace korvane::testing
