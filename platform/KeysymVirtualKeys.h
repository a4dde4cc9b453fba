// X keysyms to the system's virtual-key codes: one table, covering every key the key-name tables
// name (letters, digits, F1-F24, navigation and editing keys, keypad, OEM punctuation, browser
// and media keys, and the modifiers with left and right kept apart).
#pragma once

#include <cstdint>

namespace korvane::platform {

// The virtual key of `keysym`, or 0 when it has none.
uint32_t KeysymToVirtualKey(uint32_t keysym);

// The virtual key of a physical key given the keysyms of its first two levels (unshifted,
// shifted). The unshifted keysym decides; the keypad follows Num Lock as the system does (digits
// with Num Lock on, navigation keys with it off); where the unshifted keysym has no virtual key
// the shifted one is tried (layouts whose digit row is unshifted punctuation).
uint32_t KeyVirtualKey(uint32_t unshifted, uint32_t shifted, bool num_lock);

}  // namespace korvane::platform
