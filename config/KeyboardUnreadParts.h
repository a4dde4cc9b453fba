// The parts of the K58 keyboard's settings that the last read could not bring back, each
// with what the store held for it at that moment. The keyboard takes whole parts only, so
// writing the store's copy of such a part would put defaults (or an older read) over the
// keyboard's real settings; the write leaves a part alone while the store still holds what
// it held then, that is until the user changes it.
//
//   call       effect
//   Mark       `parts` could not be read: their store contents are remembered
//   Forget     `parts` were read or written: the keyboard and the store agree again
//   Marked     the parts marked
//   Untouched  the marked parts whose store contents are still the remembered ones
//
// A profile record counts as changed when a key or FN code differs. Its combination table
// is the one both records carry and follows either profile's keys, so it is not compared.
// Used by the keyboard's read and write sequence, one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/KeyboardConfigK58.h"

namespace korvane::config {

// Parts of the keyboard's settings that the read fetches, as bits.
enum KeyboardReadPart : unsigned {
  kReadProfile0 = 1u << 0,
  kReadProfile1 = 1u << 1,
  kReadLighting0 = 1u << 2,
  kReadLighting1 = 1u << 3,
  kReadProfileIndex = 1u << 4,
};
inline constexpr unsigned kReadProfileParts[kKeyboardProfileCount] = {kReadProfile0, kReadProfile1};
inline constexpr unsigned kReadLightingParts[kKeyboardProfileCount] = {kReadLighting0,
                                                                       kReadLighting1};
inline constexpr std::size_t kKeyboardReadPartCount = 5;

class KeyboardUnreadParts {
 public:
  void Mark(unsigned parts, const KeyboardConfigK58& store);
  void Forget(unsigned parts);
  unsigned Marked() const;
  unsigned Untouched(const KeyboardConfigK58& store) const;

 private:
  // By part, in bit order: the store's contents when the read failed.
  std::array<std::optional<std::vector<std::uint8_t>>, kKeyboardReadPartCount> remembered_;
};

}  // namespace korvane::config
