// Shared helpers of the SDL backend tests: a started runtime, a temporary folder and small
// PNG fixtures made from colour blocks.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/UITypes.h"
#include "toolkit/sdl/SdlRuntime.h"

namespace korvane::toolkit::sdl::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-sdl-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A block of an image fixture: rectangle and colour.
struct Block {
  UIRect rect;
  UIColor color;
};

inline bool WritePng(const std::string& path, UISize size, const std::vector<Block>& blocks) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, size.cx, size.cy, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return false;
  SDL_FillRect(s, nullptr, 0);
  for (const auto& b : blocks) {
    SDL_Rect r{b.rect.left, b.rect.top, b.rect.Width(), b.rect.Height()};
    SDL_FillRect(s, &r, b.color);
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Reads one pixel of a PNG as 0xAARRGGBB; 0 when unreadable.
inline UIColor PngPixel(const std::string& path, int x, int y, UISize* size = nullptr) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return 0;
  if (size != nullptr) *size = {s->w, s->h};
  UIColor c = 0;
  if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
    c = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
  }
  SDL_FreeSurface(s);
  return c;
}

// A whole PNG in memory, for comparing many pixels.
struct LoadedPng {
  UISize size;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
  UIColor At(int x, int y) const { return pixels[static_cast<size_t>(y * size.cx + x)]; }
};

inline LoadedPng LoadPng(const std::string& path) {
  LoadedPng png;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return png;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return png;
  png.size = {s->w, s->h};
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    png.pixels.insert(png.pixels.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return png;
}

// Brightest channel of a colour, for "is there ink here" checks on anti-aliased text.
inline int Brightness(UIColor c) {
  return std::max({static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                   static_cast<int>(c & 0xFF)});
}

// Colours compared with a tolerance per channel (blending rounds differently).
inline ::testing::AssertionResult ColorNear(UIColor actual, UIColor expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      char buf[64];
      std::snprintf(buf, sizeof(buf), "0x%08X, expected 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

// Starts SDL without a display for the lifetime of a test.
class RuntimeGuard {
 public:
  RuntimeGuard() : ok_(SdlRuntime::Acquire(false)) {}
  ~RuntimeGuard() {
    if (ok_) SdlRuntime::Release(false);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace korvane::toolkit::sdl::testing
