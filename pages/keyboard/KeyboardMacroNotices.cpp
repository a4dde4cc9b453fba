// Notices about keyboard macros that could not be read.
#include "pages/keyboard/KeyboardMacroNotices.h"

#include <vector>

#include "pages/keyboard/NoticeWords.h"

namespace korvane::pages::keyboard {

namespace {

// Each notice has one form for a single macro and one for several, each with one %s that Compose
// fills with the numbers.
constexpr Notice kUnread{
    "Keyboard macro %s could not be read. The keys that play it keep it, and writing leaves it "
    "in the keyboard until you give those keys another macro.",
    "Keyboard macros %s could not be read. The keys that play them keep them, and writing "
    "leaves them in the keyboard until you give those keys other macros."};
constexpr Notice kSkipped{
    "Keyboard macro %s was not written: it could not be read, so the keyboard keeps its own. "
    "Give its keys another macro to replace it.",
    "Keyboard macros %s were not written: they could not be read, so the keyboard keeps its "
    "own. Give their keys other macros to replace them."};

// Bit n of `slots` is keyboard macro n, told as n + 1.
std::vector<std::string> Numbers(unsigned slots) {
  std::vector<std::string> numbers;
  // All 32 bits are scanned from low to high, so the numbers come out ascending. For example,
  // slots 0b101 give "1" and "3".
  for (int slot = 0; slot < 32; ++slot) {
    if ((slots & (1u << slot)) != 0) numbers.push_back(std::to_string(slot + 1));
  }
  return numbers;
}

}  // namespace

// A mask of 0 passes no numbers to Compose.
std::string UnreadMacrosNotice(unsigned slots) {
  return Compose(kUnread, Numbers(slots));
}

std::string SkippedMacrosNotice(unsigned slots) {
  return Compose(kSkipped, Numbers(slots));
}

}  // namespace korvane::pages::keyboard
