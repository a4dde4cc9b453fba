// Finds the font file for a face name and style through fontconfig, so no font path is
// ever written into the program. Unknown faces fall back to fontconfig's best match.
// With a cache file, answers of earlier runs are used while their font files are unchanged,
// and fontconfig is only started for requests it has not answered before.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "toolkit/sdl/FontPathCache.h"
#include "toolkit/sdl/ResolvedFont.h"

namespace korvane::toolkit::sdl {

class FontConfigResolver {
 public:
  // The face used when a skin names none.
  static constexpr const char* kDefaultFace = "DejaVu Sans";

  FontConfigResolver();
  ~FontConfigResolver();
  FontConfigResolver(const FontConfigResolver&) = delete;
  FontConfigResolver& operator=(const FontConfigResolver&) = delete;

  ResolvedFont Resolve(const std::string& face_name, bool bold, bool italic);

  // Keeps answers in `file` between runs; empty turns the file off. True when the file held
  // usable answers.
  bool UseCacheFile(const std::string& file);
  // True when earlier runs' answers are at hand, so fontconfig may not be needed at all.
  bool HasCachedAnswers() const;
  // Requests answered by fontconfig itself (not from memory or the cache file).
  int FontConfigLookups() const { return fontconfig_lookups_; }

  // Loads fontconfig's configuration and font cache on a helper thread, so that this work
  // overlaps opening the first window. Resolve waits for it. Calling it again does nothing.
  static void StartWarmUp();

 private:
  ResolvedFont AskFontConfig(const std::string& face, bool bold, bool italic);

  std::map<std::tuple<std::string, bool, bool>, ResolvedFont> cache_;
  std::unique_ptr<FontPathCache> file_cache_;
  int fontconfig_lookups_ = 0;
};

}  // namespace korvane::toolkit::sdl
