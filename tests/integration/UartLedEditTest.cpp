// The LED strip editor of the 4820 strip model driven as a user drives it, checked against
// the simulated mouse: each control lands in exactly its bits of the effect on display,
// unchanged values write nothing, the slots and switches reach the mouse, and the effects'
// rules decide which parameter sections are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/CMouse48xxPage.h"
#include "pages/strip/StripVisibilityRule.h"
#include "pages/strip/UartLedEdit.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CComboUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace korvane::testing {
namespace {

using Json = nlohmann::json;

// Entry points the fault rules count calls on: effect edits are checked against kSetEffect, and
// slot-list picks are checked against kSetModes.
constexpr char kSetEffect[] = "Devcie_Set_Uart_Led_Data_4820";
constexpr char kSetModes[] = "Devcie_Set_Led_Mode_Data_4820";
constexpr char kSlotList1[] = "result_led_switch_4820_1";
constexpr char kSpeed[] = "result_uart_mode_speed_4820";
constexpr char kColourLoops[] = "result_uart_LED_loop_count_color_4820";
constexpr char kDirectionLoops[] = "result_uart_LED_loop_count_direction_4820";
constexpr char kBackgroundCheck[] = "result_uart_LED_transition_bg_color_enable_4820";
constexpr char kSteppedButton[] = "result_uart_Step_RGB_4820";
constexpr char kFixedButton[] = "result_uart_RGB_4820";

// Effects of the shipped skin (positions in the slot lists).
constexpr int kSteadyColour = 0;      // fixed colour only
// Effect numbers serve both as item positions in the slot combo lists and as indexes into the
// simulator's strip_effects array that Entry reads.
constexpr int kSteppedBreathing = 1;  // speed, direction loops, stepped colour, background, sound
constexpr int kBackgroundFlow = 3;    // direction, speed, loops, both colour groups, sound

// Section containers in the order EffectRules_ShowTheirSections lists its expected flags, so each
// flag is matched to a section by position.
const std::vector<std::string> kSections{
    "uart_LED_direction_4820", "uart_LED_speed_4820",    "uart_LED_loop_count_corlor_4820",
    "uart_LED_RGB_4820",       "uart_LED_Step_RGB_4820", "uart_LED_transition_bg_color_4820",
    "uart_LED_voice_type_4820"};

// Each test starts with a strip-model 4820 plugged in, the app on its LED settings page with a
// non-null strip editor, and counting rules on both write entry points.
class UartLedEditTest : public ::testing::Test {
 public:
  void SetUp() override {
    devsim::PlugOptions options;
    // Set before Plug, so the simulated 4820 is created as the strip model.
    options.strip_model = true;
    ASSERT_TRUE(app_.Devices().Plug("4820", options).ok);
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.Click("led_Settings_4820"));
    ASSERT_NE(Editor(), nullptr);
    // Calls are counted by fault rules that never fire.
    devsim::FaultOptions never;
    // A rule that would fire only after a million calls never refuses in these tests, but it still
    // counts calls, and Calls reads that count back from the device state.
    never.after = 1'000'000;
    ASSERT_TRUE(app_.Devices().Fault("4820", kSetEffect, never).ok);
    ASSERT_TRUE(app_.Devices().Fault("4820", kSetModes, never).ok);
  }
  // Looks the page up on every call rather than keeping a pointer, and returns null when the page
  // interface is not found.
  pages::strip::UartLedEdit* Editor() {
    auto* page = static_cast<pages::CMouse48xxPage*>(
        app_.Page(shell::DeviceFamily::k4820)->GetInterface("Mouse48xxPage"));
    return page != nullptr ? page->StripEditor() : nullptr;
  }
  // Waits for pending transfers first, so the JSON holds every write the app has queued; a failed
  // wait only records a test failure, and the state is still returned.
  Json State() {
    EXPECT_TRUE(app_.WaitForTransfers());
    return app_.DeviceState("4820");
  }
  // Indexes the simulator's stored bytes for one effect; the tests read positions 0 to 2.
  std::vector<int> Entry(int effect) { return State()["strip_effects"][effect]; }
  // Returns the count of the rule installed on entry_point, or -1 when no rule names it or it has
  // no count; tests compare this value before and after a step.
  int Calls(const std::string& entry_point) {
    const Json state = State();
    for (const Json& rule : state["faults"]) {
      if (rule.value("entry_point", "") == entry_point) return rule.value("calls", -1);
    }
    return -1;
  }
  // Clicks once the page is enabled again after the last write, and waits for the next.
  bool Click(const std::string& name) {
    // The first wait lets the page come back from the previous write before clicking, and the
    // second makes the click's own write finish before the next State; a failed wait skips the
    // rest.
    return app_.WaitForTransfers() && app_.Click(name) && app_.WaitForTransfers();
  }
  // Picking in slot 1's combo writes the mode buffer and makes the editor show that effect; the
  // early return skips the pick when the effect is already shown, so no extra write is counted.
  void ShowOnSlot1(int effect) {
    ASSERT_TRUE(app_.WaitForTransfers());
    if (Editor()->CurrentEffect() == effect) return;
    ASSERT_TRUE(app_.PickComboItem(kSlotList1, effect)) << "effect " << effect;
    ASSERT_EQ(Editor()->CurrentEffect(), effect);
  }
  // Types into a loop count edit and leaves it for the other one.
  void TypeLoops(const std::string& edit, const std::string& text, const std::string& next) {
    // Clicking the other edit takes focus away from the typed one, and the final wait lets
    // whatever that produces reach the device.
    ASSERT_TRUE(app_.WaitForTransfers());
    ASSERT_TRUE(app_.Driver().ReplaceText(app_.Frame(), edit, text));
    ASSERT_TRUE(app_.Click(next));
    ASSERT_TRUE(app_.WaitForTransfers());
  }
  // The handler is registered before the click because the picker is modal and blocks inside
  // Click; Pump then runs what the confirmation queued, and callers' State waits for the write.
  void PickColour(const std::string& button, int r, int g, int b) {
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& picker) {
      EXPECT_TRUE(driver.ReplaceText(picker, "r_edit", std::to_string(r)));
      EXPECT_TRUE(driver.ReplaceText(picker, "g_edit", std::to_string(g)));
      EXPECT_TRUE(driver.ReplaceText(picker, "b_edit", std::to_string(b)));
      EXPECT_TRUE(driver.Click(picker, "okbtn"));
    });
    ASSERT_TRUE(app_.Click(button));
    app_.Pump();
  }

  // Owns the app, the simulated devices and the test driver; gtest builds a fresh fixture for
  // every test.
  AppHarness app_;
};

