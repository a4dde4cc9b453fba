// ICanvas on an SDL_Renderer (the software renderer, on a window or on a surface).
// Images and rendered text runs are kept as textures of this renderer; round shapes get
// anti-aliased edges.
#pragma once

#include <SDL.h>

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "toolkit/ICanvas.h"
#include "toolkit/sdl/SdlFontCache.h"
#include "toolkit/sdl/SdlImageCache.h"

namespace korvane::toolkit::sdl {

class SdlCanvas : public ICanvas {
 public:
  // Rendered text runs kept between frames; older runs are dropped first.
  static constexpr size_t kTextCacheSize = 512;

  SdlCanvas(SDL_Renderer* renderer, SdlFontCache& fonts, SdlImageCache& images);
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;
  ~SdlCanvas() override;

  void FillRect(const UIRect& rect, UIColor color) override;
  void FillRoundRect(const UIRect& rect, int radius_x, int radius_y, UIColor color) override;
  void DrawBorder(const UIRect& rect, int size, UIColor color) override;
  void DrawRoundBorder(const UIRect& rect, int size, int radius_x, int radius_y,
                       UIColor color) override;
  void DrawLine(UIPoint from, UIPoint to, int size, UIColor color) override;
  bool DrawImage(const ImageDrawParams& params) override;
  void DrawText(const UIRect& rect, std::string_view text, const TextStyle& style) override;
  void PushClip(const UIRect& rect) override;
  void PopClip() override;

  // One frame of an animated image; DrawImage draws the frame its parameters name.
  bool DrawImageFrame(const ImageDrawParams& params, int frame);
  // Starts a frame: clears the clip stack (the output may have been resized).
  void BeginFrame();

 private:
  using TextureKey = std::tuple<std::string, int, UIColor>;  // file, frame, mask
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    std::list<std::string>::iterator lru;
  };

  SDL_Texture* ImageTexture(const std::string& file, int frame, UIColor mask);
  TextEntry* TextTexture(TTF_Font* font, const FontInfo& info, std::string_view text,
                         UIColor color);
  void SetColor(UIColor color);
  void ApplyClip();
  // Spans of a rounded rectangle, one call per pixel row: fn(y, left_edge, right_edge) with
  // fractional edges for anti-aliasing.
  template <typename Fn>
  void ForEachRoundRow(const UIRect& rect, int rx, int ry, Fn&& fn);
  void FillSpan(int y, float left, float right, UIColor color);
  void DrawPiece(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, bool xtile,
                 bool ytile);

  SDL_Renderer* renderer_;
  SdlFontCache& fonts_;
  SdlImageCache& images_;
  std::vector<UIRect> clips_;
  bool clip_empty_ = false;
  SDL_BlendMode draw_blend_ = SDL_BLENDMODE_BLEND;
  std::map<TextureKey, SDL_Texture*> textures_;
  std::unordered_map<std::string, TextEntry> text_cache_;
  std::list<std::string> text_lru_;  // front = most recently used
};

}  // namespace korvane::toolkit::sdl
