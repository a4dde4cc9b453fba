// The families the control tool knows, by their command-line names.
#pragma once

#include <span>
#include <string_view>

#include "devsim/core/FamilyModel.h"

namespace korvane::devsim {

struct FamilyEntry {
  std::string_view cli_name;  // "4820", "27q-driver", ...
  std::string_view code;      // family code in file and entry-point names
  const FamilyModel* model;   // null while the family is not simulated yet
};

std::span<const FamilyEntry> Families();
// The entry for a command-line name ("27q-driver", "27Q_Driver", "27Q Driver", ... without
// regard to case; see base/FamilyNames.h), or null.
const FamilyEntry* FindFamily(std::string_view cli_name);

}  // namespace korvane::devsim
