// The catalog of families. A new family adds its model here.
#include "devsim/control/FamilyCatalog.h"

#include <array>
#include <cctype>

#include "devsim/families/KeyboardK58Model.h"
#include "devsim/families/Mouse27QModel.h"
#include "devsim/families/Mouse48xxModel.h"

namespace korvane::devsim {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

const std::array<FamilyEntry, 6>& Table() {
  static const std::array<FamilyEntry, 6> kFamilies{{
      {"k58", "K58", &KeyboardK58Model::Instance()},
      {"27q", "27Q", &Mouse27QModel::For27Q()},
      {"27q-driver", "27Q_Driver", &Mouse27QModel::For27QDriver()},
      {"4820", "4820", &Mouse48xxModel::For4820()},
      {"4870", "4870", &Mouse48xxModel::For4870()},
      {"4890", "4890", &Mouse48xxModel::For4890()},
  }};
  return kFamilies;
}

}  // namespace

std::span<const FamilyEntry> Families() {
  return Table();
}

const FamilyEntry* FindFamily(std::string_view cli_name) {
  for (const auto& entry : Table()) {
    if (SameNoCase(entry.cli_name, cli_name)) return &entry;
  }
  return nullptr;
}

}  // namespace korvane::devsim
