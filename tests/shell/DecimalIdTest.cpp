// Decimal ids of the skin's vid/pid controls.
#include <gtest/gtest.h>

#include "shell/DecimalId.h"

namespace korvane::shell {
namespace {

TEST(DecimalId_Parse, FollowsTheSystemRules) {
  // Leading blanks and a sign are skipped, digits stop at the first other character ("4 2" gives
  // 4), no leading digit gives 0, and values beyond the int32 range clamp to its ends.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"18464", 18464},
      {"  42abc", 42},
      {"\t+7", 7},
      {"-12", -12},
      {"", 0},
      {"abc", 0},
      {"  ", 0},
      {"4 2", 4},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(ParseDecimalId(text), value) << "'" << text << "'";
}

}  // namespace
}  // namespace korvane::shell
