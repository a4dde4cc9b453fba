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
  // One bit of a KeyboardWritePart or KeyboardReadPart mask.
  unsigned part;
  const char* text;
};
// The order of the rows, not the values of the bits, is the order in which the parts are named.
constexpr PartText kWriteParts[] = {
    {config::kWriteProfile0, "the keys of profile 1"},
    {config::kWriteProfile1, "the keys of profile 2"},
    {config::kWriteProfileIndex, "the current profile"},
    {config::kWriteMacros, "the macros"},
    {config::kWriteLighting, "the lighting"},
    {config::kWriteReload, "the reload of the new settings"},
};
// Lighting is a separate part for each profile when reading, while the write has one lighting
// part.
constexpr PartText kReadParts[] = {
    {config::kReadProfile0, "the keys of profile 1"},
    {config::kReadProfile1, "the keys of profile 2"},
    {config::kReadLighting0, "the lighting of profile 1"},
    {config::kReadLighting1, "the lighting of profile 2"},
    {config::kReadProfileIndex, "the current profile"},
};

// Both forms read the same, since the sentence fits one part or several.
constexpr Notice kFailed{
    "The keyboard did not take %s. The rest was written; press write again to retry.",
    "The keyboard did not take %s. The rest was written; press write again to retry."};
// Short enough for the message dialog even when every part is named.
constexpr Notice kUnread{
    "Could not read %s from the keyboard. Writing keeps the keyboard's own until you change "
    "that here.",
    "Could not read %s from the keyboard. Writing keeps the keyboard's own until you change "
    "those here."};
// The list of parts goes last so that a long list ends the sentence.
constexpr Notice kSkipped{
    "Not written (could not be read, not changed here), so the keyboard keeps its own: %s.",
    "Not written (could not be read, not changed here), so the keyboard keeps its own: %s."};

std::vector<std::string> Texts(std::span<const PartText> table, unsigned parts) {
  std::vector<std::string> texts;
  for (const PartText& row : table) {
    // Set bits with no row are dropped. For example, kWriteMacros | kWriteLighting gives "the
    // macros", "the lighting".
    if ((parts & row.part) != 0) texts.emplace_back(row.text);
  }
  return texts;
}

}  // namespace

std::string FailedPartsNotice(unsigned write_parts) {
  return Compose(kFailed, Texts(kWriteParts, write_parts));
}

std::string UnreadPartsNotice(unsigned read_parts) {
  return Compose(kUnread, Texts(kReadParts, read_parts));
}

// Reads the read table, because the skipped parts are KeyboardReadPart bits.
std::string SkippedPartsNotice(unsigned read_parts) {
  return Compose(kSkipped, Texts(kReadParts, read_parts));
}

}  // namespace korvane::pages::keyboard