// ---- packing ------------------------------------------------------------------------------------

struct SpeedCase {
  int speed;
  // In the cases below this equals 7 - speed: 0 gives 7, 7 gives 0, 3 gives 4.
  int stored;  // byte 0 bits 4-6
};

TEST_F(UartLedEditTest, Speed_IsStoredInvertedInBitsFourToSix) {
  ShowOnSlot1(kBackgroundFlow);
  // Covers both ends of the 0 to 7 slider and one middle value.
  for (const SpeedCase c : {SpeedCase{0, 7}, SpeedCase{7, 0}, SpeedCase{3, 4}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    const std::vector<int> before = Entry(kBackgroundFlow);
    ASSERT_TRUE(app_.Driver().DragSlider(app_.Frame(), kSpeed, c.speed));
    app_.Pump();
    const std::vector<int> after = Entry(kBackgroundFlow);
    EXPECT_EQ((after[0] >> 4) & 7, c.stored);
    // The mask 0x8F keeps bits 0-3 and bit 7, so only bits 4-6 may change; bytes 1 and 2 must not
    // change at all.
    EXPECT_EQ(after[0] & 0x8F, before[0] & 0x8F);  // direction and sound type kept
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
  }
}

TEST_F(UartLedEditTest, DirectionLoopsAndColours_LandInTheirBits) {
  ShowOnSlot1(kBackgroundFlow);  // simulator entry 3: 18 E7 28
  ASSERT_TRUE(Click("result_uart_LED_direction_down_change_up_4820"));
  // Direction sits in byte 0 bits 0-2, and this button must store 6 there.
  EXPECT_EQ(Entry(kBackgroundFlow)[0] & 7, 6);
  TypeLoops(kColourLoops, "5", kDirectionLoops);
  TypeLoops(kDirectionLoops, "32", kColourLoops);
  // Byte 2 holds the direction loops minus one in bits 3-7 and the colour loops minus one in bits
  // 0-2: typing 32 and 5 gives (31 << 3) | 4 = 252, while the display still shows the typed 32.
  EXPECT_EQ(Entry(kBackgroundFlow)[2], (31 << 3) | 4);
  EXPECT_EQ(app_.Text("result_uart_LED_loop_display_direction_4820"), "32");
  // Counts beyond the range are clamped and shown so.
  TypeLoops(kColourLoops, "12", kDirectionLoops);
  // 12 is clamped to 8 and stored as 8 - 1 = 7, the largest value bits 0-2 can hold.
  EXPECT_EQ(Entry(kBackgroundFlow)[2] & 7, 7);
  EXPECT_EQ(app_.Text(kColourLoops), "8");

  // Background on (bit 3), background white (6), transition cyan (4), rhythm (byte 0 bit 3).
  if (!static_cast<toolkit::COptionUI*>(app_.Control(kBackgroundCheck))->IsSelected()) {
    // Clicked only when the check is off, since a click toggles it.
    ASSERT_TRUE(Click(kBackgroundCheck));
  }
  ASSERT_TRUE(Click("result_uart_LED_bg_white_4820"));
  ASSERT_TRUE(Click("result_uart_LED_transition_cyan_4820"));
  const std::vector<int> entry = Entry(kBackgroundFlow);
  // Byte 1 holds the background colour in bits 4-6, the enable in bit 3 and the transition colour
  // in bits 0-2: white 6 and cyan 4 give 0x60 | 0x08 | 4 = 0x6C. The mask ignores bit 7.
  EXPECT_EQ(entry[1] & 0x7F, (6 << 4) | 0x08 | 4);
}

// Picking a transition colour equal to the enabled background is ignored: the stored byte, the
// write count and the selected option all stay as they were.
TEST_F(UartLedEditTest, TransitionColour_CannotEqualTheEnabledBackground) {
  ShowOnSlot1(kBackgroundFlow);
  ASSERT_TRUE(Click(kBackgroundCheck));
  ASSERT_TRUE(app_.WaitForTransfers());
  // The background colour is read from byte 1 bits 4-6, after the click has turned bit 3 on.
  const int background = (Entry(kBackgroundFlow)[1] >> 4) & 7;
  ASSERT_TRUE(Entry(kBackgroundFlow)[1] & 0x08);
  // Listed in the order of their stored value, so transitions[background] is the button whose
  // colour equals the background.
  const std::vector<std::string> transitions{
      "result_uart_LED_transition_red_4820",   "result_uart_LED_transition_green_4820",
      "result_uart_LED_transition_blue_4820",  "result_uart_LED_transition_yellow_4820",
      "result_uart_LED_transition_cyan_4820",  "result_uart_LED_transition_purple_4820",
      "result_uart_LED_transition_white_4820", "result_uart_LED_transition_orange_4820"};
  const int transition = Entry(kBackgroundFlow)[1] & 7;
  ASSERT_NE(transition, background);
  const int calls = Calls(kSetEffect);
  ASSERT_TRUE(Click(transitions[background]));
  EXPECT_EQ(Entry(kBackgroundFlow)[1] & 7, transition);
  EXPECT_EQ(Calls(kSetEffect), calls);
  EXPECT_TRUE(
      static_cast<toolkit::COptionUI*>(app_.Control(transitions[transition]))->IsSelected());
  // Without the background the colour is free, and the background colours wait for the check.
  ASSERT_TRUE(Click(kBackgroundCheck));
  // Unticking clears bit 3 and disables the background colour buttons; the same transition is then
  // accepted, and the 0x0F mask shows bit 3 clear with the transition equal to the old background.
  EXPECT_FALSE(app_.Enabled("result_uart_LED_bg_red_4820"));
  ASSERT_TRUE(Click(transitions[background]));
  EXPECT_EQ(Entry(kBackgroundFlow)[1] & 0x0F, background);
}

// Picker RGB, the level expected in bits 0-2 of bytes 0 to 2, and the ARGB colour the button shows
// afterwards.
struct SteppedCase {
  int r, g, b;
  int levels[3];
  std::uint32_t shown;
};

TEST_F(UartLedEditTest, SteppedColour_StoresLevelsAndKeepsTheOtherBits) {
  // 63 and 64 fall on either side of the step from level 1 to 2, and 191 and 192 on either side of
  // 3 to 4. The shown colours map levels 0 to 4 to 0x00, 0x40, 0x80, 0xC0 and 0xFF, e.g. {2, 0, 4}
  // gives 0xFF8000FF.
  const std::vector<SteppedCase> cases{
      {100, 0, 255, {2, 0, 4}, 0xFF8000FF},
      {63, 64, 192, {1, 2, 4}, 0xFF4080FF},
      {1, 128, 191, {1, 3, 3}, 0xFF40C0C0},
  };
  ShowOnSlot1(kSteppedBreathing);
  for (const SteppedCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    const std::vector<int> before = Entry(kSteppedBreathing);
    PickColour(kSteppedButton, c.r, c.g, c.b);
    const std::vector<int> after = Entry(kSteppedBreathing);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(after[i] & 7, c.levels[i]) << "byte " << i;
      // Every bit above bits 0-2 of each byte must survive the colour pick.
      EXPECT_EQ(after[i] & ~7, before[i] & ~7) << "byte " << i;
    }
    EXPECT_EQ(app_.Control(kSteppedButton)->GetBkColor(), c.shown);
  }
}

