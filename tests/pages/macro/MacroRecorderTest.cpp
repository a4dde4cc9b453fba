// The recorder's rules: event sequences in, rows out, per family.
#include "pages/macro/MacroRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/MacroCodec.h"
#include "platform/InputHookTypes.h"

namespace korvane::pages::macro {
namespace {

using assign::DeviceFamily;
using platform::KeyboardHookEvent;
using platform::MouseHookEvent;

// Virtual keys.
constexpr std::uint32_t kVkA = 0x41;
constexpr std::uint32_t kVkB = 0x42;
constexpr std::uint32_t kVkLShift = 160;
constexpr std::uint32_t kVkLAlt = 164;
constexpr std::int32_t kKeyA = 4;  // key codes
constexpr std::int32_t kKeyB = 5;
// Key codes the recorder writes, not virtual keys: 0x41 (A) becomes 4 and left Shift 160 becomes
// 130.
constexpr std::int32_t kKeyLShift = 130;

// One desktop event at a server time.
struct Ev {
  // The kind decides whether Feed builds a mouse hook event or a keyboard one.
  enum Kind { kDown, kUp, kMouse } kind;
  std::uint32_t code;  // virtual key, or mouse message
  std::uint32_t time;
  // For X buttons the high 16 bits pick the button: 1u << 16 is the first and 2u << 16 the second.
  std::uint32_t mouse_data = 0;
};
Ev Down(std::uint32_t vk, std::uint32_t t) {
  return {Ev::kDown, vk, t};
}
Ev Up(std::uint32_t vk, std::uint32_t t) {
  return {Ev::kUp, vk, t};
}
Ev Mouse(std::uint32_t message, std::uint32_t t, std::uint32_t data = 0) {
  return {Ev::kMouse, message, t, data};
}

struct Row {
  std::uint8_t code;
  std::int32_t value;
  bool operator==(const Row&) const = default;
};
// Prints the code in hex, as the expected rows are written, so a failing comparison is easy to
// read.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << std::hex << int(row.code) << ":" << std::dec << row.value;
}

struct Case {
  const char* name;
  DeviceFamily family;
  DelayMode mode;
  std::vector<Ev> events;
  std::vector<Row> rows;  // after Stop
};

// Events go in in list order with their own times; a time of 0 leaves the timing to the recorder's
// clock.
void Feed(MacroRecorder& recorder, const std::vector<Ev>& events) {
  for (const Ev& ev : events) {
    if (ev.kind == Ev::kMouse) {
      MouseHookEvent event;
      event.message = ev.code;
      event.mouse_data = ev.mouse_data;
      event.time = ev.time;
      recorder.OnMouse(event);
    } else {
      KeyboardHookEvent event;
      event.message = ev.kind == Ev::kDown ? platform::kWmKeyDown : platform::kWmKeyUp;
      event.vk_code = ev.code;
      event.time = ev.time;
      recorder.OnKeyboard(event);
    }
  }
}

// Keeps only code and value, so comparisons ignore each row's text.
std::vector<Row> RowsOf(const std::vector<macros::MacroStep>& steps) {
  std::vector<Row> rows;
  for (const auto& step : steps) rows.push_back({step.code, step.value});
  return rows;
}

// Down rows carry 0x80 with the key: A down/up is 0x82/0x02 and a pause is 0xFE. In the first case
// the pause is 1050 - 1000 = 50, with none before the first row.
const Case kCases[] = {
    {"MeasuredPauseBetweenEventsNotBeforeFirst",
     DeviceFamily::k4820,
     DelayMode::kRecord,
     {Down(kVkA, 1000), Up(kVkA, 1050)},
     {{0x82, kKeyA}, {0xFE, 50}, {0x02, kKeyA}}},
    {"KeyRepeatAddsNothing",
     DeviceFamily::k4820,
     DelayMode::kNone,
     {Down(kVkA, 1), Down(kVkA, 30), Down(kVkA, 60), Up(kVkA, 90)},
     {{0x82, kKeyA}, {0x02, kKeyA}}},
    {"FixedPauseBeforeEveryEventButTheFirst",
     DeviceFamily::k4820,
     DelayMode::kFixed,
     {Down(kVkA, 1), Up(kVkA, 900), Mouse(platform::kWmLButtonDown, 901)},
     {{0x82, kKeyA}, {0xFE, 20}, {0x02, kKeyA}, {0xFE, 20}}},
    {"ButtonsAndExtraButtons",
     DeviceFamily::k4820,
     DelayMode::kNone,
     {Mouse(platform::kWmRButtonDown, 1), Mouse(platform::kWmRButtonUp, 2),
      Mouse(platform::kWmXButtonDown, 3, 1u << 16), Mouse(platform::kWmXButtonUp, 4, 1u << 16),
      Mouse(platform::kWmXButtonDown, 5, 2u << 16), Mouse(platform::kWmXButtonUp, 6, 2u << 16)},
     {{0xA2, 0xA2}, {0x22, 0x22}, {0xA8, 0xA8}, {0x28, 0x28}, {0xB0, 0xB0}, {0x30, 0x30}}},
    {"WheelAddsNothing",
     DeviceFamily::k4820,
     DelayMode::kRecord,
     {Mouse(platform::kWmMouseWheel, 5), Down(kVkA, 10), Mouse(platform::kWmMouseWheel, 20),
      Up(kVkA, 30)},
     {{0x82, kKeyA}, {0xFE, 20}, {0x02, kKeyA}}},
    {"ShiftHeldAtStopLosesItsPress",
     DeviceFamily::k4820,
     DelayMode::kNone,
     {Down(kVkLShift, 1), Down(kVkA, 2), Up(kVkA, 3)},
     {{0x82, kKeyA}, {0x02, kKeyA}}},
    {"KeyHeldAtStartKeepsItsRows",
     DeviceFamily::k4820,
     DelayMode::kNone,
     {Up(kVkA, 1), Down(kVkA, 2), Up(kVkA, 3)},
     {{0x02, kKeyA}, {0x82, kKeyA}, {0x02, kKeyA}}},
    // Alt is modifier 4 and A is key 4: the held Alt goes, the matched A stays.
    {"AltAndKeyFourCountApart",
     DeviceFamily::k4820,
     DelayMode::kNone,
     {Down(kVkLAlt, 1), Down(kVkA, 2), Up(kVkA, 3)},
     {{0x82, kKeyA}, {0x02, kKeyA}}},
    {"ButtonHeldAtStopLosesItsPressOnly",
     DeviceFamily::k4820,
     DelayMode::kNone,
     {Mouse(platform::kWmLButtonDown, 1), Mouse(platform::kWmLButtonUp, 2),
      Mouse(platform::kWmLButtonDown, 3)},
     {{0xA1, 0xA1}, {0x21, 0x21}}},
    {"LongPauseIsClamped",
     DeviceFamily::k4820,
     DelayMode::kRecord,
     {Down(kVkA, 1000), Up(kVkA, 71000)},
     {{0x82, kKeyA}, {0xFE, 65534}, {0x02, kKeyA}}},
    {"PauseAcrossServerTimeWrap",
     DeviceFamily::k4890,
     DelayMode::kRecord,
     {Down(kVkB, 0xFFFFFFF0u), Up(kVkB, 0x10)},
     {{0x82, kKeyB}, {0xFE, 32}, {0x02, kKeyB}}},
    {"Family27QLikeMouse48xxInRows",
     DeviceFamily::k27Q,
     DelayMode::kRecord,
     {Down(kVkA, 100), Up(kVkA, 180)},
     {{0x82, kKeyA}, {0xFE, 80}, {0x02, kKeyA}}},
    // K58: keys (modifiers too) as 81/01 with key codes, buttons as 82/02 with their bit,
    // measured pauses in eighths.
    {"KeyboardCodesAndEighths",
     DeviceFamily::kK58,
     DelayMode::kRecord,
     {Down(kVkLShift, 0), Down(kVkA, 80), Up(kVkA, 160), Up(kVkLShift, 164),
      Mouse(platform::kWmLButtonDown, 244), Mouse(platform::kWmLButtonUp, 250)},
     {{0x81, kKeyLShift},
      {0xFE, 10},
      {0x81, kKeyA},
      {0xFE, 10},
      {0x01, kKeyA},
      {0xFE, 0},
      {0x01, kKeyLShift},
      {0xFE, 10},
      {0x82, 1},
      {0xFE, 0},
      {0x02, 1}}},
    {"KeyboardHeldButtonRemoved",
     DeviceFamily::kK58,
     DelayMode::kNone,
     {Down(kVkA, 1), Up(kVkA, 2), Mouse(platform::kWmRButtonDown, 3)},
     {{0x81, kKeyA}, {0x01, kKeyA}}},
};

class RecorderCase : public ::testing::TestWithParam<Case> {};

TEST_P(RecorderCase, RowsAfterStop) {
  const Case& c = GetParam();
  platform::FakeClock clock;
  // The tests drive the fake clock themselves; no row text context is given.
  MacroRecorder recorder(RecorderRulesOf(c.family), clock, {});
  recorder.SetDelayMode(c.mode);
  recorder.SetFixedDelay(20);
  // The argument is the byte count that room is measured from; Start also counts the pointer as
  // over the record button.
  recorder.Start(5);
  // Without this, clicks would count as hits on the record button and be dropped; see
  // ClickOnRecordButtonAddsNothing.
  recorder.SetOverRecordButton(false);
  Feed(recorder, c.events);
  EXPECT_EQ(RowsOf(recorder.Stop()), c.rows);
  EXPECT_FALSE(recorder.Recording());
}

// Each case is named after its `name` field, so the names must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Families, RecorderCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MacroRecorder_Buttons, ClickOnRecordButtonAddsNothing) {
  platform::FakeClock clock;
  MacroRecorder recorder(RecorderRulesOf(DeviceFamily::k4820), clock, {});
  recorder.Start(5);  // the pointer is on the button that started it
  Feed(recorder, {Mouse(platform::kWmLButtonDown, 1), Mouse(platform::kWmLButtonUp, 2)});
  // The press and release made over the record button are both dropped.
  EXPECT_TRUE(recorder.Rows().empty());
  recorder.SetOverRecordButton(false);
  Feed(recorder, {Mouse(platform::kWmLButtonDown, 3)});
  EXPECT_EQ(recorder.Rows().size(), 1u);
}

