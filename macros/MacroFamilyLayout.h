// Per-family facts of macro files and macro data: record layout, store names and the
// capacity of a macro.
#pragma once

#include <cstddef>
#include <string_view>

#include "assign/DeviceFamily.h"

namespace korvane::macros {

using assign::DeviceFamily;

// How a family's data field is cut down after it is read from a file.
enum class FileTrim {
  kTerminator,   // 48xx: up to and including the 00 terminator (TrimMacroData)
  kLengthField,  // 27Q: data[1] + 2 bytes, up to and including the checksum
  kNone,         // 27Q Driver and K58: the whole field
};

struct MacroFamilyLayout {
  DeviceFamily family;
  std::size_t name_size;          // bytes of the UTF-16 big-endian name field
  std::size_t data_size;          // bytes of the data field
  std::string_view file_store;    // file store, in the application data folder
  std::string_view folder_store;  // folder store and seed folder; empty for K58
  FileTrim trim;
  std::size_t editor_name_limit;  // longest name the editors accept, in characters
  std::size_t editor_capacity;    // bytes the editors let a macro grow to

  constexpr std::size_t record_size() const { return name_size + data_size; }
  constexpr std::size_t name_units() const { return name_size / 2; }
};

const MacroFamilyLayout& LayoutOf(DeviceFamily family);

// Families in the order K58, 27Q, 27Q Driver, 4820, 4870, 4890.
inline constexpr DeviceFamily kAllFamilies[] = {DeviceFamily::kK58,       DeviceFamily::k27Q,
                                                DeviceFamily::k27QDriver, DeviceFamily::k4820,
                                                DeviceFamily::k4870,      DeviceFamily::k4890};

}  // namespace korvane::macros
