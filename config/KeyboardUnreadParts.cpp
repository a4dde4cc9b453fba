// Parts of the K58 keyboard that a read could not bring back.
#include "config/KeyboardUnreadParts.h"

#include <algorithm>

#include "config/KeyboardProfileRecord.h"

namespace korvane::config {

namespace {

using Contents = std::vector<std::uint8_t>;

// The key and FN codes of a profile record, its combination table left out.
Contents ProfileCodes(const KeyboardConfigK58& store, int profile) {
  ProfileRecord record = EncodeProfileRecord(store, profile);
  // Bytes 152 to 183 are zeroed so that a change to the shared combination table alone does not
  // make the part count as changed.
  std::fill_n(record.begin() + kProfileRecordCombinationOffset, 2 * kKeyboardCombinationEntries, 0);
  return {record.begin(), record.end()};
}

Contents Lighting(const KeyboardConfigK58& store, int profile) {
  // The profile is not range-checked; kParts passes only 0 and 1.
  const KeyboardLedRecord& led = store.leds[static_cast<std::size_t>(profile)];
  return {led.type, led.speed, led.brightness, led.sync};
}

Contents ProfileIndex(const KeyboardConfigK58& store, int) {
  // Four bytes, lowest first, so profile 1 gives {1, 0, 0, 0}; the int argument is ignored.
  const auto index = static_cast<std::uint32_t>(store.current_profile);
  return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
          static_cast<std::uint8_t>(index >> 16), static_cast<std::uint8_t>(index >> 24)};
}

// What each part holds in the store, in bit order.
struct PartContents {
  unsigned part;
  int profile;
  Contents (*of)(const KeyboardConfigK58&, int);
};
// Entry i owns remembered_[i], and the entries follow bit order 0 to 4; the static_assert keeps
// their count equal to the array's size.
constexpr PartContents kParts[] = {
    {kReadProfile0, 0, ProfileCodes},     {kReadProfile1, 1, ProfileCodes},
    {kReadLighting0, 0, Lighting},        {kReadLighting1, 1, Lighting},
    {kReadProfileIndex, 0, ProfileIndex},
};
static_assert(std::size(kParts) == kKeyboardReadPartCount);

}  // namespace

void KeyboardUnreadParts::Mark(unsigned parts, const KeyboardConfigK58& store) {
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    // Marking a part again replaces its snapshot with the store's contents now.
    if ((parts & kParts[i].part) != 0) remembered_[i] = kParts[i].of(store, kParts[i].profile);
  }
}

void KeyboardUnreadParts::Forget(unsigned parts) {
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    if ((parts & kParts[i].part) != 0) remembered_[i].reset();
  }
}

unsigned KeyboardUnreadParts::Marked() const {
  unsigned parts = 0;
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    if (remembered_[i]) parts |= kParts[i].part;
  }
  return parts;
}

unsigned KeyboardUnreadParts::Untouched(const KeyboardConfigK58& store) const {
  unsigned parts = 0;
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    // Byte-for-byte comparison: lighting 0 remembered as {0, 0, 0, 0} that the user set to
    // brightness 3 reads {0, 0, 3, 0}, so its bit stays out and the write goes ahead.
    if (remembered_[i] && *remembered_[i] == kParts[i].of(store, kParts[i].profile))
      parts |= kParts[i].part;
  }
  return parts;
}

}  // namespace korvane::config
