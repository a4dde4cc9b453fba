// Open SDL2_ttf fonts, one per face, size and style the skin uses. Shared by the canvas
// (drawing) and the metrics (layout), so both measure with the same glyphs.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "toolkit/FontInfo.h"
#include "toolkit/UITypes.h"
#include "toolkit/sdl/FontConfigResolver.h"

namespace korvane::toolkit::sdl {

class SdlFontCache {
 public:
  // Sizes outside this range come from broken skins; they are clamped.
  static constexpr int kMinSize = 4;
  static constexpr int kMaxSize = 256;

  SdlFontCache() = default;
  SdlFontCache(const SdlFontCache&) = delete;
  SdlFontCache& operator=(const SdlFontCache&) = delete;
  ~SdlFontCache();

  // The open font for `info`; null only when no font at all can be opened.
  TTF_Font* Get(const FontInfo& info);
  UISize MeasureText(std::string_view text, const FontInfo& info);
  int LineHeight(const FontInfo& info);
  // Closes every font (before SDL2_ttf shuts down).
  void Clear();
  // The face name lookup (its cache file is set up through it).
  FontConfigResolver& Resolver() { return resolver_; }

 private:
  using Key = std::tuple<std::string, int, bool, bool, bool>;
  std::map<Key, TTF_Font*> fonts_;
  FontConfigResolver resolver_;
};

}  // namespace korvane::toolkit::sdl