TEST(MacroRecorder_Idle, EventsBeforeStartAddNothing) {
  platform::FakeClock clock;
  MacroRecorder recorder(RecorderRulesOf(DeviceFamily::k4820), clock, {});
  Feed(recorder, {Down(kVkA, 1), Up(kVkA, 2)});
  EXPECT_TRUE(recorder.Rows().empty());
  // State() is 0 before Start.
  EXPECT_EQ(recorder.State(), 0);
}

TEST(MacroRecorder_Time, EventWithoutTimeIsTimedByTheClock) {
  platform::FakeClock clock(5000);
  MacroRecorder recorder(RecorderRulesOf(DeviceFamily::k4820), clock, {});
  recorder.Start(5);
  // A hook time of 0 makes the recorder read the clock: 5000 here, then 5125 after the advance,
  // giving the pause of 125.
  Feed(recorder, {Down(kVkA, 0)});
  clock.Advance(125);
  Feed(recorder, {Up(kVkA, 0)});
  EXPECT_EQ(RowsOf(recorder.Rows())[1], (Row{0xFE, 125}));
}

TEST(MacroRecorder_Texts, RowsCarryTheirTexts) {
  platform::FakeClock clock;
  macros::RowTextContext texts;
  // Only "*054" is translated, to "Left"; any other id is shown as is.
  texts.texts = [](std::string_view id) { return id == "*054" ? "Left" : std::string(id); };
  MacroRecorder recorder(RecorderRulesOf(DeviceFamily::k4820), clock, texts);
  std::vector<std::string> shown;
  // The listener sees each row as it is added, the pause included.
  recorder.SetRowListener([&](const macros::MacroStep& row) { shown.push_back(row.text); });
  recorder.Start(5);
  recorder.SetOverRecordButton(false);
  Feed(recorder, {Down(kVkLShift, 10), Mouse(platform::kWmLButtonDown, 60)});
  // Keys and buttons use icon 2 and pauses use icon 0; the pause is 60 - 10 = 50 ms.
  EXPECT_EQ(shown, (std::vector<std::string>{"{x 4}{i Image\\macroicons.png 18 2}{x 4}Shift",
                                             "{x 4}{i Image\\macroicons.png 18 0}{x 4}50 ms",
                                             "{x 4}{i Image\\macroicons.png 18 2}{x 4}Left"}));
}