TEST_F(UartLedEditTest, FixedColour_IsTheThreeBytes) {
  // After SetUp, slot 1 shows the steady colour, so no combo pick is needed here.
  ASSERT_EQ(Editor()->CurrentEffect(), kSteadyColour);
  PickColour(kFixedButton, 12, 34, 56);
  EXPECT_EQ(Entry(kSteadyColour), (std::vector<int>{12, 34, 56}));
  // 12, 34, 56 are 0x0C, 0x22, 0x38, shown with alpha 0xFF.
  EXPECT_EQ(app_.Control(kFixedButton)->GetBkColor(), 0xFF0C2238u);
}

// ---- nothing written without a change --------------------------------------------------------

TEST_F(UartLedEditTest, UnchangedValues_WriteNothing) {
  // Retyping the shown loop counts and confirming the picker on the stored colour must leave the
  // effect write count unchanged.
  ShowOnSlot1(kBackgroundFlow);
  const int calls = Calls(kSetEffect);
  const std::string loops = app_.Text(kColourLoops);
  TypeLoops(kColourLoops, loops, kDirectionLoops);
  TypeLoops(kDirectionLoops, app_.Text(kDirectionLoops), kColourLoops);
  // The picker confirmed on the colour already stored.
  ShowOnSlot1(kSteadyColour);
  // Confirms the picker without typing, so it returns the colour already stored.
  app_.Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& picker) {
    EXPECT_TRUE(driver.Click(picker, "okbtn"));
  });
  ASSERT_TRUE(Click(kFixedButton));
  app_.Pump();
  EXPECT_EQ(Calls(kSetEffect), calls);
  // A real change is one write.
  ShowOnSlot1(kBackgroundFlow);
  // Any count other than the current one; exactly one write must follow.
  TypeLoops(kColourLoops, loops == "2" ? "3" : "2", kDirectionLoops);
  EXPECT_EQ(Calls(kSetEffect), calls + 1);
}

