// The notices of the keyboard page about whole parts of the keyboard's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/KeyboardK58Device.h"
#include "config/KeyboardUnreadParts.h"
#include "pages/keyboard/KeyboardPartNotices.h"

namespace korvane::pages {
namespace {

// Each notice opens with the parts, numbered from 1 and joined as in a sentence; its wording
// follows their number. No parts, no notice.
TEST(KeyboardPartNotices_Text, NamesThePartsInTheKeyboardsOrder) {
  struct Case {
    unsigned read_parts;
    std::string unread;   // the notice after a read opens with this ("" = no notice)
    std::string skipped;  // the notice after a write opens with this
  };
  const std::vector<Case> cases = {
      {0, "", ""},
      {config::kReadProfile1,
       "The key assignments of profile 2 could not be read from the keyboard",
       "The key assignments of profile 2: not written, because that part could not be read"},
      {config::kReadProfileIndex | config::kReadProfile0,
       "The key assignments of profile 1 and the current profile could not be read",
       "The key assignments of profile 1 and the current profile: not written, because those "
       "parts"},
      {config::kReadLighting1 | config::kReadLighting0 | config::kReadProfileIndex,
       "The lighting of profile 1, the lighting of profile 2 and the current profile could not",
       "The lighting of profile 1, the lighting of profile 2 and the current profile: not "
       "written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read_parts);
    const std::string unread = keyboard::UnreadPartsNotice(c.read_parts);
    const std::string skipped = keyboard::SkippedPartsNotice(c.read_parts);
    EXPECT_EQ(unread.empty(), c.unread.empty());
    EXPECT_EQ(skipped.empty(), c.skipped.empty());
    EXPECT_EQ(unread.rfind(c.unread, 0), 0u) << unread;
    EXPECT_EQ(skipped.rfind(c.skipped, 0), 0u) << skipped;
  }
  EXPECT_EQ(keyboard::FailedPartsNotice(config::kWriteProfile1 | config::kWriteLighting),
            "The keyboard did not take the key assignments of profile 2 and the lighting. The "
            "rest was written; press write again to retry.");
  EXPECT_EQ(keyboard::FailedPartsNotice(0), "");
}

}  // namespace
}  // namespace korvane::pages
