// Fire preset segments as numbers.
#include "pages/fire/FireSegmentValues.h"

#include <array>

#include "pages/fire/FireSteps.h"

namespace korvane::pages::fire {

namespace {

// Keeps only the low 24 bits, so an alpha byte is dropped: 0xFF123456 becomes 0x123456.
constexpr std::uint32_t kRgb = 0xFFFFFF;

// Indexed by the FireField value, so the order must follow FireField's numbering.
constexpr std::array<std::string_view, kFireFieldCount> kFieldWords{
    "count", "x", "y", "x-adjust", "y-adjust", "time", "colour", "stop"};

}  // namespace

bool HasField(const FireFamilyTable& table, FireField field) {
  // A family has a field when its table's entry for that field is non-empty.
  return !table.fields[static_cast<int>(field)].empty();
}

std::string_view FieldWord(FireField field) {
  return kFieldWords[static_cast<int>(field)];
}

// Fields the family lacks are still filled (0 where the scan found no step), so callers check
// HasField before showing one.
FireSegmentValues ValuesOfRecord(const FireFamilyTable& table, const FireRecord& record) {
  const FireStepScan scan = ScanFireSteps(table.steps, record.data, table.scan_start);
  FireSegmentValues values;
  values[FireField::kCount] = scan.values.count;
  values[FireField::kX] = scan.values.x;
  values[FireField::kY] = scan.values.y;
  values[FireField::kTime] = scan.values.delay;
  values[FireField::kXAdjust] = record.x_adjust;
  values[FireField::kYAdjust] = record.y_adjust;
  values[FireField::kColour] = static_cast<int>(record.colour & kRgb);
  // The stop flag is data byte 0: empty data reads as 0 and any nonzero byte as 1.
  values[FireField::kStop] = !record.data.empty() && record.data[0] != 0 ? 1 : 0;
  return values;
}

FireRecord RecordWithValues(const FireFamilyTable& table, const FireRecord& stored,
                            const FireSegmentValues& values) {
  // Starting from a copy of `stored` keeps every byte and field the values do not cover.
  FireRecord record = stored;
  const auto has = [&](FireField field) { return HasField(table, field); };
  if (has(FireField::kXAdjust))
    record.x_adjust = static_cast<std::int8_t>(values[FireField::kXAdjust]);
  if (has(FireField::kYAdjust))
    record.y_adjust = static_cast<std::int8_t>(values[FireField::kYAdjust]);
  if (has(FireField::kColour))
    record.colour = static_cast<std::uint32_t>(values[FireField::kColour]) & kRgb;
  // The positions come from scanning the stored bytes, and for fields the family lacks the old
  // numbers are patched back unchanged.
  const FireStepScan scan = ScanFireSteps(table.steps, stored.data, table.scan_start);
  FireStepValues steps = scan.values;
  if (has(FireField::kCount)) steps.count = values[FireField::kCount];
  if (has(FireField::kX)) steps.x = values[FireField::kX];
  if (has(FireField::kY)) steps.y = values[FireField::kY];
  if (has(FireField::kTime)) steps.delay = values[FireField::kTime];
  PatchFireSteps(table.steps, scan.at, steps, record.data);
  // With empty data there is no byte 0, so the stop value is dropped.
  if (has(FireField::kStop) && !record.data.empty())
    record.data[0] = values[FireField::kStop] != 0 ? 1 : 0;
  return record;
}

std::optional<FireField> FieldOutOfRange(const FireFamilyTable& table,
                                         const FireSegmentValues& values) {
  // Fields are checked in FireField order and the first failure is returned; colour and stop have
  // no range rule here.
  for (int f = 0; f < kFireFieldCount; ++f) {
    const auto field = static_cast<FireField>(f);
    if (!HasField(table, field) || field == FireField::kColour || field == FireField::kStop)
      continue;
    const FireFieldRule& rule = table.rules[f];
    const int value = values[field];
    if (value < rule.min || value > rule.max) return field;
    // The sum is checked only when the family has the pair field. Example: x 120 with its pair at
    // 10 sums to 130, outside -128...127, so x is returned even if both are within their own
    // rules.
    if (rule.pair && HasField(table, *rule.pair)) {
      const int sum = value + values[*rule.pair];
      if (sum < kFireSumMin || sum > kFireSumMax) return field;
    }
  }
  return std::nullopt;
}

}  // namespace korvane::pages::fire
