// Button function names of the 48xx and 27Q families.
//
// Index
//   tables: fixed ids, sub-functions, consumer usages, fire presets, left-click macro
//   keyboard texts (48xx join, 27Q prefix form)
//   rapid-fire learning
//   DescribeKeyFunction
#include "assign/KeyFunctionDescriber.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "assign/KeyCodes.h"
#include "assign/MouseButtonNames.h"

namespace korvane::assign {
namespace {

using Id = std::string_view;

struct ByteId {
  unsigned value;
  Id id;
};

Id FindId(std::span<const ByteId> table, unsigned value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.id;
  }
  return {};
}

// ---- Tables --------------------------------------------------------------------

// 48xx types whose text does not depend on the parameters.
constexpr ByteId kFixed48xx[] = {
    {type48xx::kNone, "*095"},
    {type48xx::kSingle5, "*093"},
    {type48xx::kSingle12, "*128"},
    {type48xx::kSingle14, "*094"},
};

// 27Q types whose text does not depend on the parameters.
constexpr ByteId kFixed27Q[] = {
    {type27q::kNone, "*095"},     {type27q::kDpiCycle, "*089"}, {type27q::kDpiUp, "*090"},
    {type27q::kDpiDown, "*091"},  {type27q::kSingle9, "*092"},  {type27q::kSingle10, "*093"},
    {type27q::kSingle13, "*098"}, {type27q::kSingle15, "*096"}, {type27q::kSingle16, "*094"},
};

// 48xx sub-function types, selected by param1 (type 7 by param1 AND 0x87).
constexpr ByteId kSub4[] = {{1, "*119"}, {2, "*120"}, {3, "*121"}};
constexpr ByteId kSub7[] = {{0x80, "*115"}, {0x81, "*116"}, {0x82, "*127"}};
constexpr ByteId kSub8[] = {{0, "*092"}, {1, "*129"}};
constexpr ByteId kSub9[] = {{0, "*089"}, {1, "*090"}, {2, "*091"}};
constexpr ByteId kSub10[] = {{0, "*125"}, {1, "*126"}};
constexpr unsigned kSwitchSelectMask = 0x87;

constexpr ByteId kConsumer[] = {
    {0x00B5, "*019"}, {0x00B6, "*020"}, {0x00B7, "*021"}, {0x00CD, "*022"}, {0x00E2, "*023"},
    {0x00E9, "*024"}, {0x00EA, "*025"}, {0x018A, "*027"}, {0x0192, "*028"}, {0x0194, "*029"},
    {0x0221, "*030"}, {0x0223, "*031"}, {0x0224, "*032"}, {0x0225, "*033"}, {0x0226, "*034"},
    {0x0227, "*035"}, {0x022A, "*036"},
};

// Win together with D has a name of its own.
constexpr std::uint8_t kWinDModifiers = modifier::kWin;
constexpr std::uint8_t kWinDKey = keycode::kD;
constexpr Id kWinDTextId = "*099";

// Fire macro presets (48xx type 11): first record number 0-7, with or without the
// hold-left bit 16. Per family the text of records 0-7; empty means no text.
constexpr std::array<Id, 8> kPresets4820 = {"*100", "*101", "*102", "*103",
                                            "*104", "*105", "*106", "*106"};
constexpr std::array<Id, 8> kPresets4870 = {"*100", "*101", "*102", "*103",
                                            "*104", "*105", "",     "*106"};
constexpr std::array<Id, 8> kPresets4890 = {"*100", "*101", "*102", "*103",
                                            "*104", "*105", "*106", ""};
constexpr unsigned kPresetHoldLeftBit = 16;
constexpr unsigned kPreset4890Special = 143;
constexpr Id kPreset4890SpecialTextId = "*131";

// 27Q fire macro presets (type 12): record number plus 1.
constexpr ByteId kPresets27Q[] = {{1, "*100"}, {2, "*101"}, {3, "*102"}, {4, "*103"}, {5, "*104"},
                                  {6, "*105"}, {7, "*105"}, {8, "*106"}, {9, "*106"}, {10, "*106"}};

// Built-in left-click macros of the 48xx families: the id of the list value, and the
// ids that are shown as "*130".
struct LeftClickRule {
  DeviceFamily family;
  bool strip_model;
  std::uint8_t list_param1, list_param2;
  std::array<std::pair<std::uint8_t, std::uint8_t>, 2> shown;
  int shown_count;
};
constexpr LeftClickRule kLeftClickRules[] = {
    {DeviceFamily::k4820, true, 1, 34, {{{7, 16}, {1, 34}}}, 2},
    {DeviceFamily::k4820, false, 7, 16, {{{7, 16}, {1, 34}}}, 2},
    {DeviceFamily::k4870, false, 6, 160, {{{6, 160}, {0, 0}}}, 1},
    {DeviceFamily::k4890, false, 1, 48, {{{1, 48}, {0, 0}}}, 1},
};
constexpr Id kLeftClickTextId = "*130";
// A stored-macro button whose id names no macro the last read brought back.
constexpr Id kUnreadMacroTextId = "*654";
constexpr std::uint8_t kLeftClickParam3 = 255;

// 27Q built-in macro: address 0x00F0.
constexpr std::uint8_t kBuiltIn27QParam1 = 0;
constexpr std::uint8_t kBuiltIn27QParam2 = 240;
constexpr Id kBuiltIn27QTextId = "*097";

constexpr std::array<Id, 3> kRapidFireTextIds = {"*122", "*123", "*124"};

const LeftClickRule* FindLeftClickRule(DeviceFamily family, bool strip_model) {
  for (const auto& rule : kLeftClickRules) {
    if (rule.family != family) continue;
    if (family == DeviceFamily::k4820 && rule.strip_model != strip_model) continue;
    return &rule;
  }
  return nullptr;
}

bool IsLeftClickMacro(DeviceFamily family, bool strip_model, const KeyFunction& f) {
  const LeftClickRule* rule = FindLeftClickRule(family, strip_model);
  if (!rule) return false;
  for (int i = 0; i < rule->shown_count; ++i) {
    if (rule->shown[i].first == f.param1 && rule->shown[i].second == f.param2) return true;
  }
  return false;
}

// ---- Keyboard texts ------------------------------------------------------------

// 48xx: the non-empty parts joined with "+": modifiers, then both keys.
std::string KeyboardText48xx(const KeyFunction& f, KeyboardLayout layout) {
  constexpr std::pair<ModifierMask, std::string_view> kNames[] = {
      {modifier::kCtrl, "Ctrl"},
      {modifier::kShift, "Shift"},
      {modifier::kAlt, "Alt"},
      {modifier::kWin, "Win"},
  };
  std::string text;
  auto append = [&text](std::string_view part) {
    if (part.empty()) return;
    if (!text.empty()) text += '+';
    text += part;
  };
  for (const auto& [bit, name] : kNames) {
    if (f.param1 & bit) append(name);
  }
  append(KeyCodeName(f.param2, layout));
  append(KeyCodeName(f.param3, layout));
  return text;
}

// 27Q: the modifier prefixes and the key's name; without a key name the "+" of the
// last prefix goes.
std::string KeyboardText27Q(const KeyFunction& f, KeyboardLayout layout) {
  std::string text = ModifierPrefix(f.param1);
  const std::string key = KeyCodeName(f.param2, layout);
  if (!key.empty()) return text + key;
  if (!text.empty()) text.pop_back();
  return text;
}

// ---- Rapid-fire learning -------------------------------------------------------

constexpr unsigned kRapidCountMask = 0x0F;
constexpr unsigned kRapidHighNibbleMask = 0xF0;
constexpr unsigned kRapidPlainHighNibble = 0x10;
constexpr unsigned kRapidContinueBit4870 = 0x80;

// Finds the fire slot that a rapid-fire key uses, teaches it the key's settings and
// returns its text id. A slot that already holds the key's count and interval is the key's
// own slot: two slots may share a count, and the key of the second must not teach the
// first its interval.
Id LearnRapidFire(DeviceFamily family, const KeyFunction& f, std::span<config::FireSlot> slots) {
  const int count = f.param1 & kRapidCountMask;
  const int interval = f.param2 * 256 + f.param3;
  const std::uint8_t continuous =
      family == DeviceFamily::k4870
          ? ((f.param1 & kRapidContinueBit4870) ? 1 : 0)
          : ((f.param1 & kRapidHighNibbleMask) != kRapidPlainHighNibble ? 1 : 0);
  const std::size_t n = std::min(slots.size(), kRapidFireTextIds.size());
  // The 4890 knows a key only by both numbers; 4820 and 4870 keys without interval settle
  // no slot.
  if (interval != 0 || family == DeviceFamily::k4890) {
    for (std::size_t k = 0; k < n; ++k) {
      config::FireSlot& slot = slots[k];
      if (slot.count_minus_one != count || slot.interval != interval) continue;
      slot.continuous = continuous;
      return kRapidFireTextIds[k];
    }
  }
  if (family == DeviceFamily::k4890) return {};
  for (std::size_t k = 0; k < n; ++k) {
    config::FireSlot& slot = slots[k];
    if (slot.count_minus_one != count) continue;
    // 4820 and 4870 take the interval from the key; a zero interval does not settle
    // the slot, so the search goes on.
    slot.interval = interval;
    if (interval == 0) continue;
    slot.continuous = continuous;
    return kRapidFireTextIds[k];
  }
  return {};
}

Id FirePresetId(DeviceFamily family, unsigned param1) {
  if (family == DeviceFamily::k4890 && param1 == kPreset4890Special) {
    return kPreset4890SpecialTextId;
  }
  const unsigned record = param1 & ~kPresetHoldLeftBit;
  if (record >= 8 || param1 >= 2 * kPresetHoldLeftBit) return {};
  switch (family) {
    case DeviceFamily::k4820:
      return kPresets4820[record];
    case DeviceFamily::k4870:
      return kPresets4870[record];
    case DeviceFamily::k4890:
      return kPresets4890[record];
    default:
      return {};
  }
}

std::string MacroNameOf(MacroNameSource* macros, int key) {
  if (!macros) return {};
  return macros->MacroName(key).value_or(std::string());
}

// Either a text id to look up, or a text shown as it is.
struct Description {
  Id id;
  std::string literal;
};

Description Describe48xx(DeviceFamily family, const KeyFunction& f, DescribeContext& ctx) {
  if (Id id = FindId(kFixed48xx, f.type); !id.empty()) return {id, {}};
  switch (f.type) {
    case type48xx::kMouseButton:
      return {MouseKeyFunctionTextId(f.param1), {}};
    case type48xx::kKeyboard:
      if (f.param1 == kWinDModifiers && f.param2 == kWinDKey && f.param3 == 0) {
        return {kWinDTextId, {}};
      }
      return {{}, KeyboardText48xx(f, ctx.layout)};
    case type48xx::kConsumer:
      return {ConsumerUsageTextId(f.Param12()), {}};
    case type48xx::kSubFunction4:
      return {FindId(kSub4, f.param1), {}};
    case type48xx::kSwitch:
      return {FindId(kSub7, f.param1 & kSwitchSelectMask), {}};
    case type48xx::kSubFunction8:
      return {FindId(kSub8, f.param1), {}};
    case type48xx::kDpiSwitch:
      return {FindId(kSub9, f.param1), {}};
    case type48xx::kSubFunction10:
      return {FindId(kSub10, f.param1), {}};
    case type48xx::kRapidFire:
      return {LearnRapidFire(family, f, ctx.fire_slots), {}};
    case type48xx::kFireMacro: {
      const Id id = FirePresetId(family, f.param1);
      if (ctx.remembered_fire_macro_option) *ctx.remembered_fire_macro_option = f.param3;
      return {id, {}};
    }
    case type48xx::kStoredMacro: {
      // A macro of the user's that the device numbered with the built-in macro's id is
      // named as what it is; only the built-in marker, or no such macro, means the built-in.
      std::string name = MacroNameOf(ctx.macros, f.Param12());
      if (IsLeftClickMacro(family, ctx.strip_model, f) &&
          (f.param3 == kLeftClickParam3 || name.empty()))
        return {kLeftClickTextId, {}};
      if (name.empty()) return {kUnreadMacroTextId, {}};
      return {{}, std::move(name)};
    }
    default:
      return {};
  }
}

Description Describe27Q(const KeyFunction& f, DescribeContext& ctx) {
  if (Id id = FindId(kFixed27Q, f.type); !id.empty()) return {id, {}};
  switch (f.type) {
    case type27q::kMouseButton:
      return {MouseKeyFunctionTextId(f.param1), {}};
    case type27q::kKeyboard:
      if (f.param1 == kWinDModifiers && f.param2 == kWinDKey) return {kWinDTextId, {}};
      return {{}, KeyboardText27Q(f, ctx.layout)};
    case type27q::kConsumer:
      return {ConsumerUsageTextId(f.Param12()), {}};
    case type27q::kFireMacro:
      return {FindId(kPresets27Q, f.param1), {}};
    case type27q::kStoredMacro:
    case type27q::kStoredMacroMode2:
      if (f.param1 == kBuiltIn27QParam1 && f.param2 == kBuiltIn27QParam2) {
        return {kBuiltIn27QTextId, {}};
      }
      return {{}, MacroNameOf(ctx.macros, f.Param12())};
    default:
      return {};
  }
}

}  // namespace

std::string_view ConsumerUsageTextId(unsigned usage) {
  return FindId(kConsumer, usage);
}

KeyFunction BuiltInLeftClickMacro(DeviceFamily family, bool strip_model) {
  const LeftClickRule* rule = FindLeftClickRule(family, strip_model);
  if (!rule) return {};
  return {type48xx::kStoredMacro, rule->list_param1, rule->list_param2, kLeftClickParam3};
}

std::string DescribeKeyFunction(DeviceFamily family, const KeyFunction& function,
                                DescribeContext& context) {
  Description d;
  if (Is48xx(family)) {
    d = Describe48xx(family, function, context);
  } else if (Is27Q(family)) {
    d = Describe27Q(function, context);
  }
  if (!d.id.empty()) return LookupText(context.texts, d.id);
  return d.literal;
}

}  // namespace korvane::assign
