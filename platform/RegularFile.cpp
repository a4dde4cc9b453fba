// Bounded, non-blocking reads of regular files.
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace korvane::platform {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Closes the descriptor on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

RegularFileStatus ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                  std::string* content, OverLimit over) {
  content->clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It has no
  // effect on reading a regular file.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) {
    return errno == ENOENT || errno == ENOTDIR ? RegularFileStatus::kMissing
                                               : RegularFileStatus::kUnreadable;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return RegularFileStatus::kUnreadable;
  if (!S_ISREG(info.st_mode)) return RegularFileStatus::kNotRegular;
  const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
  if (size > limit && over == OverLimit::kRefuse) return RegularFileStatus::kTooLarge;

  // One byte beyond the limit tells a file that grew since fstat from one that fits.
  const std::size_t wanted = limit < SIZE_MAX ? limit + 1 : limit;
  std::string bytes;
  while (bytes.size() < wanted) {
    const std::size_t old_size = bytes.size();
    bytes.resize(old_size + std::min(kReadChunk, wanted - old_size));
    const ssize_t n = read(file.get(), bytes.data() + old_size, bytes.size() - old_size);
    if (n < 0 && errno == EINTR) {
      bytes.resize(old_size);
      continue;
    }
    if (n < 0) return RegularFileStatus::kUnreadable;
    bytes.resize(old_size + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  if (bytes.size() > limit) {
    if (over == OverLimit::kRefuse) return RegularFileStatus::kTooLarge;
    bytes.resize(limit);
  }
  *content = std::move(bytes);
  return RegularFileStatus::kOk;
}

}  // namespace korvane::platform