// A full macro stops taking events, says so, and still fits its data field.
struct FullCase {
  DeviceFamily family;
  std::size_t base;
  // Rows left after Stop once the room from `base` has run out.
  std::size_t expected_rows;
};

class RecorderFull : public ::testing::TestWithParam<FullCase> {};

TEST_P(RecorderFull, StopsAtTheRoomLimit) {
  const FullCase c = GetParam();
  platform::FakeClock clock;
  MacroRecorder recorder(RecorderRulesOf(c.family), clock, {});
  recorder.SetDelayMode(DelayMode::kNone);
  recorder.Start(c.base);
  std::uint32_t t = 1;
  // 400 press/release pairs are far more than any family takes, so every case gets to the limit.
  for (int i = 0; i < 400; ++i) {
    Feed(recorder, {Down(kVkA, t++), Up(kVkA, t++)});
  }
  EXPECT_TRUE(recorder.Full());
  // Being full does not end the recording; Stop still has to be called.
  EXPECT_TRUE(recorder.Recording());
  const auto rows = recorder.Stop();
  // For the 4820, 5 + 2 * 108 = 221 reaches the limit, so 108 rows are left.
  EXPECT_EQ(rows.size(), c.expected_rows);
  macros::MacroSteps steps;
  steps.rows = rows;
  // Serialized as one counted loop, to check that the recorded rows fit in a real macro.
  steps.loop = {macros::LoopMode::kCount, 1};
  const auto data = macros::SerializeMacroSteps(c.family, steps);
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(macros::FitsDataField(c.family, *data));
}

