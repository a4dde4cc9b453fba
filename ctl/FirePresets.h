// The fire presets on the command line: the guns by name, the view of what the device holds
// and the words of one segment, over the fire record model the fire key editor uses.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/DeviceView.h"
#include "pages/fire/FireFamilyTable.h"
#include "pages/fire/FireRecordPort.h"
#include "pages/fire/FireSegmentValues.h"

namespace korvane::ctl {

// The guns of the seven presets, in preset order; accepted in any case.
inline constexpr std::array<std::string_view, pages::fire::kFirePresetCount> kGunNames{
    "AKM", "M16", "M4", "UMP9", "SCAR-L", "556mm", "762mm"};

// The preset number (1-7) of a gun name or of a number word; nothing for other words.
std::optional<int> ParseGun(std::string_view word);

// The records preset `gun` (1-7) plays, as the family's fire key editor shows them.
pages::fire::FirePresetRecords RecordsOfGun(const pages::fire::FireFamilyTable& table, int gun,
                                            bool strip_layout);

// Every preset the device delivered completely.
std::vector<PresetView> ViewPresets(const pages::fire::FireFamilyTable& table,
                                    const pages::fire::FireRecordPort& records, bool strip_layout);

// "AKM segment 1: count 10, y 3, ..." with the fields the family has.
std::string SegmentText(const pages::fire::FireFamilyTable& table, int gun, int segment,
                        const pages::fire::FireSegmentValues& values);

// Whether `a` and `b` agree in every field the family has.
bool SameSegment(const pages::fire::FireFamilyTable& table, const pages::fire::FireSegmentValues& a,
                 const pages::fire::FireSegmentValues& b);

}  // namespace korvane::ctl
