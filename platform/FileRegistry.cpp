// File-backed registry: flock-guarded read-modify-replace with backups of unparsable files.
#include "platform/FileRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

#include "base/PrivateFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

namespace korvane::platform {
namespace {

constexpr int kMaxBackups = 1000;

// Holds a flock on the lock file for one operation. Each operation opens its own descriptor, so
// threads of one process exclude each other too (flock belongs to the open file description).
class FileLock {
 public:
  FileLock(const std::filesystem::path& path, bool exclusive) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

FileRegistry::FileRegistry(std::filesystem::path file)
    : file_(std::move(file)), lock_file_(file_.string() + ".lock") {}

FileRegistry& FileRegistry::CurrentUser() {
  static FileRegistry registry(ConfigFolder() / kCurrentUserFileName);
  return registry;
}

FileRegistry::Loaded FileRegistry::Load() const {
  Loaded loaded;
  switch (ReadWholeFile(file_, &loaded.raw)) {
    case FileReadStatus::kMissing:
      return loaded;
    case FileReadStatus::kUnreadable:
      loaded.state = LoadState::kUnreadable;
      return loaded;
    case FileReadStatus::kOk:
      break;
  }
  if (auto doc = RegistryDocument::Parse(loaded.raw)) {
    loaded.document = std::move(*doc);
    loaded.raw.clear();
  } else {
    loaded.state = LoadState::kCorrupt;
  }
  return loaded;
}

bool FileRegistry::BackUpUnparsable(const std::string& raw) const {
  for (int n = 1; n <= kMaxBackups; ++n) {
    const std::filesystem::path backup = file_.string() + ".corrupt-" + std::to_string(n);
    std::string existing;
    switch (ReadWholeFile(backup, &existing)) {
      case FileReadStatus::kOk:
        if (existing == raw) return true;  // this content is already kept
        continue;
      case FileReadStatus::kUnreadable:
        continue;
      case FileReadStatus::kMissing:
        return WriteFileAtomically(backup, raw);
    }
  }
  return false;
}

template <typename Change>
bool FileRegistry::Modify(Change change) {
  std::lock_guard guard(mutex_);
  base::CreateFoldersPrivately(file_.parent_path());  // the user's settings: 0700 when made
  FileLock lock(lock_file_, /*exclusive=*/true);
  if (!lock.Held()) return false;
  Loaded loaded = Load();
  if (loaded.state == LoadState::kUnreadable) return false;
  if (loaded.state == LoadState::kCorrupt && !BackUpUnparsable(loaded.raw)) return false;
  if (!change(loaded.document)) return false;
  return WriteFileAtomically(file_, loaded.document.Serialize());
}

bool FileRegistry::KeyExists(std::string_view key) {
  std::lock_guard guard(mutex_);
  FileLock lock(lock_file_, /*exclusive=*/false);
  return Load().document.HasKey(key);
}

bool FileRegistry::CreateKey(std::string_view key) {
  if (!RegistryDocument::IsValidKeyName(key)) return false;
  {
    // Opening an existing key must not rewrite the file (nor fail on a read-only one).
    std::lock_guard guard(mutex_);
    FileLock lock(lock_file_, /*exclusive=*/false);
    const Loaded loaded = Load();
    if (loaded.state == LoadState::kOk && loaded.document.HasKey(key)) return true;
  }
  return Modify([&](RegistryDocument& doc) { return doc.AddKey(key); });
}

std::optional<std::string> FileRegistry::ReadString(std::string_view key, std::string_view value) {
  std::lock_guard guard(mutex_);
  FileLock lock(lock_file_, /*exclusive=*/false);
  return Load().document.Get(key, value);
}

bool FileRegistry::WriteString(std::string_view key, std::string_view value,
                               std::string_view data) {
  return Modify([&](RegistryDocument& doc) { return doc.Set(key, value, data); });
}

bool FileRegistry::WriteStrings(std::span<const RegistryWrite> writes) {
  return Modify([&](RegistryDocument& doc) {
    for (const RegistryWrite& write : writes) {
      if (!doc.Set(write.key, write.value, write.data)) return false;
    }
    return true;
  });
}

}  // namespace korvane::platform
