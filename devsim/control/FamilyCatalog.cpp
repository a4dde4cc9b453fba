// The catalog of families. A new family adds its model here.
#include "devsim/control/FamilyCatalog.h"

#include <array>
#include <cctype>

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
      {"k58", "K58", nullptr},
      {"27q", "27Q", nullptr},
      {"27q-driver", "27Q_Driver", nullptr},
      {"4820", "4820", nullptr},
      {"4870", "4870", nullptr},
      {"4890", "4890", nullptr},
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
