// One segment of a fire preset as the numbers a user changes: what the fire key editor's
// boxes show and what the command line sets. The numbers are read out of a record and
// written back into the same bytes of it; nothing else of the record changes.
//
//   field      where                                  family has it when
//   count, x,  the step data (FireSteps)              its table names the field
//   y, time
//   x_adjust,  the record's adjustments               its table names the field
//   y_adjust
//   colour     the record's indicator colour          its table names the field
//   stop       data byte 0 (27Q)                      its table names the field
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pages/fire/FireFamilyTable.h"
#include "pages/fire/FireRecord.h"

namespace korvane::pages::fire {

// Indexed by FireField; the colour as 0x00RRGGBB, the stop flag as 0 or 1, the time in ms.
struct FireSegmentValues {
  std::array<int, kFireFieldCount> by_field{};

  int& operator[](FireField field) { return by_field[static_cast<int>(field)]; }
  int operator[](FireField field) const { return by_field[static_cast<int>(field)]; }
  bool operator==(const FireSegmentValues&) const = default;
};

// The fields that are plain numbers (edits in the editor, number options on the command
// line), in the order they are shown.
inline constexpr std::array<FireField, 6> kFireNumberFields{
    FireField::kCount,   FireField::kX,       FireField::kY,
    FireField::kXAdjust, FireField::kYAdjust, FireField::kTime};

// The numbers `record` holds, as the family's editor shows them.
FireSegmentValues ValuesOfRecord(const FireFamilyTable& table, const FireRecord& record);

// `stored` with `values` written into it; fields the family does not have are left as they
// are, as are steps the data does not hold.
FireRecord RecordWithValues(const FireFamilyTable& table, const FireRecord& stored,
                            const FireSegmentValues& values);

// Whether the family's editor has `field`.
bool HasField(const FireFamilyTable& table, FireField field);

// The field's name for messages and options ("x-adjust").
std::string_view FieldWord(FireField field);

// The first field of `values` outside its rule (or whose sum with its pair leaves
// -128...127), or nothing when every field the family has is in range.
std::optional<FireField> FieldOutOfRange(const FireFamilyTable& table,
                                         const FireSegmentValues& values);

}  // namespace korvane::pages::fire
