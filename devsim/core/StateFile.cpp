// Atomic, locked state file access.
#include "devsim/core/StateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "base/PrivateFolder.h"

namespace korvane::devsim {
namespace {

// Holds an exclusive flock for its lifetime.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path) {
    // Not through a link, never waiting on a FIFO, and only a regular file: whatever else
    // stands under the lock's name is refused rather than locked.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) return;
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(fd_);
      fd_ = -1;
      return;
    }
    while (flock(fd_, LOCK_EX) != 0) {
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

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

StateFile::StateFile(std::filesystem::path path, std::filesystem::path lock_path)
    : path_(std::move(path)), lock_path_(std::move(lock_path)) {}

std::optional<FileStamp> StateFile::Stamp() const {
  struct stat info {};
  if (stat(path_.c_str(), &info) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.inode = info.st_ino;
  stamp.mtime_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.size = info.st_size;
  return stamp;
}

bool StateFile::Load(nlohmann::json* document, FileStamp* stamp) const {
  // Open first and stamp the open file, so the stamp belongs to the bytes read. Anyone who can
  // write the folder can put anything under a device's name: opening never waits (a FIFO has no
  // writer to wait for), only a regular file is read, and never more than the limit (a link to
  // /dev/zero would otherwise fill the memory).
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<uint64_t>(info.st_size) > kMaxStateFileBytes) {
    close(fd);
    return false;
  }
  std::string text;
  text.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(done);
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return false;
  if (stamp != nullptr) {
    stamp->inode = info.st_ino;
    stamp->mtime_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp->size = info.st_size;
  }
  *document = std::move(parsed);
  return true;
}

bool StateFile::WriteAtomically(const nlohmann::json& document) const {
  if (path_.empty()) return false;
  base::CreateFoldersPrivately(path_.parent_path());
  std::string temp_template = path_.string() + ".XXXXXX";
  const int fd = mkstemp(temp_template.data());
  if (fd < 0) return false;
  const std::string text = document.dump(2) + "\n";
  // The kernel stamps files with a coarse clock and reuses freed inode numbers, so two
  // quick writes could look alike to a reader that caches by stamp. Give every version
  // a modification time strictly after the one it replaces, at full precision.
  int64_t mtime_ns = 0;
  {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    mtime_ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (const auto old = Stamp(); old && old->mtime_ns >= mtime_ns) mtime_ns = old->mtime_ns + 1;
  }
  const timespec times[2] = {
      {0, UTIME_OMIT},
      {static_cast<time_t>(mtime_ns / 1000000000), static_cast<long>(mtime_ns % 1000000000)}};
  const bool written = WriteAll(fd, text) && fchmod(fd, 0600) == 0 && futimens(fd, times) == 0;
  close(fd);
  if (!written || rename(temp_template.c_str(), path_.c_str()) != 0) {
    unlink(temp_template.c_str());
    return false;
  }
  return true;
}

bool StateFile::Update(const std::function<bool(nlohmann::json&)>& change, bool* changed) {
  if (changed != nullptr) *changed = false;
  if (path_.empty()) return false;
  base::CreateFoldersPrivately(path_.parent_path());
  FileLock lock(lock_path_);
  if (!lock.Held()) return false;
  nlohmann::json document;
  if (!Load(&document)) document = nullptr;
  if (!change(document)) return true;
  if (!WriteAtomically(document)) return false;
  if (changed != nullptr) *changed = true;
  return true;
}

}  // namespace korvane::devsim
