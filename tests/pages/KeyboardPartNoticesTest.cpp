// The notices of the keyboard page about whole parts of the keyboard's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/KeyboardK58Device.h"
#include "config/KeyboardUnreadParts.h"
#include "pages/keyboard/KeyboardPartNotices.h"

namespace korvane::pages {
namespace {

// Each notice names the parts, profiles numbered from 1, joined as in a sentence. No parts,
// no notice.
TEST(KeyboardPartNotices_Text, NamesThePartsInTheKeyboardsOrder) {
  struct Case {
    unsigned read_parts;
    std::string unread;   // the notice after a read opens with this ("" = no notice)
    std::string skipped;  // the notice after a write ends with this
  };
  const std::vector<Case> cases = {
      {0, "", ""},
      {config::kReadProfile1, "Could not read the keys of profile 2 from the keyboard.",
       "the keyboard keeps its own: the keys of profile 2."},
      {config::kReadProfileIndex | config::kReadProfile0,
       "Could not read the keys of profile 1 and the current profile from the keyboard.",
       "its own: the keys of profile 1 and the current profile."},
      {config::kReadLighting1 | config::kReadLighting0 | config::kReadProfileIndex,
       "Could not read the lighting of profile 1, the lighting of profile 2 and the current "
       "profile from",
       "its own: the lighting of profile 1, the lighting of profile 2 and the current profile."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read_parts);
    const std::string unread = keyboard::UnreadPartsNotice(c.read_parts);
    const std::string skipped = keyboard::SkippedPartsNotice(c.read_parts);
    EXPECT_EQ(unread.empty(), c.unread.empty());
    EXPECT_EQ(skipped.empty(), c.skipped.empty());
    EXPECT_EQ(unread.rfind(c.unread, 0), 0u) << unread;
    EXPECT_TRUE(skipped.ends_with(c.skipped)) << skipped;
  }
  EXPECT_EQ(keyboard::FailedPartsNotice(config::kWriteProfile1 | config::kWriteLighting),
            "The keyboard did not take the keys of profile 2 and the lighting. The "
            "rest was written; press write again to retry.");
  EXPECT_EQ(keyboard::FailedPartsNotice(0), "");
}

}  // namespace
}  // namespace korvane::pages
