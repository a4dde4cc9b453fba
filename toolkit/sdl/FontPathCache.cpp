// The file of earlier font lookup answers: reading, checking, recording, atomic writing.
//
// Format (UTF-8 text, one record per line, fields separated by tabs):
//   korvane-font-paths 1
//   stamp  <configuration stamp>
//   entry  <face> <bold 0|1> <italic 0|1> <path> <index> <synthetic bold 0|1>
//          <synthetic italic 0|1> <mtime ns> <size>
#include "toolkit/sdl/FontPathCache.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "toolkit/sdl/CacheFile.h"

namespace korvane::toolkit::sdl {
namespace {

// Load requires the first line to equal this text exactly.
constexpr const char* kHeader = "korvane-font-paths 1";
// The "entry" tag followed by the nine values of the record.
constexpr size_t kEntryFields = 10;

struct FileState {
  long long mtime_ns = 0;
  long long size = 0;
};

// Only regular files count. Seconds and nanoseconds are combined into one number: 12 s and 5 ns
// give 12000000005.
std::optional<FileState> StatFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileState{static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                   static_cast<long long>(st.st_size)};
}

// Tabs and line ends separate the file's fields and records, so no stored text may hold
// any control character.
bool Storable(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// The whole text must be the number: "", "12x", " 12" and "+12" fail, and a value too large for T
// fails with result_out_of_range.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFlag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

// An empty value counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// A missing folder gives "-", so a folder that appears or disappears also changes the stamp.
std::string FolderTime(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

FontPathCache::FontPathCache(std::string file, std::string stamp) : file_(std::move(file)) {
  SetStamp(std::move(stamp));
}

// A control character, for example a tab inside FONTCONFIG_PATH, would break the stamp line into
// more fields; it becomes '?'. Load compares against this cleaned stamp, which is the same text
// Save writes.
void FontPathCache::SetStamp(std::string stamp) {
  stamp_ = std::move(stamp);
  for (char& c : stamp_) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
}

bool FontPathCache::Load() {
  // Cleared first, so every failed load below leaves the cache empty.
  entries_.clear();
  const std::optional<std::string> read = CacheFile::Read(file_, kMaxFileBytes);
  if (!read) return false;
  const std::string& content = *read;

  std::map<Key, Entry> loaded;
  size_t line_no = 0;
  size_t start = 0;
  // Records are parsed into `loaded` and moved in only at the end, so a file with one bad line
  // yields no entries at all.
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // Save ends every line with '\n', so a last line without one means the file was cut short.
    if (end == std::string::npos) return false;  // a cut-off last line: written by no writer
    const std::string line = content.substr(start, end - start);
    start = end + 1;
    ++line_no;
    if (line_no == 1) {
      if (line != kHeader) return false;
      continue;
    }
    const std::vector<std::string> fields = CacheFile::SplitTabs(line);
    if (line_no == 2) {
      // A file written under another configuration stamp is rejected as a whole.
      if (fields.size() != 2 || fields[0] != "stamp" || fields[1] != stamp_) return false;
      continue;
    }
    if (fields.size() != kEntryFields || fields[0] != "entry") return false;
    bool bold = false;
    bool italic = false;
    Entry entry;
    entry.font.path = fields[4];
    entry.font.found = true;
    // Field layout: 1 face, 2 bold, 3 italic, 4 path, 5 index, 6 and 7 synthetic flags, 8 mtime, 9
    // size. The size check runs before insertion, so a 513th entry fails the whole file.
    if (!ParseFlag(fields[2], bold) || !ParseFlag(fields[3], italic) ||
        !ParseNumber(fields[5], entry.font.index) ||
        !ParseFlag(fields[6], entry.font.synthetic_bold) ||
        !ParseFlag(fields[7], entry.font.synthetic_italic) ||
        !ParseNumber(fields[8], entry.mtime_ns) || !ParseNumber(fields[9], entry.size) ||
        fields[1].size() > kMaxFaceBytes || entry.font.path.empty() ||
        entry.font.path.front() != '/' || entry.font.index < 0 || loaded.size() >= kMaxEntries) {
      return false;
    }
    // When a key appears twice, the later line replaces the earlier one.
    loaded[{fields[1], bold, italic}] = std::move(entry);
  }
  // An empty file or a header alone is rejected, while header plus stamp with no entries loads as
  // an empty cache.
  if (line_no < 2) return false;
  entries_ = std::move(loaded);
  return true;
}

std::optional<ResolvedFont> FontPathCache::Find(const std::string& face, bool bold,
                                                bool italic) const {
  auto it = entries_.find({face, bold, italic});
  if (it == entries_.end()) return std::nullopt;
  // The font file is stat'ed on every call; a changed size or time gives nullopt but leaves the
  // entry in place until Store replaces it.
  const std::optional<FileState> now = StatFile(it->second.font.path);
  if (!now || now->mtime_ns != it->second.mtime_ns || now->size != it->second.size) {
    return std::nullopt;
  }
  return it->second.font;
}

bool FontPathCache::Store(const std::string& face, bool bold, bool italic,
                          const ResolvedFont& font) {
  // These checks mirror Load's, so everything Save writes will load again.
  if (!font.found || font.path.empty() || font.path.front() != '/' || font.index < 0) {
    return false;
  }
  // Tabs and newlines would split fields or records.
  if (face.size() > kMaxFaceBytes || !Storable(face) || !Storable(font.path)) return false;
  const std::optional<FileState> state = StatFile(font.path);
  if (!state) return false;
  const Key key{face, bold, italic};
  // At the limit an existing key may still be updated, but a new key is refused.
  if (entries_.count(key) == 0 && entries_.size() >= kMaxEntries) return false;
  entries_[key] = Entry{font, state->mtime_ns, state->size};
  return true;
}

bool FontPathCache::Save() const {
  // Entries are written in the map's key order.
  std::string text = std::string(kHeader) + "\nstamp\t" + stamp_ + "\n";
  for (const auto& [key, entry] : entries_) {
    const auto& [face, bold, italic] = key;
    text += "entry\t" + face + "\t" + (bold ? "1" : "0") + "\t" + (italic ? "1" : "0") + "\t" +
            entry.font.path + "\t" + std::to_string(entry.font.index) + "\t" +
            (entry.font.synthetic_bold ? "1" : "0") + "\t" +
            (entry.font.synthetic_italic ? "1" : "0") + "\t" + std::to_string(entry.mtime_ns) +
            "\t" + std::to_string(entry.size) + "\n";
  }
  return CacheFile::Write(file_, text);
}

std::string FontPathCache::ConfigurationStamp() {
  const std::string home = EnvOr("HOME", "");
  // Each default derived from HOME applies only when the variable is unset or empty; without HOME
  // that folder enters the stamp as "-".
  const std::string user_cache = EnvOr("XDG_CACHE_HOME", home.empty() ? "" : home + "/.cache");
  const std::string user_config = EnvOr("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
  const std::string user_data = EnvOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
  // fontconfig's own environment first, then the folders whose change means new answers:
  // system configuration, system and user font caches (rewritten when fonts are installed),
  // user configuration and user font folders.
  std::string stamp;
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    stamp += EnvOr(name, "-") + "|";
  }
  const std::vector<std::string> folders = {
      "/etc/fonts",
      "/etc/fonts/conf.d",
      "/var/cache/fontconfig",
      user_cache.empty() ? "" : user_cache + "/fontconfig",
      user_config.empty() ? "" : user_config + "/fontconfig",
      user_data.empty() ? "" : user_data + "/fonts",
      home.empty() ? "" : home + "/.fonts",
  };
  // Each part ends with '|': with no fontconfig variables set, the stamp starts with "-|-|-|",
  // followed by the seven folder times.
  for (const std::string& folder : folders) stamp += FolderTime(folder) + "|";
  return stamp;
}

}  // namespace korvane::toolkit::sdl
