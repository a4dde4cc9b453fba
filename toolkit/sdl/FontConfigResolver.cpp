// fontconfig lookup of face names, cached per face and style in memory and, optionally, in a
// file between runs.
#include "toolkit/sdl/FontConfigResolver.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <system_error>

namespace korvane::toolkit::sdl {
namespace {

// Shared by every resolver: the mutex guards both the future and StartWarmUp's started flag.
std::mutex g_warm_mutex;
std::future<void> g_warm_up;

// get() consumes the future, so only the first caller waits for FcInit; afterwards valid() is
// false. Holding the mutex makes a concurrent caller wait until that first wait is over.
void WaitForWarmUp() {
  std::lock_guard lock(g_warm_mutex);
  if (g_warm_up.valid()) g_warm_up.get();
}

// `found` stays false unless fontconfig's best match names a file; FC_INDEX selects the face
// inside a collection file.
ResolvedFont Match(const std::string& face, bool bold, bool italic) {
  ResolvedFont result;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return result;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  // Scalable outlines only: SDL2_ttf renders them at any size.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Configuration and default substitutions must run on the pattern before FcFontMatch, or the
  // user's aliases and defaults are not applied.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult fc_result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &fc_result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return result;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    result.path = reinterpret_cast<const char*>(file);
    result.found = true;
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // Bold is synthesised when the matched file is lighter than demibold, as for a family that has
    // only a regular file.
    result.synthetic_bold = bold && weight < FC_WEIGHT_DEMIBOLD;
    // Only a roman match needs synthetic italic; an oblique file already counts as slanted.
    result.synthetic_italic = italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return result;
}

}  // namespace

FontConfigResolver::FontConfigResolver() = default;
FontConfigResolver::~FontConfigResolver() = default;

// The flag is set before the thread is attempted, so a failed thread start is not retried on later
// calls.
void FontConfigResolver::StartWarmUp() {
  std::lock_guard lock(g_warm_mutex);
  static bool started = false;
  if (started) return;
  started = true;
  try {
    g_warm_up = std::async(std::launch::async, [] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to spare: fontconfig starts on the first lookup instead.
  }
}

// The old cache is dropped first, so an empty name or a failed load leaves no earlier answers in
// use; the stamp is taken now, matching the present configuration.
bool FontConfigResolver::UseCacheFile(const std::string& file) {
  file_cache_.reset();
  if (file.empty()) return false;
  file_cache_ = std::make_unique<FontPathCache>(file, FontPathCache::ConfigurationStamp());
  return file_cache_->Load();
}

bool FontConfigResolver::HasCachedAnswers() const {
  return file_cache_ != nullptr && file_cache_->Size() > 0;
}

ResolvedFont FontConfigResolver::AskFontConfig(const std::string& face, bool bold, bool italic) {
  WaitForWarmUp();
  ++fontconfig_lookups_;
  ResolvedFont font = Match(face, bold, italic);
  // The fallback answer is stored under the requested face, so the next run gets it from the file
  // without asking fontconfig twice.
  if (!font.found && face != kDefaultFace) font = Match(kDefaultFace, bold, italic);
  // Store refuses answers it cannot check later, and then nothing is written.
  if (file_cache_ != nullptr && file_cache_->Store(face, bold, italic, font)) {
    // Written at once: the program may end any time, and misses are rare after the first run.
    file_cache_->SetStamp(FontPathCache::ConfigurationStamp());
    file_cache_->Save();
  }
  return font;
}

ResolvedFont FontConfigResolver::Resolve(const std::string& face_name, bool bold, bool italic) {
  // An empty name becomes kDefaultFace before the key is built, so "" and the default face share
  // one memory entry and one file entry.
  const std::string face = face_name.empty() ? kDefaultFace : face_name;
  auto key = std::make_tuple(face, bold, italic);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::optional<ResolvedFont> known;
  if (file_cache_ != nullptr) known = file_cache_->Find(face, bold, italic);
  ResolvedFont font = known ? *known : AskFontConfig(face, bold, italic);
  // Answers from the file are remembered too, so Find's stat of the font file happens once per key
  // in this process.
  cache_.emplace(key, font);
  return font;
}

}  // namespace korvane::toolkit::sdl
