// Encoding and decoding of the K58 profile record.
#include "config/KeyboardProfileRecord.h"

#include <algorithm>

namespace korvane::config {

namespace {

// Code ranges of the key map (see the key tables for their names).
constexpr unsigned kMultimediaFirst = 160, kMultimediaLast = 183;
constexpr unsigned kMacroFirst = 192, kMacroLast = 197;
constexpr unsigned kCombinationFirst = 224, kCombinationLast = 239;

// Creates the entry if the name is missing and sets only the current code, kind and macro slot;
// the default code stays as ApplyDefaultCodes or a new entry left it.
void StoreCode(std::map<std::string, KeyboardKeyRecord>& map, const std::string& name,
               std::uint8_t code, const ProfileRecord& record,
               const KeyboardKindClassifier& classify) {
  KeyboardKeyRecord& key = map[name];
  key.current_code = code;
  key.kind = classify(code, record);
  // Under the range classifier a macro code 192-197 maps to slot 0-5, so code 194 plays slot 2.
  key.macro_slot = key.kind == KeyboardKeyKind::kMacro ? code - kMacroFirst : -1;
}

}  // namespace

// The record argument is not used; codes outside the three ranges, such as 100, 190 or 240, count
// as standard keys.
KeyboardKeyKind ClassifyKeyboardCodeByRange(std::uint8_t code, std::span<const std::uint8_t>) {
  if (code >= kCombinationFirst && code <= kCombinationLast) return KeyboardKeyKind::kCombination;
  if (code >= kMacroFirst && code <= kMacroLast) return KeyboardKeyKind::kMacro;
  if (code >= kMultimediaFirst && code <= kMultimediaLast) return KeyboardKeyKind::kMultimedia;
  return KeyboardKeyKind::kKey;
}

ProfileRecord EncodeProfileRecord(const KeyboardConfigK58& store, int profile) {
  ProfileRecord record{};
  // An out-of-range profile yields an all-zero record.
  if (profile < 0 || profile >= static_cast<int>(kKeyboardProfileCount)) return record;
  const auto& keys = store.key_maps[profile];
  // Names past 152 are not encoded, and a name missing from the map leaves its byte 0.
  const std::size_t key_total = std::min(store.key_names.size(), kProfileRecordMaxKeys);
  for (std::size_t i = 0; i < key_total; ++i) {
    const auto found = keys.find(store.key_names[i]);
    if (found != keys.end()) record[i] = found->second.current_code;
  }
  // Entries past 16 are dropped; entry j fills bytes 152 + 2j and 153 + 2j, so entry 3 lands at
  // 158 and 159.
  const std::size_t combinations = std::min(store.combinations.size(), kKeyboardCombinationEntries);
  for (std::size_t j = 0; j < combinations; ++j) {
    record[kProfileRecordCombinationOffset + 2 * j] = store.combinations[j][0];
    record[kProfileRecordCombinationOffset + 2 * j + 1] = store.combinations[j][1];
  }
  const auto& fn = store.fn_maps[profile];
  // FN entry j goes to byte 184 + j, at most 32 of them, ending at byte 215.
  const std::size_t fn_total = std::min(store.fn_names.size(), kProfileRecordMaxFn);
  for (std::size_t j = 0; j < fn_total; ++j) {
    const auto found = fn.find(store.fn_names[j]);
    if (found != fn.end()) record[kProfileRecordFnOffset + j] = found->second.current_code;
  }
  return record;
}

void DecodeProfileRecord(const ProfileRecord& record, int profile, KeyboardConfigK58* store,
                         const KeyboardKindClassifier& classify) {
  if (profile < 0 || profile >= static_cast<int>(kKeyboardProfileCount)) return;
  const std::size_t key_total = std::min(store->key_names.size(), kProfileRecordMaxKeys);
  for (std::size_t i = 0; i < key_total; ++i) {
    // The whole record is passed so that a classifier other than the range one can look at its
    // other bytes.
    StoreCode(store->key_maps[profile], store->key_names[i], record[i], record, classify);
  }
  const std::size_t fn_total = std::min(store->fn_names.size(), kProfileRecordMaxFn);
  for (std::size_t j = 0; j < fn_total; ++j) {
    StoreCode(store->fn_maps[profile], store->fn_names[j], record[kProfileRecordFnOffset + j],
              record, classify);
  }
  // Only profile 0 takes the combination table here; ReadProfile decodes profile 1's table only
  // when profile 0's read failed.
  if (profile == 0) DecodeCombinationTable(record, store);
}

void DecodeCombinationTable(const ProfileRecord& record, KeyboardConfigK58* store) {
  // Clearing first leaves exactly 16 entries, whatever the table held before.
  store->combinations.clear();
  for (std::size_t j = 0; j < kKeyboardCombinationEntries; ++j) {
    store->combinations.push_back({record[kProfileRecordCombinationOffset + 2 * j],
                                   record[kProfileRecordCombinationOffset + 2 * j + 1]});
  }
}

bool ApplyDefaultCodes(std::span<const std::uint8_t> image, KeyboardConfigK58* store) {
  const std::size_t key_total = std::min(store->key_names.size(), kProfileRecordMaxKeys);
  // With 100 key names the image must hold at least 180 bytes; nothing is changed when it is
  // shorter.
  if (image.size() < kDefaultCodeOffset + key_total) return false;
  // Both profiles get the same defaults, kinds reset to standard keys whatever the code; FN maps
  // are left as they were.
  for (auto& map : store->key_maps) {
    for (std::size_t i = 0; i < key_total; ++i) {
      KeyboardKeyRecord& key = map[store->key_names[i]];
      key.default_code = image[kDefaultCodeOffset + i];
      key.current_code = key.default_code;
      key.kind = KeyboardKeyKind::kKey;
      key.macro_slot = -1;
    }
  }
  return true;
}

}  // namespace korvane::config
