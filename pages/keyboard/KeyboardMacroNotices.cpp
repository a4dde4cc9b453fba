// Notices about keyboard macros that could not be read.
#include "pages/keyboard/KeyboardMacroNotices.h"

namespace korvane::pages::keyboard {

namespace {

// One notice in its singular and plural wording; "%s" stands for the macro numbers.
struct Notice {
  const char* one;
  const char* many;
};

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

// "2", "2 and 4", "1, 2 and 4".
std::string Numbers(unsigned slots, int* count) {
  std::string text;
  *count = 0;
  int last = -1;
  for (int slot = 0; slot < 32; ++slot) {
    if ((slots & (1u << slot)) == 0) continue;
    if (last >= 0) text += (*count > 1 ? ", " : "") + std::to_string(last + 1);
    last = slot;
    ++*count;
  }
  if (last < 0) return {};
  if (*count == 1) return std::to_string(last + 1);
  return text + " and " + std::to_string(last + 1);
}

std::string Compose(const Notice& notice, unsigned slots) {
  int count = 0;
  const std::string numbers = Numbers(slots, &count);
  if (count == 0) return {};
  std::string text = count == 1 ? notice.one : notice.many;
  text.replace(text.find("%s"), 2, numbers);
  return text;
}

}  // namespace

std::string UnreadMacrosNotice(unsigned slots) {
  return Compose(kUnread, slots);
}

std::string SkippedMacrosNotice(unsigned slots) {
  return Compose(kSkipped, slots);
}

}  // namespace korvane::pages::keyboard
