// The keyboard's key dialog driven as a user drives it: opened on a key record of the K58
// store over the main window, the user picks a category, presses keys on the desktop's
// keyboard (injected through the input hooks) or picks an item, and confirms. The record,
// the combination table and the keyboard's stored macro list are checked afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroEntry.h"
#include "pages/keyedit/KeyEdit.h"
#include "platform/FakeInputSource.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CListUI.h"

namespace korvane::testing {
namespace {

using config::KeyboardCombination;
using config::KeyboardKeyKind;
using config::KeyboardKeyRecord;
using Modal = std::function<void(toolkit::TestDriver&, toolkit::CWindowWnd&)>;

constexpr uint32_t kVkA = 65;
constexpr uint32_t kVkB = 66;
constexpr uint32_t kVkC = 67;
constexpr uint32_t kVkD = 68;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kVkReturn = 13;
constexpr std::size_t kKeys = 20;
constexpr std::size_t kFileMacros = 8;

class KeyboardKeyEdit : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(app_.Devices().Plug("k58").ok);
    ASSERT_TRUE(app_.Start());
    ResetStore();
  }

  void ResetStore() {
    warnings_.clear();
    // A small keyboard: keys "KB_00".. with the defaults A, B, C, ..., the Fn layer F1..F12.
    store_ = config::KeyboardConfigK58{};
    store_.SetKeyCount(kKeys);
    store_.SetFnCount();
    for (std::size_t p = 0; p < config::kKeyboardProfileCount; ++p) {
      for (std::size_t i = 0; i < kKeys; ++i) {
        const auto code = static_cast<std::uint8_t>(4 + i);
        const std::string name(1, static_cast<char>('A' + i));
        store_.key_maps[p][store_.key_names[i]] = {code, code, KeyboardKeyKind::kKey,
                                                   -1,   name, name};
      }
      for (std::size_t i = 0; i < store_.fn_names.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(58 + i);
        const std::string name = "F" + std::to_string(i + 1);
        store_.fn_maps[p][store_.fn_names[i]] = {code, code, KeyboardKeyKind::kKey, -1, name, name};
      }
    }
    // The macro file store offers M1..M8; the keyboard holds none yet.
    auto& macros = Macros();
    macros.file_list.entries.clear();
    for (std::size_t i = 1; i <= kFileMacros; ++i)
      macros.file_list.entries.push_back(macros::MakeMacroEntry("M" + std::to_string(i), {1}));
    macros.file_store_loaded = true;
    macros.keyboard.entries().clear();
  }

  static macros::FamilyMacros& Macros() {
    return macros::FamilyMacros::Of(assign::DeviceFamily::kK58);
  }

  KeyboardKeyRecord& Key(int profile, int index) {
    return store_.key_maps[profile][config::KeyboardKeyName(index)];
  }
  KeyboardKeyRecord& Fn(int profile, int number) {
    return store_.fn_maps[profile]["FN_" + std::to_string(number)];
  }

  // Makes `record` play file macro `file` as if assigned before (appended to the list).
  void StoreMacro(KeyboardKeyRecord& record, std::size_t file) {
    auto& list = Macros().keyboard.entries();
    list.push_back(Macros().file_list.entries[file]);
    record.kind = KeyboardKeyKind::kMacro;
    record.macro_slot = static_cast<int>(list.size() - 1);
    record.current_code = static_cast<std::uint8_t>(192 + list.size() - 1);
    record.display_name = list.back()->name;
  }

  // Makes `record` a combination with `text` and `bytes` as if assigned before.
  void StoreCombination(KeyboardKeyRecord& record, const std::string& text,
                        KeyboardCombination bytes) {
    store_.combinations.push_back(bytes);
    record.kind = KeyboardKeyKind::kCombination;
    record.current_code = static_cast<std::uint8_t>(224 + store_.combinations.size() - 1);
    record.display_name = text;
  }

