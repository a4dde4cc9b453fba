// K58 settings: factory values, JSON form and the EEPROM image.
#include "devsim/families/KeyboardK58Settings.h"

#include <algorithm>
#include <cstring>

#include "devsim/core/ConfigImage.h"
#include "devsim/core/Hex.h"
#include "devsim/core/JsonFields.h"
#include "devsim/core/Utf16.h"
#include "devsim/families/KeyboardK58Layout.h"

namespace korvane::devsim {
namespace {

// Each macro slot in the image is a 32-byte name followed by 144 data bytes, 176 bytes in all, so
// slot i starts at 512 + 176 * i.
constexpr size_t kMacroSlotSize = kMacroNameSizeK58 + kMacroDataSizeK58;

// Factory LED record: type 1, speed 3, full brightness 10, sync off.
constexpr LedRecordK58 kFactoryLed = {1, 3, 10, 0};

template <size_t N>
std::string TrimmedHex(const std::array<uint8_t, N>& bytes) {
  // Trailing zero bytes are dropped before hex encoding, so a 216-byte record whose last 200 bytes
  // are zero is stored as 32 hex digits; ReadHex and Decode pad the zeros back.
  size_t end = N;
  while (end > 0 && bytes[end - 1] == 0) --end;
  return ToHex(std::span<const uint8_t>(bytes.data(), end));
}

// Reads hex that may have lost its trailing zeros; false when it is no hex or too long.
template <size_t N>
bool ReadHex(const nlohmann::json& object, const char* key, std::array<uint8_t, N>* bytes) {
  std::vector<uint8_t> parsed;
  const std::string text = JsonString(object, key, "");
  // On failure *bytes is left untouched, so the caller's existing or factory value stays.
  if (!FromHex(text, &parsed) || parsed.size() > N) return false;
  // Zeroing first restores the trailing zeros that TrimmedHex dropped.
  bytes->fill(0);
  std::copy(parsed.begin(), parsed.end(), bytes->begin());
  return true;
}

}  // namespace

bool MacroSlotK58::Empty() const {
  // A slot is empty only when the name is empty and all 144 data bytes are zero; a named macro
  // with zero data is not empty.
  return name.empty() && std::all_of(data.begin(), data.end(), [](uint8_t b) { return b == 0; });
}

KeyboardK58Settings FactorySettingsK58() {
  KeyboardK58Settings s;
  for (auto& record : s.profiles) {
    // Both profiles get the same defaults: key codes copied to the start of the record and FN
    // codes at kFnOffsetK58 (184), with every other byte left zero.
    const auto keys = DefaultKeyCodesK58();
    std::copy(keys.begin(), keys.end(), record.begin());
    const auto fn = DefaultFnCodesK58();
    std::copy(fn.begin(), fn.end(), record.begin() + kFnOffsetK58);
  }
  // Both LED records start as kFactoryLed, while profile_index and the macros keep their zero
  // defaults.
  s.leds = {kFactoryLed, kFactoryLed};
  return s;
}

nlohmann::json KeyboardK58Codec::Encode(const Settings& s) const {
  nlohmann::json profiles = nlohmann::json::array();
  for (const auto& record : s.profiles) profiles.push_back(TrimmedHex(record));
  nlohmann::json leds = nlohmann::json::array();
  // Each LED record becomes an array of four ints, for example [1,3,10,0] for the factory record.
  for (const auto& led : s.leds) leds.push_back(std::vector<int>(led.begin(), led.end()));
  nlohmann::json macros = nlohmann::json::array();
  for (size_t i = 0; i < s.macros.size(); ++i) {
    // Each macro carries its slot number, but Decode goes by array position and never reads
    // "slot".
    macros.push_back(
        {{"slot", i}, {"name", s.macros[i].name}, {"data", TrimmedHex(s.macros[i].data)}});
  }
  return {{"profile_index", s.profile_index},
          {"profiles", profiles},
          {"leds", leds},
          {"macros", macros},
          {"reload_pending", s.reload_pending},
          {"reloads", s.reloads}};
}

KeyboardK58Codec::Settings KeyboardK58Codec::Decode(const nlohmann::json& json) const {
  // Decoding starts from the factory settings and overwrites only the fields that parse.
  Settings s = FactorySettingsK58();
  const int64_t index = JsonInt(json, "profile_index", 0);
  // An out-of-range index such as 2 or -1 is ignored, so profile 0 stays active.
  if (index >= 0 && index < static_cast<int64_t>(kProfileCountK58)) {
    s.profile_index = static_cast<int32_t>(index);
  }
  const nlohmann::json& profiles = JsonArray(json, "profiles");
  // Entries past the profile count are ignored; an entry that is not a string, is not hex or is
  // longer than 216 bytes leaves that profile at its factory record.
  for (size_t p = 0; p < kProfileCountK58 && p < profiles.size(); ++p) {
    std::vector<uint8_t> parsed;
    if (!profiles[p].is_string() || !FromHex(profiles[p].get<std::string>(), &parsed) ||
        parsed.size() > kProfileRecordSizeK58) {
      continue;
    }
    s.profiles[p].fill(0);
    std::copy(parsed.begin(), parsed.end(), s.profiles[p].begin());
  }
  const nlohmann::json& leds = JsonArray(json, "leds");
  for (size_t p = 0; p < kProfileCountK58 && p < leds.size(); ++p) {
    if (!leds[p].is_array()) continue;
    // A byte is replaced only where its entry is an integer, so a short array such as [2] changes
    // only the type byte.
    for (size_t i = 0; i < kLedRecordSizeK58 && i < leds[p].size(); ++i) {
      if (leds[p][i].is_number_integer()) {
        s.leds[p][i] = static_cast<uint8_t>(leds[p][i].get<int64_t>());
      }
    }
  }
  const nlohmann::json& macros = JsonArray(json, "macros");
  for (size_t i = 0; i < kMacroSlotCountK58 && i < macros.size(); ++i) {
    // A missing name becomes empty, and data that ReadHex rejects keeps the slot's zero default.
    s.macros[i].name = JsonString(macros[i], "name", "");
    ReadHex(macros[i], "data", &s.macros[i].data);
  }
  s.reload_pending = JsonBool(json, "reload_pending", false);
  s.reloads = JsonInt(json, "reloads", 0);
  return s;
}

std::vector<uint8_t> EncodeImageK58(const KeyboardK58Settings& s) {
  // The payload leaves out the header, so image offset x is payload[x - kImageHeaderSize]; at()
  // does this conversion, so with a 16-byte header the profile index at image offset 16 is
  // payload[0].
  std::vector<uint8_t> payload(kImageSizeK58 - kImageHeaderSize, 0);
  auto at = [&](size_t offset) { return payload.data() + offset - kImageHeaderSize; };
  *at(kImageProfileIndexOffsetK58) = static_cast<uint8_t>(s.profile_index);
  for (size_t p = 0; p < kProfileCountK58; ++p) {
    std::memcpy(at(kImageLedOffsetK58 + p * kLedRecordSizeK58), s.leds[p].data(),
                kLedRecordSizeK58);
    std::memcpy(at(kImageProfilesOffsetK58 + p * kProfileRecordSizeK58), s.profiles[p].data(),
                kProfileRecordSizeK58);
  }
  for (size_t i = 0; i < kMacroSlotCountK58; ++i) {
    uint8_t* slot = at(kImageMacrosOffsetK58 + i * kMacroSlotSize);
    // Names are written as big-endian UTF-16 over the full 32-byte field.
    const auto name = Utf8ToUtf16BeField(s.macros[i].name, kMacroNameSizeK58);
    std::memcpy(slot, name.data(), kMacroNameSizeK58);
    std::memcpy(slot + kMacroNameSizeK58, s.macros[i].data.data(), kMacroDataSizeK58);
  }
  // The tag and the total size of 2048 go to SealImage; ReadImage rejects a result of any other
  // size.
  return SealImage(kImageTagK58, payload, kImageSizeK58);
}

bool DecodeImageK58(std::span<const uint8_t> image, const KeyboardK58Settings& current,
                    KeyboardK58Settings* decoded) {
  if (image.size() != kImageSizeK58) return false;
  std::vector<uint8_t> payload;
  if (!OpenImage(image, kImageTagK58, &payload)) return false;
  // The opened payload must also be exactly 2048 bytes minus the header, so at() never reads past
  // it.
  if (payload.size() != kImageSizeK58 - kImageHeaderSize) return false;
  auto at = [&](size_t offset) { return payload.data() + offset - kImageHeaderSize; };
  // Starting from current keeps the fields the image does not hold, reload_pending and reloads.
  KeyboardK58Settings s = current;
  s.profile_index = *at(kImageProfileIndexOffsetK58);
  // The index comes from a single byte, so only the values 2 to 255 are rejected here.
  if (s.profile_index >= static_cast<int32_t>(kProfileCountK58)) return false;
  for (size_t p = 0; p < kProfileCountK58; ++p) {
    std::memcpy(s.leds[p].data(), at(kImageLedOffsetK58 + p * kLedRecordSizeK58),
                kLedRecordSizeK58);
    std::memcpy(s.profiles[p].data(), at(kImageProfilesOffsetK58 + p * kProfileRecordSizeK58),
                kProfileRecordSizeK58);
  }
  for (size_t i = 0; i < kMacroSlotCountK58; ++i) {
    const uint8_t* slot = at(kImageMacrosOffsetK58 + i * kMacroSlotSize);
    // The name is read back from its big-endian field, the same form EncodeImageK58 writes.
    s.macros[i].name = Utf16BeFieldToUtf8(std::span<const uint8_t>(slot, kMacroNameSizeK58));
    std::memcpy(s.macros[i].data.data(), slot + kMacroNameSizeK58, kMacroDataSizeK58);
  }
  *decoded = std::move(s);
  return true;
}

}  // namespace korvane::devsim
