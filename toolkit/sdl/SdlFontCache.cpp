// Font opening and measuring for the SDL backend.
#include "toolkit/sdl/SdlFontCache.h"

#include <algorithm>
#include <set>

namespace korvane::toolkit::sdl {

SdlFontCache::~SdlFontCache() {
  Clear();
}

void SdlFontCache::Clear() {
  // Fallback entries share the font of the face they fell back to; close each once.
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) open.insert(font);
  }
  for (TTF_Font* font : open) TTF_CloseFont(font);
  fonts_.clear();
}

TTF_Font* SdlFontCache::Get(const FontInfo& info) {
  const int size = std::clamp(info.size, kMinSize, kMaxSize);
  Key key{info.face_name, size, info.bold, info.italic, info.underline};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  ResolvedFont resolved = resolver_.Resolve(info.face_name, info.bold, info.italic);
  TTF_Font* font = nullptr;
  if (resolved.found) font = TTF_OpenFontIndex(resolved.path.c_str(), size, resolved.index);
  if (font == nullptr && !info.face_name.empty()) {
    FontInfo fallback = info;
    fallback.face_name.clear();
    font = Get(fallback);
    fonts_[key] = font;
    return font;
  }
  if (font != nullptr) {
    int style = TTF_STYLE_NORMAL;
    if (resolved.synthetic_bold) style |= TTF_STYLE_BOLD;
    if (resolved.synthetic_italic) style |= TTF_STYLE_ITALIC;
    if (info.underline) style |= TTF_STYLE_UNDERLINE;
    TTF_SetFontStyle(font, style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  fonts_[key] = font;
  return font;
}

UISize SdlFontCache::MeasureText(std::string_view text, const FontInfo& info) {
  TTF_Font* font = Get(info);
  if (font == nullptr) return {};
  const int height = TTF_FontHeight(font);
  if (text.empty()) return {0, height};
  std::string copy(text);  // SDL2_ttf needs a terminated string
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return {0, height};
  return {w, h};
}

int SdlFontCache::LineHeight(const FontInfo& info) {
  TTF_Font* font = Get(info);
  return font == nullptr ? 0 : TTF_FontHeight(font);
}

}  // namespace korvane::toolkit::sdl
