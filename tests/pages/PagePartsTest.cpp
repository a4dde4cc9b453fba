// The pure rules of the mouse page's parts: the DPI step table of the skin text, the fire
// boxes' clamping, control name patterns and notification routing.
#include <gtest/gtest.h>

#include "pages/ControlNames.h"
#include "pages/DpiStageEditor.h"
#include "pages/FireSlotBoxes.h"
#include "pages/NotifyRouter.h"
#include "toolkit/CButtonUI.h"

namespace korvane::pages {
namespace {

// An entry is taken from the text before each comma, then one "0" is added per entry:
// "400,800,1600,3200" has three commas, so three entries and three zeros.
TEST(DpiStepTable, EntriesBeforeEachCommaThenAsManyZeros) {
  using Table = std::vector<std::string>;
  const std::vector<std::pair<std::string, Table>> cases = {
      {"400,800,1600,3200,", {"400", "800", "1600", "3200", "0", "0", "0", "0"}},
      // The text after the last comma is no entry.
      {"400,800,1600,3200", {"400", "800", "1600", "0", "0", "0"}},
      {"3200", {}},
      {"", {}},
      {",,", {"", "", "0", "0"}},
  };
  for (const auto& [text, table] : cases) {
    EXPECT_EQ(DpiStageEditor::BuildStepTable(text), table) << text;
  }
  EXPECT_EQ(DpiStageEditor::BuildStepTable("400,800,1600,3200,")[2], "1600");
}

TEST(FireBoxes, ClampWhileTyping) {
  // The maximum is returned when the text is above it or is a complete negative number; nullopt is
  // returned when the text is in range or is not a complete number ("", "-", "12a").
  const std::vector<std::tuple<std::string, int, std::optional<std::string>>> cases = {
      {"16", 15, "15"},    {"15", 15, std::nullopt}, {"-1", 15, "15"},
      {"5000", 4096, "4096"}, {"4096", 4096, std::nullopt}, {"", 15, std::nullopt},
      {"-", 15, std::nullopt}, {"12a", 15, std::nullopt},
      // A number too long for any integer is above every maximum.
      {"99999999999999999999999", 4096, "4096"},
  };
  for (const auto& [text, maximum, clamped] : cases) {
    EXPECT_EQ(FireSlotBoxes::Clamped(text, maximum), clamped) << text;
  }
}

TEST(ControlNames, PatternsTakeCodeAndNumber) {
  // The number fills %d and the code fills %s, whatever order they appear in.
  EXPECT_EQ(ControlName("result_DPI%d_check_%s", "4820", 3), "result_DPI3_check_4820");
  EXPECT_EQ(ControlName("profile_key_%s_%d", "4890", 12), "profile_key_4890_12");
  // A name with no placeholders comes back unchanged.
  EXPECT_EQ(ControlName("result_gun_key_switch_pro2", "4820"), "result_gun_key_switch_pro2");
}

TEST(NotifyRouter, RowsExpandToEveryNumberAndCompareWithoutCase) {
  struct Owner {
    void On(int number, toolkit::TNotifyUI&) { seen.push_back(number); }
    std::vector<int> seen;
  } owner;
  // One row: type "click", a name pattern expanded for the numbers 1 through 3, and the member
  // function to call with the matched number.
  const std::array<NotifyRow<Owner>, 1> rows{{{"click", "result_fire_count%d_%s", 1, 3, &Owner::On}}};
  NotifyRouter router;
  router.AddRows(&owner, rows, "4820");
  toolkit::CButtonUI sender;
  toolkit::TNotifyUI msg;
  msg.pSender = &sender;
  // The cases cover a match despite case differences, a number outside 1..3, a different
  // notification type, and another family's code; only the first is routed.
  for (const auto& [type, name, routed] :
       std::vector<std::tuple<std::string, std::string, bool>>{
           {"CLICK", "Result_Fire_Count2_4820", true},
           {"click", "result_fire_count4_4820", false},
           {"selectchanged", "result_fire_count1_4820", false},
           {"click", "result_fire_count3_4870", false}}) {
    msg.sType = type;
    sender.SetName(name);
    EXPECT_EQ(router.Dispatch(msg), routed) << type << " " << name;
  }
  // The handler ran once, with the number parsed from the matched name.
  EXPECT_EQ(owner.seen, std::vector<int>{2});
}

}  // namespace
}  // namespace korvane::pages
