// One device's state file: readable JSON, replaced atomically, writers serialised.
//
// Readers never lock: every write goes to a temporary file beside the state file and is
// renamed over it, so a reader sees either the old or the new document, never a mix.
// Writers (the libraries in the application and the korvane-devsim tool) take an
// exclusive flock on a lock file beside it for the whole read-modify-write, so no
// change is lost when both touch the device at once.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace korvane::devsim {

// State files are a few hundred kilobytes at most (the 27Q Driver's images as hex); a longer
// file is no device state and is not read.
inline constexpr uint64_t kMaxStateFileBytes = 16u << 20;

// Identity of one version of the file; changes with every replace.
struct FileStamp {
  ino_t inode = 0;
  int64_t mtime_ns = 0;
  off_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

class StateFile {
 public:
  StateFile(std::filesystem::path path, std::filesystem::path lock_path);

  const std::filesystem::path& Path() const { return path_; }

  // Stamp of the current file, or nothing when it does not exist.
  std::optional<FileStamp> Stamp() const;

  // Reads and parses the document. False when the file is missing, no regular file, longer
  // than kMaxStateFileBytes or not JSON.
  bool Load(nlohmann::json* document, FileStamp* stamp = nullptr) const;

  // Locked read-modify-write. `change` receives the current document (null when the
  // file is missing or unreadable) and returns true to store it. Returns false when
  // the lock or the write fails; `changed` tells whether a new file was written.
  bool Update(const std::function<bool(nlohmann::json&)>& change, bool* changed = nullptr);

  // Writes `document` atomically without a lock (callers hold it).
  bool WriteAtomically(const nlohmann::json& document) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path lock_path_;
};

}  // namespace korvane::devsim
