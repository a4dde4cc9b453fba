// The catalog of families. A new family adds its model here.
#include "devsim/control/FamilyCatalog.h"

#include <array>

#include "base/FamilyNames.h"

#include "devsim/families/KeyboardK58Model.h"
#include "devsim/families/Mouse27QModel.h"
#include "devsim/families/Mouse48xxModel.h"

namespace korvane::devsim {
namespace {

// In the order of base::kFamilyNames, whose names and codes the entries take.
const std::array<FamilyEntry, 6>& Table() {
  using base::kFamilyNames;
  static const std::array<FamilyEntry, 6> kFamilies{{
      {kFamilyNames[0].name, kFamilyNames[0].code, &KeyboardK58Model::Instance()},
      {kFamilyNames[1].name, kFamilyNames[1].code, &Mouse27QModel::For27Q()},
      {kFamilyNames[2].name, kFamilyNames[2].code, &Mouse27QModel::For27QDriver()},
      {kFamilyNames[3].name, kFamilyNames[3].code, &Mouse48xxModel::For4820()},
      {kFamilyNames[4].name, kFamilyNames[4].code, &Mouse48xxModel::For4870()},
      {kFamilyNames[5].name, kFamilyNames[5].code, &Mouse48xxModel::For4890()},
  }};
  return kFamilies;
}

}  // namespace

std::span<const FamilyEntry> Families() {
  return Table();
}

const FamilyEntry* FindFamily(std::string_view cli_name) {
  const std::optional<std::size_t> index = base::ParseFamilyName(cli_name);
  return index ? &Table()[*index] : nullptr;
}

}  // namespace korvane::devsim
