// Answers of earlier font lookups kept in a small file between runs, so that a start with
// known fonts needs no fontconfig initialisation (its configuration parse and font cache
// load cost several milliseconds and megabytes on every start).
//
// An entry is used only while its font file still has the size and modification time it had
// when the entry was stored, and the whole file only while the fontconfig configuration
// stamp is unchanged (installing fonts or changing the configuration touches the folders the
// stamp is made of). Anything unreadable, malformed or from another stamp is ignored and
// rewritten on the next lookup; the file is replaced atomically.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "toolkit/sdl/ResolvedFont.h"

namespace korvane::toolkit::sdl {

class FontPathCache {
 public:
  // Limits that keep a damaged or hostile file from costing memory or time.
  static constexpr size_t kMaxFileBytes = 256 * 1024;
  static constexpr size_t kMaxEntries = 512;
  static constexpr size_t kMaxFaceBytes = 256;

  FontPathCache(std::string file, std::string stamp);

  // Reads the file. False (and no entries) when it is missing, unreadable, malformed or
  // written under another configuration stamp.
  bool Load();
  // The stored answer for a request, when its font file is unchanged since it was stored.
  std::optional<ResolvedFont> Find(const std::string& face, bool bold, bool italic) const;
  // Records an answer with its font file's present size and time. Answers that cannot be
  // checked later (nothing found, relative path, file gone) or names that cannot be stored
  // are not recorded. True when recorded.
  bool Store(const std::string& face, bool bold, bool italic, const ResolvedFont& font);
  // Writes every entry (temporary file beside it, then rename); creates the folder.
  bool Save() const;
  size_t Size() const { return entries_.size(); }
  // The stamp the next Save writes (fontconfig may have changed its own caches meanwhile).
  void SetStamp(std::string stamp);
  const std::string& File() const { return file_; }

  // A summary of what decides fontconfig's answers: its environment variables and the
  // modification times of its configuration, cache and user font folders.
  static std::string ConfigurationStamp();

 private:
  struct Entry {
    ResolvedFont font;
    long long mtime_ns = 0;
    long long size = 0;
  };
  using Key = std::tuple<std::string, bool, bool>;

  std::string file_;
  std::string stamp_;
  std::map<Key, Entry> entries_;
};

}  // namespace korvane::toolkit::sdl
