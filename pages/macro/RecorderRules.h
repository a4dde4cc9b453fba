// What the macro recorder of each family does differently, as data: the room a macro has,
// how many bytes a row costs in the family's encoding, the extra bytes each captured event
// must leave free, and the keyboard's own way of recording keys, buttons and pauses.
//
//   family       limit  base (loop/none)  extra  row bytes  keys / buttons          pauses
//   4820, 4870   224    5 / 2             3      48xx       81,01 mod; 82,02 key    ms
//   4890         488    4 / 2             3      48xx       as 4820                 ms
//   27Q          224    13 / 10           0      27Q        as 4820                 ms
//   27Q Driver   224    5 / 2             0      27Q        as 4820                 ms
//   K58          144    0 / 0             7      K58        81,01 any key (key code) ms / 8
//                                                           82,02 buttons (bit)
#pragma once

#include <cstddef>
#include <cstdint>

#include "assign/DeviceFamily.h"

namespace korvane::pages::macro {

// How the bytes of a row are counted.
enum class RowBytes { k48xx, k27Q, kKeyboard };

struct RecorderRules {
  assign::DeviceFamily family;
  std::size_t limit;              // the macro must stay below this many bytes, as counted by
                                  // the room check and as encoded
  std::size_t base_with_loop;     // bytes besides the rows when a loop step is written
  std::size_t base_without_loop;  // bytes besides the rows otherwise
  std::size_t extra;              // bytes each captured event must leave free
  RowBytes row_bytes;
  // K58: every key, modifiers included, is a 81/01 row with its key code, and a mouse
  // button a 82/02 row with its button bit.
  bool keyboard_codes;
  int pause_divisor;  // measured pauses are divided by this (K58: 8)

  // Bytes a row of `code` costs in the family's encoding.
  std::size_t BytesOf(std::uint8_t code) const;
};

const RecorderRules& RecorderRulesOf(assign::DeviceFamily family);

}  // namespace korvane::pages::macro