  // Opens the dialog on a record and runs `in_dialog` inside it; true when it changed.
  bool Edit(pages::KeyboardMap map, int profile, const std::string& record, Modal in_dialog) {
    pages::KeyboardKeyEditContext context;
    context.parent = &app_.Frame();
    context.hooks = &app_.Frame().Hooks();
    context.store = &store_;
    context.profile = profile;
    context.map = map;
    context.record = record;
    context.warn = [this](const std::string& text) { warnings_.push_back(text); };
    app_.Driver().OnNextModal(std::move(in_dialog));
    const bool changed = pages::EditKeyboardKey(std::move(context));
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
    return changed;
  }
  bool EditKey(int index, Modal in_dialog, int profile = 0) {
    return Edit(pages::KeyboardMap::kKeys, profile, config::KeyboardKeyName(index),
                std::move(in_dialog));
  }

  void Press(uint32_t vk, uint32_t time) {
    app_.Input().InjectKeyboard({platform::kWmKeyDown, vk, 0, 0, time});
    app_.Input().InjectKeyboard({platform::kWmKeyUp, vk, 0, platform::kLlkhfUp, time + 30});
    app_.Driver().PumpUntilIdle();
  }

  static std::string Text(toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog,
                          const std::string& name) {
    auto* control = driver.Find(dialog, name);
    return control != nullptr ? control->GetText() : "<missing>";
  }

  static Modal Pick(const std::string& option, const std::string& list, int index,
                    const std::string& button = "btn_ok") {
    return [=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, option));
      ASSERT_TRUE(driver.PickListItem(dialog, list, index));
      ASSERT_TRUE(driver.Click(dialog, button));
    };
  }
  // Presses the keys (virtual key, time) in the key category, then OK.
  Modal Keys(std::vector<std::pair<uint32_t, uint32_t>> keys, std::vector<std::string> boxes = {}) {
    return [=, this](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, "key_setting"));
      for (const std::string& box : boxes) ASSERT_TRUE(driver.Click(dialog, box));
      for (const auto& [vk, time] : keys) Press(vk, time);
      ASSERT_TRUE(driver.Click(dialog, "btn_ok"));
    };
  }

  std::vector<std::string> MacroNames() const {
    std::vector<std::string> names;
    for (const auto& entry : Macros().keyboard.entries())
      names.push_back(entry ? entry->name : std::string());
    return names;
  }

  AppHarness app_;
  config::KeyboardConfigK58 store_;
  std::vector<std::string> warnings_;
};

// Each category gives the record its code, kind and name.
TEST_F(KeyboardKeyEdit, EachCategoryGivesTheRecordItsCodeKindAndName) {
  struct Case {
    std::string what;
    std::function<Modal(KeyboardKeyEdit&)> dialog;
    int code;
    KeyboardKeyKind kind;
    std::string name;
    std::vector<KeyboardCombination> combinations;
  };
  const std::vector<Case> cases = {
      {"plain key",
       [](auto& t) {
         return t.Keys({{kVkC, 1000}});
       },
       6,
       KeyboardKeyKind::kKey,
       "C",
       {}},
      {"keys 600 ms apart: the second alone",
       [](auto& t) {
         return t.Keys({{kVkC, 1000}, {kVkD, 1600}});
       },
       7,
       KeyboardKeyKind::kKey,
       "D",
       {}},
      {"chord",
       [](auto& t) {
         return t.Keys({{kVkA, 1000}, {kVkB, 1300}});
       },
       224,
       KeyboardKeyKind::kCombination,
       "A+B",
       {{4, 5}}},
      {"modifier combination",
       [](auto& t) {
         return t.Keys({{kVkA, 1000}}, {"shift_check", "ctrl_check"});
       },
       224,
       KeyboardKeyKind::kCombination,
       "Ctrl+Shift+A",
       {{0x83, 4}}},
      {"modifiers without a key change nothing",
       [](auto& t) { return t.Keys({}, {"alt_check"}); },
       29,
       KeyboardKeyKind::kKey,
       "Z",
       {}},
      {"macro",
       [](auto&) { return Pick("macro_setting", "result_macro_value", 1); },
       192,
       KeyboardKeyKind::kMacro,
       "M2",
       {}},
      {"multimedia",
       [](auto&) { return Pick("multimedia_setting", "result_mulitmedia_value", 4); },
       164,
       KeyboardKeyKind::kMultimedia,
       "Mute",
       {}},
      {"reset to default",
       [](auto&) { return Pick("multimedia_setting", "result_mulitmedia_value", 4, "btn_reset"); },
       5,
       KeyboardKeyKind::kKey,
       "B",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStore();
    KeyboardKeyRecord& record = Key(0, 1);
    record.current_code = 29;
    record.display_name = "Z";
    Edit(pages::KeyboardMap::kKeys, 0, "KB_01", c.dialog(*this));
    EXPECT_EQ(record.current_code, c.code);
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.display_name, c.name);
    EXPECT_EQ(store_.combinations, c.combinations);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_FALSE(app_.Input().Started());
  }
}

