// The first-frame font list file.
//
// Format (UTF-8 text, tab-separated fields, one font a line):
//   korvane-first-frame-fonts 1
//   font  <face, may be empty>  <pixel size>  <bold 0|1>  <italic 0|1>  <underline 0|1>
#include "toolkit/sdl/FontPreloadList.h"

#include <charconv>

#include "toolkit/sdl/CacheFile.h"
#include "toolkit/sdl/SdlFontCache.h"

namespace korvane::toolkit::sdl {
namespace {

constexpr const char* kHeader = "korvane-first-frame-fonts 1";
constexpr size_t kFields = 6;

// Length is limited here as well, and an empty face passes, matching the format in which the face
// may be empty.
bool Storable(const std::string& text) {
  if (text.size() > FontPreloadList::kMaxFaceBytes) return false;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool ParseFlag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

}  // namespace

std::vector<FontInfo> FontPreloadList::Load() const {
  const std::optional<std::string> content = CacheFile::Read(file_, kMaxFileBytes);
  // Requiring a final newline means every find below succeeds, so `end` is never npos; it also
  // rules out an empty file.
  if (!content || content->empty() || content->back() != '\n') return {};
  std::vector<FontInfo> fonts;
  size_t start = 0;
  bool header = true;
  while (start < content->size()) {
    const size_t end = content->find('\n', start);
    const std::string line = content->substr(start, end - start);
    start = end + 1;
    if (header) {
      if (line != kHeader) return {};
      header = false;
      continue;
    }
    const std::vector<std::string> fields = CacheFile::SplitTabs(line);
    // Any malformed line, or more than kMaxFonts fonts, discards the whole list.
    if (fields.size() != kFields || fields[0] != "font" || fonts.size() >= kMaxFonts) return {};
    FontInfo font;
    font.face_name = fields[1];
    const char* size_end = fields[2].data() + fields[2].size();
    auto [ptr, ec] = std::from_chars(fields[2].data(), size_end, font.size);
    // Sizes are limited to SdlFontCache's range, so every preloaded font has a size the cache
    // accepts.
    if (ec != std::errc() || ptr != size_end || fields[2].empty() ||
        font.size < SdlFontCache::kMinSize || font.size > SdlFontCache::kMaxSize ||
        !Storable(font.face_name) || !ParseFlag(fields[3], font.bold) ||
        !ParseFlag(fields[4], font.italic) || !ParseFlag(fields[5], font.underline)) {
      return {};
    }
    fonts.push_back(std::move(font));
  }
  return fonts;
}

bool FontPreloadList::Save(const std::vector<FontInfo>& fonts) const {
  std::string text = std::string(kHeader) + "\n";
  size_t kept = 0;
  for (const FontInfo& font : fonts) {
    // Fonts that are skipped do not count toward the limit, and Load never sees more fonts than it
    // allows.
    if (kept == kMaxFonts) break;
    if (!Storable(font.face_name) || font.size < SdlFontCache::kMinSize ||
        font.size > SdlFontCache::kMaxSize) {
      continue;
    }
    text += "font\t" + font.face_name + "\t" + std::to_string(font.size) + "\t" +
            (font.bold ? "1" : "0") + "\t" + (font.italic ? "1" : "0") + "\t" +
            (font.underline ? "1" : "0") + "\n";
    ++kept;
  }
  return CacheFile::Write(file_, text);
}

}  // namespace korvane::toolkit::sdl
