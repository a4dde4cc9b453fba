// Reading and atomically replacing the backend's cache files.
#include "toolkit/sdl/CacheFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace korvane::toolkit::sdl {
namespace {

// Only a value that starts with '/' is returned, so an unset, empty or relative variable all give
// an empty string and the caller falls back to the next choice.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

// With XDG_CACHE_HOME=/tmp/c this gives /tmp/c/Korvane; with it unset or relative and HOME=/home/u
// it gives /home/u/.cache/Korvane; with neither absolute it gives an empty string, which Write
// rejects.
std::string CacheFile::Folder() {
  std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = AbsoluteEnv("HOME");
    if (home.empty()) return {};
    cache = home + "/.cache";
  }
  return cache + "/Korvane";
}

std::optional<std::string> CacheFile::Read(const std::string& path, size_t max_bytes) {
  // The 'e' mode flag is glibc's close-on-exec flag, so the descriptor is not inherited by child
  // processes.
  FILE* f = std::fopen(path.c_str(), "rbe");
  if (f == nullptr) return std::nullopt;
  // One byte more than the limit is requested, so overlong files can be told apart: with max_bytes
  // 4, a 4-byte file reads 4 and is kept, while a 9-byte file reads 5 and is rejected.
  std::string content(max_bytes + 1, '\0');
  const size_t got = std::fread(content.data(), 1, content.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || got > max_bytes) return std::nullopt;
  content.resize(got);
  return content;
}

bool CacheFile::Write(const std::string& path, const std::string& content) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::path target(path);
  // Errors go to `ec` and are otherwise ignored; a folder that could not be made shows up as the
  // fopen below failing.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  static std::atomic<unsigned> counter{0};
  // The process id keeps concurrent programs apart and the counter keeps calls within one program
  // apart, so no two writers share a temporary file.
  const std::string temp =
      path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
  FILE* f = std::fopen(temp.c_str(), "wbe");
  if (f == nullptr) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  const bool closed = std::fclose(f) == 0;
  // The rename happens only after a full write and a successful close, so the target is either the
  // old file or the whole new one; on any failure the temporary file is removed.
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// Splitting "a\t\tb" gives "a", "", "b", and a trailing tab gives a trailing empty field; on the
// last field `tab` is npos, so substr takes the rest of the line.
std::vector<std::string> CacheFile::SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace korvane::toolkit::sdl
