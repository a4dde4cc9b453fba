// The entry-point tables of the six families, built from the per-family name lists.
//
// Each table is a plain struct whose members carry the exported names verbatim, so a
// call reads as the system writes it: `manager->Device_Set_CPI_Value_4820(0, 12)`.
#pragma once

#include <cstddef>

#include "devicelib/EntryPoint.h"
#include "devicelib/EntryPoints27Q.h"
#include "devicelib/EntryPoints27QDriver.h"
#include "devicelib/EntryPoints4820.h"
#include "devicelib/EntryPoints4870.h"
#include "devicelib/EntryPoints4890.h"
#include "devicelib/EntryPointsK58.h"
#include "platform/LibraryLoader.h"

namespace korvane::devicelib {

#define KORVANE_TABLE_MEMBER(name, params) \
  EntryPoint<int32_t params, MissingResultFor(#name)> name;
#define KORVANE_TABLE_BIND(name, params) name.Bind(library ? library->FindSymbol(#name) : nullptr);
#define KORVANE_TABLE_COUNT(name, params) +1
#define KORVANE_TABLE_RESOLVED(name, params) resolved += name.Resolved() ? 1 : 0;

// Defines one family's table: the members, Resolve (all null without a library),
// the number of names and how many of them resolved.
#define KORVANE_DEFINE_ENTRY_POINT_TABLE(TableName, LIST)                     \
  struct TableName {                                                          \
    LIST(KORVANE_TABLE_MEMBER)                                                \
    static constexpr size_t kNameCount = 0 LIST(KORVANE_TABLE_COUNT);         \
    void Resolve(const platform::LoadedLibrary* library) { LIST(KORVANE_TABLE_BIND) } \
    size_t ResolvedCount() const {                                            \
      size_t resolved = 0;                                                    \
      LIST(KORVANE_TABLE_RESOLVED)                                            \
      return resolved;                                                        \
    }                                                                         \
  };

KORVANE_DEFINE_ENTRY_POINT_TABLE(EntryPointsK58, KORVANE_ENTRY_POINTS_K58)
KORVANE_DEFINE_ENTRY_POINT_TABLE(EntryPoints27Q, KORVANE_ENTRY_POINTS_27Q)
KORVANE_DEFINE_ENTRY_POINT_TABLE(EntryPoints27QDriver, KORVANE_ENTRY_POINTS_27Q_DRIVER)
KORVANE_DEFINE_ENTRY_POINT_TABLE(EntryPoints4820, KORVANE_ENTRY_POINTS_4820)
KORVANE_DEFINE_ENTRY_POINT_TABLE(EntryPoints4870, KORVANE_ENTRY_POINTS_4870)
KORVANE_DEFINE_ENTRY_POINT_TABLE(EntryPoints4890, KORVANE_ENTRY_POINTS_4890)

#undef KORVANE_DEFINE_ENTRY_POINT_TABLE
#undef KORVANE_TABLE_RESOLVED
#undef KORVANE_TABLE_COUNT
#undef KORVANE_TABLE_BIND
#undef KORVANE_TABLE_MEMBER

// The six libraries resolve 269 names in all.
inline constexpr size_t kEntryPointNameCount =
    EntryPointsK58::kNameCount + EntryPoints27Q::kNameCount + EntryPoints27QDriver::kNameCount +
    EntryPoints4820::kNameCount + EntryPoints4870::kNameCount + EntryPoints4890::kNameCount;
static_assert(kEntryPointNameCount == 269, "the six families export 269 names");
static_assert(EntryPoints4870::kNameCount == 46 && EntryPoints4890::kNameCount == 51);

}  // namespace korvane::devicelib
