// A temporary folder for one test, removed with everything in it afterwards, and small
// file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace korvane::config::testing {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// `size` bytes counting up from `seed`.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed);

}  // namespace korvane::config::testing