TEST_F(UartLedEditTest, RefusedEffectWrite_ShowsWhatTheMouseHolds) {
  ShowOnSlot1(kBackgroundFlow);
  const std::vector<int> before = Entry(kBackgroundFlow);
  // The slider position is 7 minus bits 4-6, the inverse of how the speed is stored.
  const int speed = 7 - ((before[0] >> 4) & 7);
  // A rule with default options makes the next effect write fail, which the checks below rely on.
  ASSERT_TRUE(app_.Devices().Fault("4820", kSetEffect, {}).ok);
  // Drags to a position other than the current one, 5 when it is 0 and 0 otherwise, so a write is
  // attempted.
  ASSERT_TRUE(app_.Driver().DragSlider(app_.Frame(), kSpeed, speed == 0 ? 5 : 0));
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_EQ(Entry(kBackgroundFlow), before);
  // The page read the mouse again; the editor shows the slot's effect as the mouse holds it.
  EXPECT_EQ(Editor()->CurrentEffect(), kBackgroundFlow);
  EXPECT_EQ(static_cast<toolkit::CSliderUI*>(app_.Control(kSpeed))->GetValue(), speed);
}

// ---- slots --------------------------------------------------------------------------------------

TEST_F(UartLedEditTest, Slots_ListSendsTheModeBufferOptionWritesTheCurrentSlot) {
  // Item 20 of slot 5's list goes to mode_buffer index 4, because the buffer is zero-based.
  ASSERT_TRUE(app_.PickComboItem("result_led_switch_4820_5", 20));
  Json led = State()["led"];
  EXPECT_EQ(led["mode_buffer"][4], 20);
  EXPECT_EQ(Calls(kSetModes), 1);
  EXPECT_EQ(Editor()->CurrentEffect(), kSteadyColour);  // slot 5 is not the current slot

  // The option makes slot 5 current, so mode becomes 4, the editor shows slot 5's effect and the
  // current-mode label copies slot 5's list text.
  ASSERT_TRUE(Click("result_uart_led_mode_4820_5"));
  led = State()["led"];
  EXPECT_EQ(led["mode"], 4);
  EXPECT_EQ(Editor()->CurrentEffect(), 20);
  EXPECT_EQ(app_.Text("current_uart_led_mode_4820"), app_.Text("result_led_switch_4820_5"));

  // A read shows the slots the mouse holds.
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  // With the faults cleared, an arrival makes the page read the mouse again; effect 20 must still
  // show after that fresh read.
  app_.SendDeviceArrival();
  ASSERT_TRUE(app_.WaitForTransfers());
  ASSERT_TRUE(Click("led_Settings_4820"));
  EXPECT_EQ(Editor()->CurrentEffect(), 20);
}

