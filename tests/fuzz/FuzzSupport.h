// Helpers shared by the fuzz targets: the input as a file (for readers that take a path),
// the family a leading selector byte picks, and a check that stops the run on a broken
// round trip (libFuzzer keeps the input that made it abort).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "assign/DeviceFamily.h"

namespace korvane::fuzz {

// A file of this process that holds the current input; rewritten for every input.
inline std::filesystem::path InputFile(std::string_view suffix = ".bin") {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvane-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder / ("input" + std::string(suffix));
}

inline std::filesystem::path WriteInput(std::span<const uint8_t> bytes,
                                        std::string_view suffix = ".bin") {
  const std::filesystem::path path = InputFile(suffix);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline constexpr assign::DeviceFamily kFuzzFamilies[] = {
    assign::DeviceFamily::kK58,  assign::DeviceFamily::k27Q,  assign::DeviceFamily::k27QDriver,
    assign::DeviceFamily::k4820, assign::DeviceFamily::k4870, assign::DeviceFamily::k4890};

// The family the first byte selects; the rest of the input is the payload.
inline assign::DeviceFamily FamilyOf(uint8_t selector) {
  return kFuzzFamilies[selector % std::size(kFuzzFamilies)];
}

// A property every input must keep; a broken one aborts, so the input is saved as a crash.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace korvane::fuzz
