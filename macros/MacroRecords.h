// The record layout of ".hex" macro files: a headerless run of fixed records, each a
// UTF-16 big-endian name field followed by a data field, both zero-padded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "macros/MacroEntry.h"

namespace korvane::macros {

struct MacroRecordFormat {
  std::size_t name_size = 0;
  std::size_t data_size = 0;
  constexpr std::size_t record_size() const { return name_size + data_size; }
};

// One record: the name cut to its field, the data cut to its field.
std::vector<std::uint8_t> EncodeMacroRecord(const MacroEntry& entry, MacroRecordFormat format);

// The records of `entries` one after another.
std::vector<std::uint8_t> EncodeMacroRecords(std::span<const MacroEntryPtr> entries,
                                             MacroRecordFormat format);

struct DecodedRecords {
  std::vector<MacroEntry> records;  // every whole record, names decoded, data untrimmed
  std::size_t trailing_bytes = 0;   // bytes after the last whole record, ignored
};

// Splits `bytes` into whole records. Entries carry id kNotInDevice.
DecodedRecords DecodeMacroRecords(std::span<const std::uint8_t> bytes, MacroRecordFormat format);

}  // namespace korvane::macros
