// The fonts the first frame of the last run drew with, kept in a small cache file. The next
// start opens them on a helper thread while SDL connects to the display, so the work
// FreeType and HarfBuzz do for a new font (tables, hinting globals, first glyphs) is off the
// way to the first frame.
#pragma once

#include <string>
#include <vector>

#include "toolkit/FontInfo.h"

namespace korvane::toolkit::sdl {

class FontPreloadList {
 public:
  static constexpr size_t kMaxFonts = 16;
  static constexpr size_t kMaxFileBytes = 16 * 1024;
  static constexpr size_t kMaxFaceBytes = 256;
  static constexpr const char* kFileName = "first-frame-fonts";

  explicit FontPreloadList(std::string file) : file_(std::move(file)) {}

  // The stored fonts in their order; empty when the file is missing or damaged in any way.
  std::vector<FontInfo> Load() const;
  // Replaces the file with the first kMaxFonts fonts; fonts whose face name cannot be
  // stored are left out. False on any write error.
  bool Save(const std::vector<FontInfo>& fonts) const;

 private:
  std::string file_;
};

}  // namespace korvane::toolkit::sdl
