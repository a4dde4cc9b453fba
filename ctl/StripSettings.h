// The LED strip of the 4820 strip model on the command line: which effect each of the
// eight strip slots plays, the parameters of the 32 stored effects, the strip's power and
// its sound reaction. The bit layout of an effect is pages::strip's (StripEffectBits.h);
// this file names its fields with command-line words and checks a change before it is sent.
//
//   option                 field                               range
//   --direction N          direction                           0-6
//   --speed N              speed                               0-7
//   --sound-type T         sound-reactive type                 rhythm | classic
//   --transition N         transition colour                   0-7
//   --background N|off     background colour (and its switch)  0-7 | off
//   --colour-loops N       loop count (colour)                 1-8
//   --direction-loops N    loop count (direction)              1-32
//   --colour RRGGBB        fixed colour: the three bytes       (whole effect)
//   --stepped RRGGBB       stepped colour levels               (bits 0-2 of each byte)
//
// Fixed-colour effects read the three bytes as a colour, the others as fields, so a change
// whose parts share bits (--colour with anything, --stepped with direction, transition or
// colour loops) is refused: an effect uses one reading or the other.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigRecords.h"
#include "ctl/DeviceView.h"
#include "pages/strip/StripEffectBits.h"

namespace korvane::ctl {

inline constexpr int kStripSlots = 8;
inline constexpr int kMaxVoiceLevel = 10;  // as the editor's slider

// One effect's change, parsed: `effect` 1-based; the fields and colours asked for.
struct StripEffectRequest {
  int effect = 1;
  std::vector<std::pair<const pages::strip::StripField*, int>> fields;
  std::optional<std::uint32_t> colour;   // 0xRRGGBB
  std::optional<std::uint32_t> stepped;  // 0xRRGGBB
};

// The sound reaction's parts asked for.
struct StripSoundRequest {
  std::optional<int> level;  // 0-10
  std::optional<bool> reaction;
  std::optional<bool> test;
};

struct StripParse {
  std::optional<StripEffectRequest> request;
  std::string error;  // why the words were refused
};

// The options of `set 4820 strip-effect EFFECT ...` (names with their "--").
StripParse ParseStripEffect(int effect, const std::map<std::string, std::string>& options);
// `effect` with the request's parts applied; nothing (and `error`) when parts share bits.
std::optional<config::StripLed> ApplyStripEffect(config::StripLed effect,
                                                 const StripEffectRequest& request,
                                                 std::string* error);

// One stored effect as `show` prints it.
StripEffectView ViewOfStripEffect(const config::StripLed& effect);

}  // namespace korvane::ctl
