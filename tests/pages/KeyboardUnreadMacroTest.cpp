// Keyboard macros a read could not bring back: the list keeps them as placeholders marked
// unread, the key dialog's renumbering leaves them in their slots, and the page's notices
// name them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "macros/KeyboardMacroList.h"
#include "pages/keyboard/KeyboardMacroNotices.h"
#include "pages/keyboard/KeyboardRecordNames.h"
#include "pages/keyedit/KeyboardKeyAssigner.h"

namespace korvane::pages {
namespace {

using config::KeyboardKeyKind;
using config::KeyboardKeyRecord;

// Three keys "KB_00".."KB_02" of profile 1 playing keyboard macros 0, 1, 2.
class UnreadMacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.SetKeyCount(3);
    for (int i = 0; i < 3; ++i) {
      KeyboardKeyRecord& key = Key(i);
      key.default_code = static_cast<std::uint8_t>(30 + i);
      key.current_code = static_cast<std::uint8_t>(192 + i);
      key.kind = KeyboardKeyKind::kMacro;
      key.macro_slot = i;
    }
  }
  KeyboardKeyRecord& Key(int i) { return store_.key_maps[0][config::KeyboardKeyName(i)]; }
  // Fills the list from a keyboard whose macro n reads as `names[n]` (nothing: refused).
  void Read(const std::vector<std::optional<std::string>>& names) {
    keyboard::FillKeyboardMacroList(
        store_,
        [names](int slot) -> std::optional<macros::MacroEntry> {
          if (!names[slot]) return std::nullopt;
          return macros::MacroEntry{*names[slot], {5, 0, 6}, macros::kNotInDevice};
        },
        list_);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : list_.entries()) names.push_back(entry ? entry->name : "<none>");
    return names;
  }
  std::vector<int> Codes() {
    return {Key(0).current_code, Key(1).current_code, Key(2).current_code};
  }

  config::KeyboardConfigK58 store_;
  macros::KeyboardMacroList list_;
};

// A refused read and a read without a name both leave a placeholder in the slot.
TEST_F(UnreadMacroTest, Fill_MarksRefusedAndNamelessMacrosUnread) {
  Read({"A", std::nullopt, ""});
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Macro 2", "Macro 3"}));
  EXPECT_FALSE(list_.UnreadSlot(list_.entries()[0]));
  EXPECT_EQ(list_.UnreadSlot(list_.entries()[1]), 1);
  EXPECT_EQ(list_.UnreadSlot(list_.entries()[2]), 2);
  EXPECT_EQ(keyboard::PlayedUnreadSlots(store_, list_), 0b110u);
  // A file macro that happens to carry the made-up name is not taken for it.
  EXPECT_EQ(list_.FindByName("Macro 2"), nullptr);

  // The next read starts afresh.
  Read({"A", "B", "C"});
  EXPECT_EQ(keyboard::PlayedUnreadSlots(store_, list_), 0u);
}

TEST_F(UnreadMacroTest, Rebuild_KeepsAnUnreadMacroInItsSlotWhileAKeyPlaysIt) {
  Read({"A", std::nullopt, "C"});
  KeyboardKeyAssigner assigner(store_, list_);
  KeyboardKeyAssigner::AssignKey(Key(0), 4, "A");
  assigner.RebuildMacroList();
  // A's place is free; "C" and the unread macro stay where the keyboard holds them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"<none>", "Macro 2", "C"}));
  EXPECT_EQ(Codes(), (std::vector<int>{4, 193, 194}));

  // The macros after it gone: the places below it stay empty until a macro comes.
  KeyboardKeyAssigner::AssignKey(Key(2), 5, "B");
  assigner.RebuildMacroList();
  EXPECT_EQ(Names(), (std::vector<std::string>{"<none>", "Macro 2"}));
  ASSERT_EQ(assigner.AssignMacro(Key(0), macros::MakeMacroEntry("N", {5, 0, 6})),
            KeyboardRefusal::kNone);
  assigner.RebuildMacroList();
  EXPECT_EQ(Names(), (std::vector<std::string>{"N", "Macro 2"}));
  EXPECT_EQ(Codes(), (std::vector<int>{192, 193, 5}));

  // Its last key given another macro: the slot is the user's to fill.
  ASSERT_EQ(assigner.AssignMacro(Key(1), macros::MakeMacroEntry("P", {5, 0, 6})),
            KeyboardRefusal::kNone);
  assigner.RebuildMacroList();
  EXPECT_EQ(Names(), (std::vector<std::string>{"N", "<none>", "P"}));
  EXPECT_EQ(keyboard::PlayedUnreadSlots(store_, list_), 0u);
}

TEST(KeyboardMacroNotices_Text, NamesTheMacrosCountingFromOne) {
  struct Case {
    unsigned slots;
    std::string unread;   // part of the notice after a read ("" = no notice)
    std::string skipped;  // part of the notice after a write
  };
  const std::vector<Case> cases = {
      {0, "", ""},
      {0b10, "Keyboard macro 2 could not be read.", "Keyboard macro 2 was not written"},
      {0b101, "Keyboard macros 1 and 3 could not be read.", "Keyboard macros 1 and 3 were not"},
      {0b101011, "Keyboard macros 1, 2, 4 and 6 could", "Keyboard macros 1, 2, 4 and 6 were"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    const std::string unread = keyboard::UnreadMacrosNotice(c.slots);
    const std::string skipped = keyboard::SkippedMacrosNotice(c.slots);
    EXPECT_EQ(unread.empty(), c.unread.empty());
    EXPECT_EQ(unread.rfind(c.unread, 0), 0u) << unread;
    EXPECT_EQ(skipped.rfind(c.skipped, 0), 0u) << skipped;
  }
}

}  // namespace
}  // namespace korvane::pages
