// fontconfig lookup of face names, cached per face and style.
#include "toolkit/sdl/FontConfigResolver.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace korvane::toolkit::sdl {
namespace {

std::mutex g_warm_mutex;
std::future<void> g_warm_up;

void WaitForWarmUp() {
  std::lock_guard lock(g_warm_mutex);
  if (g_warm_up.valid()) g_warm_up.get();
}

ResolvedFont Match(const std::string& face, bool bold, bool italic) {
  ResolvedFont result;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return result;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  // Scalable outlines only: SDL2_ttf renders them at any size.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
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
    result.synthetic_bold = bold && weight < FC_WEIGHT_DEMIBOLD;
    result.synthetic_italic = italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return result;
}

}  // namespace

void FontConfigResolver::StartWarmUp() {
  std::lock_guard lock(g_warm_mutex);
  static bool started = false;
  if (started) return;
  started = true;
  g_warm_up = std::async(std::launch::async, [] { FcInit(); });
}

ResolvedFont FontConfigResolver::Resolve(const std::string& face_name, bool bold, bool italic) {
  WaitForWarmUp();
  const std::string face = face_name.empty() ? kDefaultFace : face_name;
  auto key = std::make_tuple(face, bold, italic);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  ResolvedFont font = Match(face, bold, italic);
  if (!font.found && face != kDefaultFace) font = Match(kDefaultFace, bold, italic);
  cache_.emplace(key, font);
  return font;
}

}  // namespace korvane::toolkit::sdl
