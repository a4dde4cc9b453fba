// Small files the SDL backend keeps between runs in the user's cache folder (font lookup
// answers, the fonts of the first frame): bounded reads and atomic replacement.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::toolkit::sdl {

class CacheFile {
 public:
  // $XDG_CACHE_HOME/Korvane, else $HOME/.cache/Korvane; empty when neither names an
  // absolute folder.
  static std::string Folder();
  // The whole file; nullopt when it is missing, unreadable or larger than `max_bytes`.
  static std::optional<std::string> Read(const std::string& path, size_t max_bytes);
  // Replaces the file with `content` (temporary file beside it, then rename; the folder is
  // created). Several programs may write at once: each uses its own temporary file, the last
  // rename wins, and a reader always sees one whole file. False on any error, leaving the old
  // file as it was.
  static bool Write(const std::string& path, const std::string& content);
  // The tab-separated fields of one line of a cache file (an empty line is one empty field).
  static std::vector<std::string> SplitTabs(const std::string& line);
};

}  // namespace korvane::toolkit::sdl
