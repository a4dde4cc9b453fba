// The keys of the simulated K58 keyboard in the order of its key map ("KB_%02X" with
// the key's index), and the code each key sends from the factory: the key codes of the
// application's key tables (A = 4, Enter = 40, Left Ctrl = 129, ...). The FN layer's
// twelve entries default to multimedia functions (codes 160 + function number).
#pragma once

#include <cstdint>
#include <span>

namespace korvane::devsim {

// 104 keys, row by row from the top left.
std::span<const uint8_t> DefaultKeyCodesK58();
// FN_1 to FN_12.
std::span<const uint8_t> DefaultFnCodesK58();

}  // namespace korvane::devsim
