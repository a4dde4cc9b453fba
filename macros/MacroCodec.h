// Family dispatch over the three step encodings, and the trimming rules applied to
// data fields read from files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "macros/MacroFamilyLayout.h"
#include "macros/MacroStep.h"

namespace korvane::macros {

// Rows (without texts) and loop setting of `data` in the family's encoding.
MacroSteps ParseMacroSteps(DeviceFamily family, std::span<const std::uint8_t> data);

// Data in the family's encoding; nothing when the 27Q length field cannot hold it.
// The result may still be longer than the family's data field: callers that store
// it check with FitsDataField.
std::optional<std::vector<std::uint8_t>> SerializeMacroSteps(DeviceFamily family,
                                                             const MacroSteps& steps);

// What the family's encoding spends, taken from the encoders, so that a macro's size can be
// counted while it grows without encoding it again: the bytes of a row by its code (0 for
// codes the encoding leaves out), and the most a macro spends besides its rows (its longest
// loop setting and end mode with its end bytes). A macro's rows plus `overhead` is never
// less than its encoding, whatever loop setting it is given.
struct EncodedSizes {
  std::array<std::uint8_t, 256> row{};
  std::size_t overhead = 0;
};
const EncodedSizes& EncodedSizesOf(DeviceFamily family);

// True when `data` fits the family's data field (and, for the 48xx families, keeps
// its terminator inside it).
bool FitsDataField(DeviceFamily family, std::span<const std::uint8_t> data);

// The trimming of a data field read from a family's file or group file.
std::vector<std::uint8_t> TrimFileData(DeviceFamily family, std::span<const std::uint8_t> data);

// The encoding kinds ImportMacro is given; they select the trimming.
enum class ImportEncoding : int {
  k27Q = 0,         // keep data[1] + 2 bytes
  k48xxFile = 1,    // TrimMacroData
  k48xxFolder = 2,  // TrimMacroData
  k4890 = 3,        // TrimMacroData
  k27QDriver = 5,   // keep every byte
};

// The import kind a family's file panel passes (the folder panels of the 4820 and
// 4870 families pass k48xxFolder). K58 keeps every byte, like 27Q Driver.
ImportEncoding ImportEncodingOf(DeviceFamily family);

std::vector<std::uint8_t> TrimImportData(ImportEncoding kind, std::span<const std::uint8_t> data);

// data[1] + 2 bytes (the 27Q macro up to and including its checksum), clamped to the
// data; data shorter than 2 bytes is kept whole.
std::vector<std::uint8_t> TrimByLengthField(std::span<const std::uint8_t> data);

}  // namespace korvane::macros
