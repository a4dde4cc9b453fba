// The registry kept in a text file (format in RegistryDocument.h).
//
// Every operation re-reads the file under a lock on a companion ".lock" file, so several
// processes (and threads) can read and write the same registry without losing each other's
// values: a write is read-modify-replace under an exclusive lock, the replacement atomic.
//
// A file that cannot be parsed reads as empty. Before the first write over it, its bytes are
// copied to "<file>.corrupt-<n>" so nothing is lost; if that copy fails the write fails. A file
// that exists but cannot be read is never replaced: writes fail.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Registry.h"
#include "platform/RegistryDocument.h"

namespace korvane::platform {

class FileRegistry final : public Registry {
 public:
  // File name of the current user's registry inside the config folder.
  static constexpr std::string_view kCurrentUserFileName = "registry.txt";

  explicit FileRegistry(std::filesystem::path file);

  // The current user's registry: $XDG_CONFIG_HOME/Korvane/registry.txt. Lives for the process.
  static FileRegistry& CurrentUser();

  const std::filesystem::path& File() const { return file_; }

  bool KeyExists(std::string_view key) override;
  bool CreateKey(std::string_view key) override;
  std::optional<std::string> ReadString(std::string_view key, std::string_view value) override;
  bool WriteString(std::string_view key, std::string_view value, std::string_view data) override;
  // All values in one replacement of the file.
  bool WriteStrings(std::span<const RegistryWrite> writes) override;

 private:
  enum class LoadState { kOk, kCorrupt, kUnreadable };
  struct Loaded {
    LoadState state = LoadState::kOk;
    RegistryDocument document;
    std::string raw;  // the bytes that could not be parsed
  };

  Loaded Load() const;
  // Applies `change` to the current content and replaces the file, all under the exclusive lock.
  template <typename Change>
  bool Modify(Change change);
  bool BackUpUnparsable(const std::string& raw) const;

  std::filesystem::path file_;
  std::filesystem::path lock_file_;
  std::mutex mutex_;
};

}  // namespace korvane::platform