INSTANTIATE_TEST_SUITE_P(Families, RecorderFull,
                         ::testing::Values(FullCase{DeviceFamily::k4820, 5, 108},  // 5 + 2n >= 221
                                           FullCase{DeviceFamily::k4890, 4, 240},  // 4 + 2n >= 485
                                           FullCase{DeviceFamily::k27Q, 13, 106},  // 13 + 2n >= 224
                                           FullCase{DeviceFamily::kK58, 0,
                                                    68}));  // 2n >= 137, last press held

// Recording until the macro is full, with pauses, buttons and keys in every mix: however the
// events fall, the encoded macro stays below the family's limit in every loop setting the
// panel may give it, so its record is never cut.
enum class Pattern { kKeys, kClicks, kClickThenKeys };

std::vector<Ev> EventsOf(Pattern pattern) {
  std::vector<Ev> events;
  std::uint32_t t = 1;
  const auto key_pairs = [&](int pairs) {
    for (int i = 0; i < pairs; ++i) {
      // Events are 10 ms apart, so in record mode each pause is 10.
      events.push_back(Down(kVkA, t += 10));
      events.push_back(Up(kVkA, t += 10));
    }
  };
  switch (pattern) {
    case Pattern::kKeys:
      key_pairs(300);
      break;
    case Pattern::kClicks:
      for (int i = 0; i < 300; ++i) {
        events.push_back(Mouse(platform::kWmLButtonDown, t += 10));
        events.push_back(Mouse(platform::kWmLButtonUp, t += 10));
      }
      break;
    case Pattern::kClickThenKeys:
      // A press, a click, then key events of 5 bytes each (pause and key): on the 4890 the
      // count reaches 484 bytes, where a room check of 3 bytes still lets 5 more in.
      events.push_back(Down(kVkA, t += 10));
      events.push_back(Mouse(platform::kWmRButtonDown, t += 10));
      events.push_back(Mouse(platform::kWmRButtonUp, t += 10));
      events.push_back(Up(kVkA, t += 10));
      key_pairs(300);
      break;
  }
  return events;
}

