// Whole-file reads, atomic writes and the path containment check.
#include "macros/MacroFileIo.h"

#include <fstream>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"

namespace korvane::macros {
namespace {

constexpr unsigned kMacroFileMode = 0644;

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t limit) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Macro files are ordinary user files, readable by others like any document.
  return platform::WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      kMacroFileMode);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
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
