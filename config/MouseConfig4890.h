// Configuration store of the 4890 family: the common 48xx fields (two profiles are read)
// plus the two combo keys, the increased random time and the LED kind text that chooses
// the kind flag of its breathing-rate calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/MouseConfig48xx.h"
#include "config/MouseWriteRequest.h"

namespace korvane::config {

struct MouseConfig4890 : MouseConfig48xx {
  // Combo keys 2 and 4; a value is four bytes, least significant first on the wire.
  std::uint32_t combo_key2 = 0;
  std::uint32_t combo_key4 = 0;
  std::int32_t random_time = 0;  // 0 means off
  std::string led_kind_text;     // the page's LED kind ("RGB" or another kind)
  // The key switch options last sent (write code 12) while the program runs. The device
  // keeps only what they made of its combo keys, which cannot tell all eight options apart;
  // a read forgets the choice when the combo keys no longer agree with it.
  std::optional<KeySwitchOptions> key_switch_choice;

  // 0 when the LED kind text equals "RGB" without regard to case, else 1.
  std::int32_t LedKindFlag() const;

  // The process-wide store of the family. Tests construct their own instead.
  static MouseConfig4890& Instance();
};

}  // namespace korvane::config
