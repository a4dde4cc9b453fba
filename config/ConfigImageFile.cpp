// Reading and writing configuration image files.
#include "config/ConfigImageFile.h"

#include <algorithm>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"

namespace korvane::config {

ImageReadResult ReadImageFile(const std::filesystem::path& path, std::size_t capacity,
                              std::vector<std::uint8_t>* buffer) {
  buffer->assign(capacity, 0);
  // Never more than the buffer is read, and only from a regular file: a FIFO would block
  // the transfer thread, a device could be read for ever.
  std::string content;
  switch (platform::ReadRegularFile(path, capacity, &content)) {
    case platform::RegularFileStatus::kOk:
      break;
    case platform::RegularFileStatus::kTooLarge:
      return {ImageReadStatus::kTooLong, 0};
    default:
      return {ImageReadStatus::kMissing, 0};
  }
  std::copy(content.begin(), content.end(), buffer->begin());
  return {ImageReadStatus::kOk, content.size()};
}

bool WriteImageFile(const std::filesystem::path& path, std::span<const std::uint8_t> image) {
  if (path.empty()) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  // A new image is the user's alone (0600); a replaced one keeps its mode.
  return platform::WriteFileAtomically(path, bytes);
}

std::filesystem::path DefaultImagePath(const std::filesystem::path& instance_folder,
                                       const DefaultImageNames& names, int n) {
  if (n < 1 || n > static_cast<int>(names.size())) return {};
  // The system appends the backslash name to the folder as it stands; the doubled
  // separator collapses in the conversion.
  const std::string joined = instance_folder.string() + "/" + std::string(names[n - 1]);
  return platform::ToPlatformPath(joined);
}

}  // namespace korvane::config
