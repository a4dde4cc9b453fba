// Notices about whole parts of the keyboard's settings.
#include "pages/keyboard/KeyboardPartNotices.h"

#include <span>
#include <vector>

#include "config/KeyboardK58Device.h"
#include "config/KeyboardUnreadParts.h"
#include "pages/keyboard/NoticeWords.h"

namespace korvane::pages::keyboard {

namespace {

// A part as the user is told about it, in the keyboard's order.
struct PartText {
  unsigned part;
  const char* text;
};
constexpr PartText kWriteParts[] = {
    {config::kWriteProfile0, "the key assignments of profile 1"},
    {config::kWriteProfile1, "the key assignments of profile 2"},
    {config::kWriteProfileIndex, "the current profile"},
    {config::kWriteMacros, "the macros"},
    {config::kWriteLighting, "the lighting"},
    {config::kWriteReload, "the reload of the new settings"},
};
constexpr PartText kReadParts[] = {
    {config::kReadProfile0, "the key assignments of profile 1"},
    {config::kReadProfile1, "the key assignments of profile 2"},
    {config::kReadLighting0, "the lighting of profile 1"},
    {config::kReadLighting1, "the lighting of profile 2"},
    {config::kReadProfileIndex, "the current profile"},
};

constexpr Notice kFailed{
    "The keyboard did not take %s. The rest was written; press write again to retry.",
    "The keyboard did not take %s. The rest was written; press write again to retry."};
constexpr Notice kUnread{
    "%s could not be read from the keyboard, so the page may not show the keyboard's own "
    "settings there. Writing keeps them on the keyboard until you change that part here.",
    "%s could not be read from the keyboard, so the page may not show the keyboard's own "
    "settings there. Writing keeps them on the keyboard until you change those parts here."};
constexpr Notice kSkipped{
    "%s: not written, because that part could not be read and was not changed here; the "
    "keyboard keeps its own settings. Change that part here to replace them.",
    "%s: not written, because those parts could not be read and were not changed here; the "
    "keyboard keeps its own settings. Change those parts here to replace them."};

std::vector<std::string> Texts(std::span<const PartText> table, unsigned parts) {
  std::vector<std::string> texts;
  for (const PartText& row : table) {
    if ((parts & row.part) != 0) texts.emplace_back(row.text);
  }
  return texts;
}

// The notices that open with the parts start with a capital letter.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

}  // namespace

std::string FailedPartsNotice(unsigned write_parts) {
  return Compose(kFailed, Texts(kWriteParts, write_parts));
}

std::string UnreadPartsNotice(unsigned read_parts) {
  return Capitalised(Compose(kUnread, Texts(kReadParts, read_parts)));
}

std::string SkippedPartsNotice(unsigned read_parts) {
  return Capitalised(Compose(kSkipped, Texts(kReadParts, read_parts)));
}

}  // namespace korvane::pages::keyboard
