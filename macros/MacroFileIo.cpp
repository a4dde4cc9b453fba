// Whole-file reads, atomic writes and the path containment check.
#include "macros/MacroFileIo.h"

#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace korvane::macros {
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t limit) {
  std::string content;
  if (platform::ReadRegularFile(path, limit, &content, platform::OverLimit::kCut) !=
      platform::RegularFileStatus::kOk) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(content.begin(), content.end());
}

MacroFileBytes ReadMacroFile(const std::filesystem::path& path) {
  std::string content;
  // One byte more than the limit tells a file of exactly the limit from a longer one.
  switch (platform::ReadRegularFile(path, kMacroFileReadLimit + 1, &content,
                                    platform::OverLimit::kCut)) {
    case platform::RegularFileStatus::kOk:
      break;
    case platform::RegularFileStatus::kMissing:
      return {MacroFileRead::kMissing, {}};
    default:
      return {MacroFileRead::kUnreadable, {}};
  }
  MacroFileBytes out;
  out.read = content.size() > kMacroFileReadLimit ? MacroFileRead::kCut : MacroFileRead::kWhole;
  if (out.read == MacroFileRead::kCut) content.resize(kMacroFileReadLimit);
  out.bytes.assign(content.begin(), content.end());
  return out;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Recorded keystrokes may hold what the user typed (a password among them): a new file is
  // the user's alone (0600); a file that exists keeps the permissions the user gave it.
  return platform::WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool IsContainedRelativePath(const std::filesystem::path& path) {
  if (path.empty()) return true;
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    if (part.empty()) continue;  // a trailing separator
    if (!IsPlainFileName(part.string())) return false;
  }
  return true;
}

}  // namespace korvane::macros