TEST_F(UartLedEditTest, RefusedModeBuffer_SlotKeepsItsEffectAndTheUserIsTold) {
  // The refused pick shows a message box; the handler records its label and must press btn_ok so
  // the pick can return.
  ASSERT_TRUE(app_.Devices().Fault("4820", kSetModes, {}).ok);
  std::string told;
  app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
    if (auto* text = driver.Find(box, "label_display")) told = text->GetText();
    EXPECT_TRUE(driver.Click(box, "btn_ok"));
  });
  ASSERT_TRUE(app_.PickComboItem(kSlotList1, 9));
  EXPECT_EQ(told, pages::strip::UartLedEdit::kRefusedSlotText);
  // Slot 1 is mode_buffer index 0; the refused pick leaves it at 0, puts the combo back on item 0
  // and keeps the shown effect.
  EXPECT_EQ(State()["led"]["mode_buffer"][0], 0);
  EXPECT_EQ(Editor()->CurrentEffect(), 0);
  EXPECT_EQ(static_cast<toolkit::CComboUI*>(app_.Control(kSlotList1))->GetCurSel(), 0);
}

// ---- switches -----------------------------------------------------------------------------------

TEST_F(UartLedEditTest, VoiceControlAndPower_AreWrittenInOrder) {
  ShowOnSlot1(kBackgroundFlow);
  // The voice_control array holds level, enable and test switch in that order, as each step below
  // changes one position, starting from level 5.
  EXPECT_FALSE(app_.Visible("uart_LED_voice_type_4820"));  // sound reaction is off
  ASSERT_TRUE(Click("uart_LED_voice_enable_setting_4820"));
  EXPECT_EQ(State()["voice_control"], (std::vector<int>{5, 1, 0}));
  EXPECT_TRUE(app_.Visible("uart_LED_voice_type_4820"));
  ASSERT_TRUE(Click("uart_LED_test_enable_setting_4820"));
  EXPECT_EQ(State()["voice_control"], (std::vector<int>{5, 1, 1}));
  ASSERT_TRUE(app_.Driver().DragSlider(app_.Frame(), "uart_LED_voice_level_setting_4820", 8));
  app_.Pump();
  EXPECT_EQ(app_.Text("uart_LED_voice_level_display_4820"), "8");
  EXPECT_EQ(State()["voice_control"], (std::vector<int>{8, 1, 1}));

  // The voice type buttons flip byte 0 bit 3 of the shown effect: rhythm sets it and classic
  // clears it.
  ASSERT_TRUE(Click("result_uart_LED_voice_rhythm_4820"));
  EXPECT_EQ(Entry(kBackgroundFlow)[0] & 0x08, 0x08);
  ASSERT_TRUE(Click("result_uart_LED_voice_classic_4820"));
  EXPECT_EQ(Entry(kBackgroundFlow)[0] & 0x08, 0);

  // The simulated strip reports power 0, which the page shows as on; unticking sends 1,
  // ticking sends 0 again.
  ASSERT_TRUE(
      static_cast<toolkit::COptionUI*>(app_.Control("uart_LED_power_on_off_4820"))->IsSelected());
  // The check is inverted: selected means power 0, so each click sends the opposite value.
  ASSERT_TRUE(Click("uart_LED_power_on_off_4820"));
  EXPECT_EQ(State()["led"]["power"], 1);
  ASSERT_TRUE(Click("uart_LED_power_on_off_4820"));
  EXPECT_EQ(State()["led"]["power"], 0);
}

