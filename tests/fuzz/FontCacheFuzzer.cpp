// The font cache files kept between runs: the font lookup answers and the first frame's
// fonts. Any content loads or is ignored; what loads is saved and loads the same again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/sdl/FontPathCache.h"
#include "toolkit/sdl/FontPreloadList.h"

using namespace korvane::toolkit::sdl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  const std::string file = korvane::fuzz::WriteInput(bytes, ".cache").string();
  if (data[0] & 1) {
    FontPathCache cache(file, "stamp");
    if (!cache.Load()) return 0;
    (void)cache.Find("Arial", false, false);
    (void)cache.Find("DejaVu Sans", true, false);
    const size_t entries = cache.Size();
    korvane::fuzz::Require(entries <= FontPathCache::kMaxEntries, "font cache stays bounded");
  } else {
    const FontPreloadList list(file);
    const auto fonts = list.Load();
    korvane::fuzz::Require(fonts.size() <= FontPreloadList::kMaxFonts, "preload list bounded");
    if (fonts.empty()) return 0;
    const std::string copy = korvane::fuzz::InputFile(".copy").string();
    korvane::fuzz::Require(FontPreloadList(copy).Save(fonts), "a loaded preload list saves");
    const auto again = FontPreloadList(copy).Load();
    korvane::fuzz::Require(again.size() == fonts.size(), "preload list round trip");
  }
  return 0;
}
