// Fire presets on the command line.
#include "ctl/FirePresets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace korvane::ctl {
namespace {

using pages::fire::FireField;
using pages::fire::FireSegmentValues;
using pages::fire::HasField;

// Unpacks a 0xRRGGBB value into its three channels; for example, 0x12AB34 gives {0x12, 0xAB,
// 0x34}. Bits above the lowest 24 are ignored.
std::array<int, 3> Rgb(std::uint32_t colour) {
  return {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
          static_cast<int>(colour & 0xFF)};
}

// Equal only when both lengths match and each character pair matches ignoring ASCII case.
bool SameWord(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// Gun names are tried first, so "akm" gives 1. Otherwise the whole word must be a decimal number,
// which is returned without a range check; SetPreset checks 1-7 itself.
std::optional<int> ParseGun(std::string_view word) {
  for (std::size_t i = 0; i < kGunNames.size(); ++i) {
    if (SameWord(word, kGunNames[i])) return static_cast<int>(i) + 1;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // Refuses trailing characters, as in "3x", and numbers that do not fit in an int.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return number;
}

pages::fire::FirePresetRecords RecordsOfGun(const pages::fire::FireFamilyTable& table, int gun,
                                            bool strip_layout) {
  // The command line knows no page skin, so it never asks for the seven-record setting.
  pages::fire::FirePresetRecords records = pages::fire::RecordsOfPreset(
      strip_layout ? table.strip_layout : table.layout, gun - 1, false);
  // The layout can describe more records than the family's table has segments. Capping here keeps
  // validation, the view and the segment text within the table's segments.
  records.count = std::min(records.count, table.segments);
  return records;
}

std::vector<PresetView> ViewPresets(const pages::fire::FireFamilyTable& table,
                                    const pages::fire::FireRecordPort& records, bool strip_layout) {
  std::vector<PresetView> presets;
  for (int gun = 1; gun <= pages::fire::kFirePresetCount; ++gun) {
    const pages::fire::FirePresetRecords used = RecordsOfGun(table, gun, strip_layout);
    // Skips guns with no records and guns whose records run past what the port delivered, so only
    // complete presets are shown.
    if (used.count == 0 || used.first + used.count > records.RecordCount()) continue;
    PresetView preset{std::string(kGunNames[gun - 1]), {}};
    for (int s = 0; s < used.count; ++s) {
      const FireSegmentValues values =
          pages::fire::ValuesOfRecord(table, *records.Get(used.first + s));
      PresetSegmentView segment;
      // The numbers follow kFireNumberFields order; colour and stop, when the family has them, are
      // kept apart from the numbers.
      for (const FireField field : pages::fire::kFireNumberFields) {
        if (HasField(table, field)) {
          segment.numbers.emplace_back(std::string(pages::fire::FieldWord(field)), values[field]);
        }
      }
      if (HasField(table, FireField::kColour))
        segment.colour = Rgb(static_cast<std::uint32_t>(values[FireField::kColour]));
      if (HasField(table, FireField::kStop)) segment.stop = values[FireField::kStop] != 0;
      preset.segments.push_back(std::move(segment));
    }
    presets.push_back(std::move(preset));
  }
  return presets;
}

std::string SegmentText(const pages::fire::FireFamilyTable& table, int gun, int segment,
                        const FireSegmentValues& values) {
  // `gun` indexes kGunNames 1-based, so it must be 1-7.
  std::string text = std::string(kGunNames[gun - 1]) + " segment " + std::to_string(segment) + ":";
  const char* separator = " ";
  for (const FireField field : pages::fire::kFireNumberFields) {
    if (!HasField(table, field)) continue;
    text += separator + std::string(pages::fire::FieldWord(field)) + " " +
            std::to_string(values[field]);
    // The first field follows the colon after a single space; each later field follows ", ".
    separator = ", ";
  }
  if (HasField(table, FireField::kColour)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x",
                  static_cast<unsigned>(values[FireField::kColour] & 0xFFFFFF));
    text += std::string(separator) + "colour " + hex;
  }
  // Any nonzero stop value reads as "on".
  if (HasField(table, FireField::kStop))
    text += values[FireField::kStop] != 0 ? ", stop on" : ", stop off";
  return text;
}

bool SameSegment(const pages::fire::FireFamilyTable& table, const FireSegmentValues& a,
                 const FireSegmentValues& b) {
  // Fields the family lacks are skipped, so `a` and `b` may differ in them and still count as the
  // same.
  for (int f = 0; f < pages::fire::kFireFieldCount; ++f) {
    const auto field = static_cast<FireField>(f);
    if (HasField(table, field) && a[field] != b[field]) {
      return false;
    }
  }
  return true;
}

}  // namespace korvane::ctl
