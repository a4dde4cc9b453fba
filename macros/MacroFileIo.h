// File reading and writing for macro files: whole-file reads with the size limit,
// atomic replacement, and the check that a name taken from input stays a plain file
// name inside its folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/PlainFileName.h"

namespace korvane::macros {

// Macro files are read whole up to this size; a longer file is read up to it.
inline constexpr std::size_t kMacroFileReadLimit = 204800;

// The first `limit` bytes of the file, or nothing when it cannot be opened or is no regular
// file (a FIFO or device is never read).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t limit = kMacroFileReadLimit);

// How a read of a macro file went. A store that is kUnreadable or kCut holds macros the
// program did not read: writing the store's list over it would destroy them.
enum class MacroFileRead {
  kWhole,       // `bytes` is the whole file
  kCut,         // the file is longer than kMacroFileReadLimit; `bytes` is its first part
  kMissing,     // no such file
  kUnreadable,  // it exists but cannot be read (no permission, no regular file, ...)
};

struct MacroFileBytes {
  MacroFileRead read = MacroFileRead::kMissing;
  std::vector<std::uint8_t> bytes;  // empty unless kWhole or kCut

  bool HasBytes() const { return read == MacroFileRead::kWhole || read == MacroFileRead::kCut; }
};

// Reads a macro file up to kMacroFileReadLimit bytes and tells whether that was all of it.
MacroFileBytes ReadMacroFile(const std::filesystem::path& path);

// Replaces `path` with `bytes`: writes a temporary file beside it and renames it over
// the target, so a crash never leaves a half-written file. A new file gets mode 0600, a
// replaced one keeps its mode. False when the folder cannot be written; the old file is
// then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// True for a non-empty name without separators ('/', '\\'), NUL, and other than "."
// and "..": a name that, joined to a folder, stays in it.
using platform::IsPlainFileName;

// True for a relative path made of plain names only.
bool IsContainedRelativePath(const std::filesystem::path& path);

}  // namespace korvane::macros
