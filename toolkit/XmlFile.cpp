// XML file loading with the checks pugixml leaves to its caller.
#include "toolkit/XmlFile.h"

#include <pugixml.hpp>

#include <filesystem>
#include <system_error>

namespace korvane::toolkit {

// The error code keeps filesystem failures from throwing: a missing path fails as not a file, and
// a size that cannot be read fails with the size check. Anything above 16 MiB (16777216 bytes) is
// refused before pugixml opens it.
bool LoadXmlFile(pugi::xml_document& doc, const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error != nullptr) *error = path + ": not a file";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxXmlFileBytes) {
    if (error != nullptr) *error = path + ": unreadable or too large";
    return false;
  }
  const pugi::xml_parse_result result = doc.load_file(path.c_str());
  if (!result) {
    // The parser's status description is appended, so a caller sees the path and the reason
    // together.
    if (error != nullptr) *error = path + ": " + result.description();
    return false;
  }
  return true;
}

}  // namespace korvane::toolkit
