// The record layout of ".hex" macro files: a headerless run of fixed records, each a
// UTF-16 big-endian name field followed by a data field, both zero-padded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "macros/MacroEntry.h"

namespace korvane::macros {

struct MacroRecordFormat {
  std::size_t name_size = 0;
  std::size_t data_size = 0;
  constexpr std::size_t record_size() const { return name_size + data_size; }
};

// True when the entry's data fits its field. Data is never cut: its end is what tells where
// the macro stops (the 48xx terminator, the 27Q length and checksum, the keyboard's end
// step), so a cut record reads back as another macro or as none.
bool FitsRecord(const MacroEntry& entry, MacroRecordFormat format);

// One record: the name cut to its field, the data zero-padded to its field. Nothing when the
// data does not fit its field.
std::optional<std::vector<std::uint8_t>> EncodeMacroRecord(const MacroEntry& entry,
                                                           MacroRecordFormat format);

// The records of `entries` one after another; nothing when any entry's data does not fit.
std::optional<std::vector<std::uint8_t>> EncodeMacroRecords(std::span<const MacroEntryPtr> entries,
                                                            MacroRecordFormat format);

struct DecodedRecords {
  std::vector<MacroEntry> records;  // every whole record, names decoded, data untrimmed
  std::size_t trailing_bytes = 0;   // bytes after the last whole record, ignored
};

// Splits `bytes` into whole records. Entries carry id kNotInDevice.
DecodedRecords DecodeMacroRecords(std::span<const std::uint8_t> bytes, MacroRecordFormat format);

}  // namespace korvane::macros