TEST_F(KeyboardKeyEdit, HookRunsOnlyInTheKeyCategoryAndCancelChangesNothing) {
  for (const char* button : {"btn_cancel", "btn_colse"}) {
    EXPECT_FALSE(EditKey(1, [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_EQ(Text(driver, dialog, "current_value"), "Key: B");
      EXPECT_TRUE(app_.Input().Started());  // the key category is selected on opening
      ASSERT_TRUE(driver.Click(dialog, "macro_setting"));
      EXPECT_FALSE(app_.Input().Started());
      ASSERT_TRUE(driver.Click(dialog, "key_setting"));
      EXPECT_TRUE(app_.Input().Started());
      ASSERT_TRUE(driver.Click(dialog, "ctrl_check"));
      EXPECT_EQ(Text(driver, dialog, "result_key_value"), "Ctrl");
      Press(kVkA, 1000);
      EXPECT_EQ(Text(driver, dialog, "result_key_value"), "Ctrl+A");
      // Ticking a box after a combination starts a new one from that modifier.
      ASSERT_TRUE(driver.Click(dialog, "alt_check"));
      EXPECT_EQ(Text(driver, dialog, "result_key_value"), "Alt");
      ASSERT_TRUE(driver.Click(dialog, "alt_check"));  // both boxes cleared again
      ASSERT_TRUE(driver.Click(dialog, "ctrl_check"));
      // Escape and Enter are keys like the others; they do not close the dialog.
      Press(kVkEscape, 3000);
      EXPECT_EQ(Text(driver, dialog, "result_key_value"), "Esc");
      Press(kVkReturn, 4000);
      EXPECT_EQ(Text(driver, dialog, "result_key_value"), "Enter");
      EXPECT_TRUE(dialog.IsWindow());
      ASSERT_TRUE(driver.Click(dialog, button));
    }));
    EXPECT_FALSE(app_.Input().Started());
    EXPECT_EQ(Key(0, 1).current_code, 5);
    EXPECT_TRUE(store_.combinations.empty());
  }
}

TEST_F(KeyboardKeyEdit, FnListSwitchesToTheChosenFnRecord) {
  EXPECT_TRUE(Edit(pages::KeyboardMap::kFn, 1, "FN_1",
                   [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
                     EXPECT_EQ(Text(driver, dialog, "current_value"), "Key: F1");
                     ASSERT_TRUE(driver.PickListItem(dialog, "FN_key_setting", 2));
                     EXPECT_EQ(Text(driver, dialog, "current_value"), "Key: F3");
                     Press(kVkA, 1000);
                     ASSERT_TRUE(driver.Click(dialog, "btn_ok"));
                   }));
  EXPECT_EQ(Fn(1, 3).current_code, 4);
  EXPECT_EQ(Fn(1, 1).current_code, 58);
  EXPECT_EQ(Fn(0, 3).current_code, 60);
}

// The Fn list shows the entry the dialog was opened on.
TEST_F(KeyboardKeyEdit, FnListShowsTheEditedEntry) {
  EXPECT_FALSE(Edit(pages::KeyboardMap::kFn, 0, "FN_5",
                    [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
                      auto* list = toolkit::InterfaceOf<toolkit::CListUI>(
                          driver.Find(dialog, "FN_key_setting"), "List");
                      ASSERT_NE(list, nullptr);
                      EXPECT_EQ(list->GetCurSel(), 4);
                      EXPECT_EQ(Text(driver, dialog, "current_value"), "Key: F5");
                      ASSERT_TRUE(driver.Click(dialog, "btn_cancel"));
                    }));
}

