// The K58 profile record: 216 bytes exchanged with Device_GetProFileData and
// Device_WriteProFileData.
//
//   offset 0    one byte per key, up to 152: current code of key i ("KB_%02X")
//   offset 152  32 bytes: the combination table, entry j at 152 + 2j (first, second byte)
//   offset 184  one byte per FN entry, up to 32, in FN name table order
//   rest        zero when written
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "config/KeyboardConfigK58.h"

namespace korvane::config {

inline constexpr std::size_t kProfileRecordSize = 216;
inline constexpr std::size_t kProfileRecordMaxKeys = 152;
inline constexpr std::size_t kProfileRecordCombinationOffset = 152;
inline constexpr std::size_t kProfileRecordFnOffset = 184;
inline constexpr std::size_t kProfileRecordMaxFn = 32;
static_assert(kProfileRecordCombinationOffset + 2 * kKeyboardCombinationEntries ==
              kProfileRecordFnOffset);
static_assert(kProfileRecordFnOffset + kProfileRecordMaxFn == kProfileRecordSize);

// Offset of key i's default code in the keyboard's default image "DefaultData_1.bin".
inline constexpr std::size_t kDefaultCodeOffset = 80;

using ProfileRecord = std::array<std::uint8_t, kProfileRecordSize>;

// Names the kind of a code found in `record`. The key tables give the real rule; the
// default classifies by the code ranges of the key map.
using KeyboardKindClassifier =
    std::function<KeyboardKeyKind(std::uint8_t code, std::span<const std::uint8_t> record)>;
KeyboardKeyKind ClassifyKeyboardCodeByRange(std::uint8_t code,
                                            std::span<const std::uint8_t> record);

// Builds profile `profile`'s record from the store's maps and combination table.
ProfileRecord EncodeProfileRecord(const KeyboardConfigK58& store, int profile);

// Stores the codes of `record` in profile `profile`'s maps (creating missing entries) and
// classifies them. Profile 0's record also gives the combination table.
void DecodeProfileRecord(const ProfileRecord& record, int profile, KeyboardConfigK58* store,
                         const KeyboardKindClassifier& classify = ClassifyKeyboardCodeByRange);

// Stores the combination table of `record` (every record carries the same table).
void DecodeCombinationTable(const ProfileRecord& record, KeyboardConfigK58* store);

// Fills both key maps from a default image: default code = current code = image byte
// 80 + i. False when the image is too short to hold every key.
bool ApplyDefaultCodes(std::span<const std::uint8_t> image, KeyboardConfigK58* store);

}  // namespace korvane::config