struct LimitCase {
  DeviceFamily family;
  DelayMode mode;
  Pattern pattern;
};

class RecorderLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RecorderLimit, EncodedMacroStaysBelowTheLimitInEveryLoopSetting) {
  const LimitCase c = GetParam();
  const RecorderRules& rules = RecorderRulesOf(c.family);
  platform::FakeClock clock;
  MacroRecorder recorder(rules, clock, {});
  recorder.SetDelayMode(c.mode);
  recorder.SetFixedDelay(20);
  // Room is measured from the base that includes the loop bytes, so any loop setting chosen later
  // still fits.
  recorder.Start(rules.base_with_loop);
  recorder.SetOverRecordButton(false);
  Feed(recorder, EventsOf(c.pattern));
  EXPECT_TRUE(recorder.Full());
  macros::MacroSteps steps;
  steps.rows = recorder.Stop();
  ASSERT_FALSE(steps.rows.empty());
  using macros::LoopMode;
  // Every loop mode with both end modes; the size has to stay strictly below the family's limit
  // each time.
  for (const LoopMode loop : {LoopMode::kNone, LoopMode::kCount, LoopMode::kAll,
                              LoopMode::kStopAnyKey, LoopMode::kStop, LoopMode::kContinue}) {
    for (const macros::EndMode end : {macros::EndMode::kContinue, macros::EndMode::kStop}) {
      steps.loop = {loop, 1};
      steps.end = end;
      const auto data = macros::SerializeMacroSteps(c.family, steps);
      ASSERT_TRUE(data.has_value());
      EXPECT_LT(data->size(), rules.limit) << "loop mode " << static_cast<int>(loop);
      EXPECT_TRUE(macros::FitsDataField(c.family, *data));
    }
  }
}

// Six families, three delay modes and three patterns give 54 cases.
std::vector<LimitCase> LimitCases() {
  std::vector<LimitCase> cases;
  for (const DeviceFamily family :
       {DeviceFamily::kK58, DeviceFamily::k27Q, DeviceFamily::k27QDriver, DeviceFamily::k4820,
        DeviceFamily::k4870, DeviceFamily::k4890}) {
    for (const DelayMode mode : {DelayMode::kRecord, DelayMode::kFixed, DelayMode::kNone}) {
      for (const Pattern pattern : {Pattern::kKeys, Pattern::kClicks, Pattern::kClickThenKeys})
        cases.push_back({family, mode, pattern});
    }
  }
  return cases;
}

// Names are built from the family code and the mode and pattern numbers, which keeps each of the
// 54 cases unique.
INSTANTIATE_TEST_SUITE_P(Families, RecorderLimit, ::testing::ValuesIn(LimitCases()),
                         [](const auto& info) {
                           return std::string(assign::FamilyCode(info.param.family)) + "_mode" +
                                  std::to_string(static_cast<int>(info.param.mode)) + "_pattern" +
                                  std::to_string(static_cast<int>(info.param.pattern));
                         });

}  // namespace
}  // namespace korvane::pages::macro
