// The values of the three 48xx families.
#include "devsim/families/Mouse48xxTraits.h"

#include <array>

#include "devicelib/EntryPoints4820.h"
#include "devicelib/EntryPoints4870.h"
#include "devicelib/EntryPoints4890.h"

namespace korvane::devsim {
namespace {

// Each family's entry-point list macro is expanded with this helper, which turns every entry's
// name into a string_view literal followed by a comma and ignores its parameters. Each array
// therefore holds the names in the list's own order, and the trailing comma is legal inside the
// braces.
#define KORVANE_NAME(name, params) std::string_view(#name),
constexpr std::string_view kNames4820[] = {KORVANE_ENTRY_POINTS_4820(KORVANE_NAME)};
constexpr std::string_view kNames4870[] = {KORVANE_ENTRY_POINTS_4870(KORVANE_NAME)};
constexpr std::string_view kNames4890[] = {KORVANE_ENTRY_POINTS_4890(KORVANE_NAME)};
#undef KORVANE_NAME

// The simulator's own vendor id; products carry the family number.
constexpr int32_t kVendorId = 0x2E4D;

}  // namespace

// The traits are built once, as a function-local static on first call, and returned by reference,
// so holders such as Mouse48xxCodec can keep a pointer to them. The initializer is positional and
// follows the struct's field order, so reordering the fields in the header silently shifts these
// values. In order: image tag and product id both carry the family number, 24-byte fire macro
// data, 10 records, 224-byte macro capacity, 32/256-byte name/data reads, then strip, reset
// callback and no combo keys.
const Mouse48xxTraits& Traits4820() {
  static const Mouse48xxTraits kTraits{"4820",
                                       0x4820,
                                       kVendorId,
                                       0x4820,
                                       24,
                                       10,
                                       224,
                                       32,
                                       256,
                                       true,
                                       true,
                                       false,
                                       BreathRateKind::kSpeedAndBrightness,
                                       kNames4820};
  return kTraits;
}

// This differs from 4820 in its 32-byte fire macro data, in having no strip and no reset callback,
// and in its speed-only breath rate.
const Mouse48xxTraits& Traits4870() {
  static const Mouse48xxTraits kTraits{"4870",
                                       0x4870,
                                       kVendorId,
                                       0x4870,
                                       32,
                                       10,
                                       224,
                                       32,
                                       256,
                                       false,
                                       false,
                                       false,
                                       BreathRateKind::kSpeedOnly,
                                       kNames4870};
  return kTraits;
}

// This family keeps 7 fire macro records of 24 bytes, accepts and reads 488 bytes of macro data
// with a 16-byte name buffer, and is the only one of the three with combo keys and a breath-rate
// pair per kind.
const Mouse48xxTraits& Traits4890() {
  static const Mouse48xxTraits kTraits{"4890",
                                       0x4890,
                                       kVendorId,
                                       0x4890,
                                       24,
                                       7,
                                       488,
                                       16,
                                       488,
                                       false,
                                       false,
                                       true,
                                       BreathRateKind::kPairPerKind,
                                       kNames4890};
  return kTraits;
}

}  // namespace korvane::devsim