// ---- visibility rules ---------------------------------------------------------------------------

TEST_F(UartLedEditTest, EffectRules_ShowTheirSections) {
  struct Shown {
    int effect;
    std::vector<bool> sections;
  };
  // Steady colour shows only the RGB section; stepped breathing shows speed, loops, stepped RGB
  // and background; background flow adds direction and drops stepped RGB. Sound type stays hidden
  // while sound reaction is off.
  const std::vector<Shown> cases{
      {kSteadyColour, {false, false, false, true, false, false, false}},
      {kSteppedBreathing, {false, true, true, false, true, true, false}},
      {kBackgroundFlow, {true, true, true, false, false, true, false}},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect));
    ShowOnSlot1(c.effect);
    for (std::size_t s = 0; s < kSections.size(); ++s)
      EXPECT_EQ(app_.Visible(kSections[s]), c.sections[s]) << kSections[s];
  }
  // Children the rule names: stepped breathing shows the direction loops, not the colour ones,
  // and the background, not the transition colours.
  ShowOnSlot1(kSteppedBreathing);
  // Inside visible sections, child controls also follow the rule: each child is shown only if its
  // effect's rule names it.
  EXPECT_TRUE(app_.Visible(kDirectionLoops));
  EXPECT_FALSE(app_.Visible(kColourLoops));
  EXPECT_TRUE(app_.Visible(kBackgroundCheck));
  EXPECT_FALSE(app_.Visible("uart_LED_transition_color_4820"));
}

// A rule string and the visibility expected for each of seven sections.
struct RuleCase {
  const char* rule;
  std::vector<bool> sections;
};

// The split on ';' must give exactly seven parts, or every section is hidden; the trailing ';' in
// the third case makes eight. An empty part hides its section, child names still show it, and the
// spaces in " all - true " are ignored.
TEST(StripVisibilityRule, PartsMustMatchTheSections) {
  const std::vector<RuleCase> cases{
      {"all-true;;all-false;x-true;a.b-false; all - true ;",
       {true, false, false, true, true, true, false}},
      {"all-true;all-true;all-true", {false, false, false, false, false, false, false}},
      {"all-true;all-true;all-true;all-true;all-true;all-true;all-true;",
       {false, false, false, false, false, false, false}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const pages::strip::StripVisibilityRule rule(c.rule, 7);
    for (std::size_t s = 0; s < 7; ++s)
      EXPECT_EQ(rule.Section(s).SectionVisible(), c.sections[s]) << "section " << s;
  }
  // A bare "0" shows that child, "1" ends up hidden, and the unnamed "2" is hidden, whereas in the
  // hide-only rule below the unnamed "direction" stays visible.
  const pages::strip::StripSectionRule named =
      pages::strip::StripSectionRule::Parse("0, 1-true.1-false");
  EXPECT_TRUE(named.ChildVisible("0"));
  EXPECT_FALSE(named.ChildVisible("1"));
  EXPECT_FALSE(named.ChildVisible("2"));
  const pages::strip::StripSectionRule hiding =
      pages::strip::StripSectionRule::Parse("color-false");
  EXPECT_FALSE(hiding.ChildVisible("color"));
  EXPECT_TRUE(hiding.ChildVisible("direction"));
}

}  // namespace
}  // namespace korvane::testing
