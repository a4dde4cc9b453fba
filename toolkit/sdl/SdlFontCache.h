// Open SDL2_ttf fonts, one per face, size and style the skin uses. Shared by the canvas
// (drawing) and the metrics (layout), so both measure with the same glyphs.
//
// Fonts can be opened ahead on a helper thread (StartPreload) while the UI thread does other
// start-up work. The helper runs at a lower priority, so it takes only time the UI thread
// leaves idle; every other entry point first stops it after its current font and waits for
// it, so the cache is never used from two threads at once and the UI thread never waits
// for more than one font.
#pragma once

#include <SDL_ttf.h>

#include <atomic>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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
  FontConfigResolver& Resolver();

  // Opens `fonts` (and loads a first glyph of each) on a helper thread. SDL2_ttf must be
  // started. Does nothing while an earlier preload runs.
  void StartPreload(std::vector<FontInfo> fonts);
  // Waits until the helper has opened every font of its list (other entry points stop it).
  void FinishPreload();
  // The fonts asked for through Get (and so MeasureText, LineHeight) in the order of their
  // first use; preloaded fonts count only once asked for.
  std::vector<FontInfo> UsedFonts();

 private:
  using Key = std::tuple<std::string, int, bool, bool, bool>;
  struct Entry {
    TTF_Font* font = nullptr;
    bool used = false;
  };
  Entry& Find(const FontInfo& info);
  // Ends the preload: after its current font when `stop`, else after its whole list.
  void WaitForPreload(bool stop = true);

  std::map<Key, Entry> fonts_;
  std::vector<FontInfo> used_;
  FontConfigResolver resolver_;
  std::future<void> preload_;
  std::atomic<bool> stop_preload_{false};
};

}  // namespace korvane::toolkit::sdl
