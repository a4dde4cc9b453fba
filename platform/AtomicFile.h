// Whole-file reads and atomic replacement (temporary file beside the target, then rename), so a
// crash never leaves a half-written file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class FileReadStatus { kOk, kMissing, kUnreadable };

// Reads the whole file into `content`. A missing file is kMissing (content empty); any other
// failure is kUnreadable.
FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::string* content);

// Replaces `path` with `content` atomically: writes a temporary file in the same folder, flushes
// it to disk, renames it over the target. The new file gets `mode` permissions. Returns false
// (and leaves the old file untouched) on any failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode = 0600);

}  // namespace korvane::platform
