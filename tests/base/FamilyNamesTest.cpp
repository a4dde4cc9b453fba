// Family names on the command line: every spelling the tools once printed is accepted.
#include <gtest/gtest.h>

#include "base/FamilyNames.h"

namespace korvane::base {
namespace {

// Indexes run k58 0, 27q 1, 27q-driver 2, 4820 3, 4870 4, 4890 5. "-", "_", " " or nothing may
// join 27q and driver, in any case. Separators alone, unknown numbers, extra characters or
// "driver" alone give no family.
TEST(FamilyNames_Parse, AcceptsEverySpellingWithoutRegardToCase) {
  struct Case {
    const char* text;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {"27q-driver", 2},
      {"27Q_Driver", 2},
      {"27Q Driver", 2},
      {"27qdriver", 2},
      {"27Q-DRIVER", 2},
      {"27q", 1},
      {"27Q", 1},
      {"k58", 0},
      {"K58", 0},
      {"4820", 3},
      {"4870", 4},
      {"4890", 5},
      {"", std::nullopt},
      {"-_ ", std::nullopt},
      {"4830", std::nullopt},
      {"27q-driverx", std::nullopt},
      {"driver", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFamilyName(c.text), c.index) << c.text;
}

// The table's order fixes both the indexes and the comma-separated list, and each entry's name and
// code parse back to their own index.
TEST(FamilyNames_Parse, EveryCanonicalNameAndCodeNamesItsOwnFamily) {
  for (std::size_t i = 0; i < kFamilyNames.size(); ++i) {
    EXPECT_EQ(ParseFamilyName(kFamilyNames[i].name), i);
    EXPECT_EQ(ParseFamilyName(kFamilyNames[i].code), i);
  }
  EXPECT_EQ(FamilyNameList(), "k58, 27q, 27q-driver, 4820, 4870, 4890");
}

}  // namespace
}  // namespace korvane::base
