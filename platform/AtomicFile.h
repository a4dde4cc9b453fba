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
// it to disk, renames it over the target. A file that replaces an existing regular file keeps
// that file's permissions (a user who made a file private, or shared it, keeps it so); a new file
// gets `new_file_mode`, 0600 unless the caller says otherwise, as the files written here hold
// the user's own data. Returns false (and leaves the old file untouched) on any failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned new_file_mode = 0600);

}  // namespace korvane::platform
