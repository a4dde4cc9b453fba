// The names of the six device families on the command line, shared by every tool
// (korvane-ctl, korvane-devsim, korvane-macro), so that one spelling works everywhere.
//
// A name is compared after folding case and dropping '-', '_' and spaces, so "27q-driver",
// "27Q_Driver", "27Q Driver" and "27qdriver" all name the same family. Tools print the
// canonical name (`kFamilyNames[i].name`).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::base {

struct FamilyNameEntry {
  std::string_view name;  // canonical command-line name: "27q-driver"
  std::string_view code;  // family code in file and entry-point names: "27Q_Driver"
};

// The order is that of assign::DeviceFamily (K58, 27Q, 27Q Driver, 4820, 4870, 4890).
inline constexpr std::array<FamilyNameEntry, 6> kFamilyNames{{
    {"k58", "K58"},
    {"27q", "27Q"},
    {"27q-driver", "27Q_Driver"},
    {"4820", "4820"},
    {"4870", "4870"},
    {"4890", "4890"},
}};

// Lower case without the separators a user may put between the parts of a name.
inline std::string FoldFamilyName(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (char c : text) {
    if (c == '-' || c == '_' || c == ' ') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

// Index into kFamilyNames of the family that `text` names, or nothing.
inline std::optional<std::size_t> ParseFamilyName(std::string_view text) {
  const std::string folded = FoldFamilyName(text);
  if (folded.empty()) return std::nullopt;
  for (std::size_t i = 0; i < kFamilyNames.size(); ++i) {
    if (FoldFamilyName(kFamilyNames[i].name) == folded) return i;
  }
  return std::nullopt;
}

// "k58, 27q, 27q-driver, 4820, 4870, 4890" for usage and error texts.
inline std::string FamilyNameList() {
  std::string list;
  for (const auto& entry : kFamilyNames) {
    if (!list.empty()) list += ", ";
    list += entry.name;
  }
  return list;
}

}  // namespace korvane::base
