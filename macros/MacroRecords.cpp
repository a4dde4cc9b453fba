// Encoding and decoding of ".hex" macro records.
#include "macros/MacroRecords.h"

#include <algorithm>

#include "macros/MacroNameCodec.h"

namespace korvane::macros {

// Only the data length is checked, because EncodeNameField cuts any name to the field.
bool FitsRecord(const MacroEntry& entry, MacroRecordFormat format) {
  return entry.data.size() <= format.data_size;
}

std::optional<std::vector<std::uint8_t>> EncodeMacroRecord(const MacroEntry& entry,
                                                           MacroRecordFormat format) {
  if (!FitsRecord(entry, format)) return std::nullopt;
  std::vector<std::uint8_t> record = EncodeNameField(entry.name, format.name_size);
  record.insert(record.end(), entry.data.begin(), entry.data.end());
  // The name field and data are zero-padded up to the record size.
  record.resize(format.record_size(), 0);
  return record;
}

std::optional<std::vector<std::uint8_t>> EncodeMacroRecords(std::span<const MacroEntryPtr> entries,
                                                            MacroRecordFormat format) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(entries.size() * format.record_size());
  for (const MacroEntryPtr& entry : entries) {
    // Null entries produce no record, so the output can hold fewer records than there are entries.
    if (!entry) continue;
    const auto record = EncodeMacroRecord(*entry, format);
    // A single entry whose data is too long fails the whole batch, rather than returning partial
    // bytes.
    if (!record) return std::nullopt;
    bytes.insert(bytes.end(), record->begin(), record->end());
  }
  return bytes;
}

DecodedRecords DecodeMacroRecords(std::span<const std::uint8_t> bytes, MacroRecordFormat format) {
  DecodedRecords out;
  const std::size_t record_size = format.record_size();
  // This guards the division and modulo below against a zero record size.
  if (record_size == 0) return out;
  const std::size_t count = bytes.size() / record_size;
  // Bytes that do not make up a whole record are counted but not decoded.
  out.trailing_bytes = bytes.size() % record_size;
  out.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto record = bytes.subspan(i * record_size, record_size);
    // The data is the rest of the record, including any zero padding that EncodeMacroRecord added.
    const auto data = record.subspan(format.name_size);
    out.records.push_back(MacroEntry{
        DecodeNameField(record.first(format.name_size)), {data.begin(), data.end()}, kNotInDevice});
  }
  return out;
}

}  // namespace korvane::macros
