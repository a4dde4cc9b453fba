// Bounded reads of files named by outside input (configuration images, macro files, language
// files): only a regular file is read, and never more than the caller's limit. Opening does
// not block, so a FIFO given as a file name cannot stall the caller, and a device such as
// /dev/zero cannot fill the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace korvane::platform {

enum class RegularFileStatus {
  kOk,          // `content` holds the file (or its first `limit` bytes, see OverLimit)
  kMissing,     // no such file
  kNotRegular,  // a folder, FIFO, device or socket
  kTooLarge,    // longer than the limit (OverLimit::kRefuse)
  kUnreadable,  // any other failure to open or read
};

// What a file longer than the limit gives.
enum class OverLimit {
  kRefuse,  // nothing (kTooLarge)
  kCut,     // its first `limit` bytes (kOk)
};

// Reads the regular file `path`, at most `limit` bytes, into `content` (empty unless kOk).
RegularFileStatus ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                  std::string* content, OverLimit over = OverLimit::kRefuse);

}  // namespace korvane::platform
