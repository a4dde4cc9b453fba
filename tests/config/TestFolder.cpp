// Temporary folders and file helpers of the configuration tests.
#include "tests/config/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace korvane::config::testing {

// mkdtemp replaces the XXXXXX in the writable string with unique characters and creates the folder
// with owner-only access. On failure the constructor throws, so no TestFolder exists without its
// folder.
TestFolder::TestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-config-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TestFolder::~TestFolder() {
  std::error_code error;
  // The error_code form keeps the destructor from throwing; a failure to remove is ignored.
  std::filesystem::remove_all(path_, error);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // An existing file is truncated. A file that cannot be opened is not reported: the write simply
  // does nothing.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  // Reads the whole file; a missing file gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // Byte i is seed + 7·i modulo 256: Pattern(4096, 1) starts 1, 8, 15, and i = 37 gives 260 mod
  // 256 = 4.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

}  // namespace korvane::config::testing