// The new combination becomes entry 0; the other combination keys of all four maps follow
// in visiting order, keep their bytes, and keys with the same text share an entry.
TEST_F(KeyboardKeyEdit, CombinationTableIsRebuiltAroundTheNewEntry) {
  StoreCombination(Key(0, 0), "A+B", {4, 5});
  StoreCombination(Key(0, 2), "Ctrl+C", {0x81, 6});
  StoreCombination(Fn(1, 1), "Alt+D", {0x84, 7});
  Key(1, 3).kind = KeyboardKeyKind::kCombination;  // profile 2 shares A+B
  Key(1, 3).current_code = 224;
  Key(1, 3).display_name = "A+B";

  EXPECT_TRUE(EditKey(1, Keys({{kVkC, 1000}, {kVkD, 1200}})));
  EXPECT_EQ(store_.combinations,
            (std::vector<KeyboardCombination>{{6, 7}, {4, 5}, {0x81, 6}, {0x84, 7}}));
  EXPECT_EQ(Key(0, 1).current_code, 224);
  EXPECT_EQ(Key(0, 0).current_code, 225);
  EXPECT_EQ(Key(0, 2).current_code, 226);
  EXPECT_EQ(Key(1, 3).current_code, 225);
  EXPECT_EQ(Fn(1, 1).current_code, 227);

  // Giving "Ctrl+C"'s key an existing text frees its own entry and reuses the other.
  EXPECT_TRUE(EditKey(2, Keys({{kVkA, 2000}, {kVkB, 2100}})));
  EXPECT_EQ(store_.combinations, (std::vector<KeyboardCombination>{{4, 5}, {6, 7}, {0x84, 7}}));
  EXPECT_EQ(Key(0, 2).current_code, 224);
  EXPECT_EQ(Key(0, 0).current_code, 224);
  EXPECT_EQ(Key(1, 3).current_code, 224);
  EXPECT_EQ(Key(0, 1).current_code, 225);
  EXPECT_EQ(Fn(1, 1).current_code, 226);
}

// Keys read from the keyboard carry a combination code but no name yet: they are entered
// by the name of their entry's bytes, so two different combinations never merge.
TEST_F(KeyboardKeyEdit, CombinationKeysReadFromTheKeyboardKeepTheirOwnEntries) {
  StoreCombination(Key(0, 0), "", {0x81, 4});
  StoreCombination(Key(0, 2), "", {4, 5});
  Key(1, 0) = Key(0, 2);  // the same combination in profile 2
  EXPECT_TRUE(EditKey(1, Keys({{kVkC, 1000}, {kVkD, 1200}})));
  EXPECT_EQ(store_.combinations, (std::vector<KeyboardCombination>{{6, 7}, {0x81, 4}, {4, 5}}));
  EXPECT_EQ(Key(0, 0).current_code, 225);
  EXPECT_EQ(Key(0, 0).display_name, "Ctrl+A");
  EXPECT_EQ(Key(0, 2).current_code, 226);
  EXPECT_EQ(Key(1, 0).current_code, 226);
  EXPECT_EQ(Key(1, 0).display_name, "A+B");
}

TEST_F(KeyboardKeyEdit, SeventeenthCombinationIsRefusedAndNothingChanges) {
  for (int i = 0; i < 16; ++i) {
    StoreCombination(Key(0, i), "Ctrl+" + std::to_string(i),
                     {0x81, static_cast<std::uint8_t>(30 + i)});
  }
  const auto table = store_.combinations;
  EXPECT_FALSE(EditKey(16, Keys({{kVkA, 1000}, {kVkB, 1100}})));
  EXPECT_EQ(warnings_, std::vector<std::string>{"*221"});
  EXPECT_EQ(Key(0, 16).current_code, 20);
  EXPECT_EQ(Key(0, 16).kind, KeyboardKeyKind::kKey);
  EXPECT_EQ(store_.combinations, table);

  // A key that holds one of the sixteen may take a new one: its own entry is free.
  EXPECT_TRUE(EditKey(5, Keys({{kVkA, 2000}, {kVkB, 2100}})));
  EXPECT_EQ(store_.combinations.size(), 16u);
  EXPECT_EQ(store_.combinations[0], (KeyboardCombination{4, 5}));
  EXPECT_EQ(Key(0, 5).current_code, 224);
  EXPECT_EQ(Key(0, 0).current_code, 225);
}

