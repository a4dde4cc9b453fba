// Font opening and measuring for the SDL backend.
#include "toolkit/sdl/SdlFontCache.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

namespace korvane::toolkit::sdl {
namespace {

// A preload measures a few glyphs: the first glyph of a font makes FreeType's auto-hinter
// analyse the face (blue zones, stem widths), the costly part of a new font; the glyphs the
// first frame needs besides are cheap.
constexpr const char* kPreloadGlyphs = "Aa0";
// Nice value of the preload thread: it yields to the UI thread on a busy machine.
constexpr int kPreloadNice = 10;

// A font keeps its file open for as long as it lives. SDL opens files without close-on-exec,
// so every program the process starts (xdg-open for the web button) would inherit one
// descriptor per font; the file is opened here with close-on-exec instead.
TTF_Font* OpenFontFile(const std::string& path, int size, long index) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return nullptr;
  SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
  if (source == nullptr) {
    std::fclose(file);
    return nullptr;
  }
  return TTF_OpenFontIndexRW(source, /*freesrc=*/1, size, index);  // closes it on failure too
}

}  // namespace

SdlFontCache::~SdlFontCache() {
  Clear();
}

void SdlFontCache::WaitForPreload(bool stop) {
  if (!preload_.valid()) return;
  if (stop) stop_preload_ = true;
  preload_.get();
}

void SdlFontCache::FinishPreload() {
  WaitForPreload(false);
}

void SdlFontCache::Clear() {
  WaitForPreload();
  // Fallback entries share the font of the face they fell back to; close each once.
  std::set<TTF_Font*> open;
  for (auto& [key, entry] : fonts_) {
    if (entry.font != nullptr) open.insert(entry.font);
  }
  for (TTF_Font* font : open) TTF_CloseFont(font);
  fonts_.clear();
  used_.clear();
}

FontConfigResolver& SdlFontCache::Resolver() {
  WaitForPreload();
  return resolver_;
}

void SdlFontCache::StartPreload(std::vector<FontInfo> fonts) {
  if (preload_.valid() || fonts.empty()) return;
  stop_preload_ = false;
  try {
    preload_ = std::async(std::launch::async, [this, fonts = std::move(fonts)] {
      // Linux gives each thread its own nice value.
      setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kPreloadNice);
      for (const FontInfo& info : fonts) {
        if (stop_preload_) return;
        TTF_Font* font = Find(info).font;
        int w = 0;
        int h = 0;
        if (font != nullptr) TTF_SizeUTF8(font, kPreloadGlyphs, &w, &h);
      }
    });
  } catch (const std::system_error&) {
    // No thread to spare: the fonts open on first use, as without a preload.
  }
}

SdlFontCache::Entry& SdlFontCache::Find(const FontInfo& info) {
  const int size = std::clamp(info.size, kMinSize, kMaxSize);
  Key key{info.face_name, size, info.bold, info.italic, info.underline};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  ResolvedFont resolved = resolver_.Resolve(info.face_name, info.bold, info.italic);
  TTF_Font* font = nullptr;
  if (resolved.found) font = OpenFontFile(resolved.path, size, resolved.index);
  if (font == nullptr && !info.face_name.empty()) {
    FontInfo fallback = info;
    fallback.face_name.clear();
    font = Find(fallback).font;
    return fonts_[key] = Entry{font, false};
  }
  if (font != nullptr) {
    int style = TTF_STYLE_NORMAL;
    if (resolved.synthetic_bold) style |= TTF_STYLE_BOLD;
    if (resolved.synthetic_italic) style |= TTF_STYLE_ITALIC;
    if (info.underline) style |= TTF_STYLE_UNDERLINE;
    TTF_SetFontStyle(font, style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  return fonts_[key] = Entry{font, false};
}

TTF_Font* SdlFontCache::Get(const FontInfo& info) {
  WaitForPreload();
  Entry& entry = Find(info);
  if (!entry.used) {
    entry.used = true;
    FontInfo used;
    used.face_name = info.face_name;
    used.size = std::clamp(info.size, kMinSize, kMaxSize);
    used.bold = info.bold;
    used.italic = info.italic;
    used.underline = info.underline;
    used_.push_back(std::move(used));
  }
  return entry.font;
}

std::vector<FontInfo> SdlFontCache::UsedFonts() {
  WaitForPreload();
  return used_;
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
