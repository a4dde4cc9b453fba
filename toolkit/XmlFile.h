// Loading XML files (skins, language files) safely: only regular files of a sane size reach
// the parser, so a folder or a device given as a file name fails cleanly.
#pragma once

#include <cstdint>
#include <string>

namespace pugi {
class xml_document;
}

namespace korvane::toolkit {

inline constexpr uintmax_t kMaxXmlFileBytes = 16u * 1024u * 1024u;

// False (with a description in `error` when given) when the file is missing, not a regular
// file, too large or not well-formed.
bool LoadXmlFile(pugi::xml_document& doc, const std::string& path, std::string* error = nullptr);

}  // namespace korvane::toolkit