TEST_F(KeyboardKeyEdit, SeventhMacroIsRefusedButAStoredOneIsReused) {
  for (int i = 0; i < 6; ++i) StoreMacro(Key(0, i), static_cast<std::size_t>(i));
  const std::vector<std::string> six{"M1", "M2", "M3", "M4", "M5", "M6"};
  EXPECT_FALSE(EditKey(6, Pick("macro_setting", "result_macro_value", 6)));
  EXPECT_EQ(warnings_, std::vector<std::string>{"*080"});
  EXPECT_EQ(Key(0, 6).current_code, 10);
  EXPECT_EQ(MacroNames(), six);

  EXPECT_TRUE(EditKey(6, Pick("macro_setting", "result_macro_value", 2)));
  EXPECT_EQ(Key(0, 6).current_code, 194);
  EXPECT_EQ(Key(0, 6).display_name, "M3");
  EXPECT_EQ(MacroNames(), six);
  EXPECT_EQ(warnings_.size(), 1u);
}

// The keyboard's keys keep the codes they were written with until the next write: every
// confirmation leaves a macro that keys still play at its place, so a write the keyboard
// takes only in part never points a kept key at another macro.
TEST_F(KeyboardKeyEdit, StoredMacrosKeepTheirPlaces) {
  StoreMacro(Key(1, 0), 0);  // profile 2 "KB_00": M1
  StoreMacro(Fn(0, 2), 1);   // profile 1 "FN_2": M2
  StoreMacro(Key(0, 2), 2);  // profile 1 "KB_02": M3
  ASSERT_EQ(MacroNames(), (std::vector<std::string>{"M1", "M2", "M3"}));

  EXPECT_TRUE(EditKey(1, [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    ASSERT_TRUE(driver.Click(dialog, "macro_setting"));
    ASSERT_TRUE(driver.PickListItem(dialog, "result_macro_value", 3));
    ASSERT_TRUE(driver.Click(dialog, "btn_ok"));
  }));
  EXPECT_EQ(MacroNames(), (std::vector<std::string>{"M1", "M2", "M3", "M4"}));
  EXPECT_EQ(Key(1, 0).current_code, 192);
  EXPECT_EQ(Fn(0, 2).current_code, 193);
  EXPECT_EQ(Key(0, 2).current_code, 194);
  EXPECT_EQ(Key(0, 1).current_code, 195);

  // Resetting a key frees its macro's place; the others stay where the keyboard has them.
  EXPECT_TRUE(Edit(pages::KeyboardMap::kFn, 0, "FN_2", [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_EQ(Text(driver, dialog, "current_value"), "Macro: M2");
    ASSERT_TRUE(driver.Click(dialog, "btn_reset"));
  }));
  EXPECT_EQ(MacroNames(), (std::vector<std::string>{"M1", "", "M3", "M4"}));
  EXPECT_EQ(Key(1, 0).current_code, 192);
  EXPECT_EQ(Key(0, 2).current_code, 194);
  EXPECT_EQ(Key(0, 1).current_code, 195);

  // The next macro given fills the free place.
  EXPECT_TRUE(EditKey(3, [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    ASSERT_TRUE(driver.Click(dialog, "macro_setting"));
    ASSERT_TRUE(driver.PickListItem(dialog, "result_macro_value", 1));
    ASSERT_TRUE(driver.Click(dialog, "btn_ok"));
  }));
  EXPECT_EQ(MacroNames(), (std::vector<std::string>{"M1", "M2", "M3", "M4"}));
  EXPECT_EQ(Key(0, 3).current_code, 193);
}

}  // namespace
}  // namespace korvane::testing
