// Software drawing of the toolkit's primitives with SDL_Renderer.
//
// Index: colours and clipping / rectangles and lines / round shapes / images (9-slice,
// tiling, mask, fade, frames) / text (cached white runs tinted by colour modulation).
#include "toolkit/sdl/SdlCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/sdl/TextLayout.h"

namespace korvane::toolkit::sdl {
namespace {

// UIColor packs ARGB into 32 bits with alpha in the top byte, then red, green and blue, so
// 0x80FF0000 yields alpha 0x80 and red 0xFF; the casts keep only the low byte after each shift.
uint8_t Alpha(UIColor c) {
  return static_cast<uint8_t>(c >> 24);
}
uint8_t Red(UIColor c) {
  return static_cast<uint8_t>(c >> 16);
}
uint8_t Green(UIColor c) {
  return static_cast<uint8_t>(c >> 8);
}
uint8_t Blue(UIColor c) {
  return static_cast<uint8_t>(c);
}

// UIRect is given by its edges and SDL_Rect by origin and size, so the size is taken from Width()
// and Height().
SDL_Rect ToSdl(const UIRect& r) {
  return {r.left, r.top, r.Width(), r.Height()};
}

// The alpha is scaled by the coverage fraction, rounded and capped at 255 while RGB stays intact;
// alpha 200 at coverage 0.25 gives 50.
UIColor WithAlpha(UIColor color, float coverage) {
  const auto alpha = static_cast<uint32_t>(std::lround(Alpha(color) * coverage));
  return (color & 0x00FFFFFFu) | (std::min<uint32_t>(alpha, 255) << 24);
}

// Left and right edge of a rounded rectangle on pixel row `y` (sampled at the row's
// centre); fractional so that the edge pixels can be blended by coverage.
std::pair<float, float> RoundEdges(const UIRect& rect, float rx, float ry, int y) {
  // Rows within `ry` of the top or bottom get a vertical distance `dy` into the corner, and the
  // inset follows the ellipse: with top 0, rx = ry = 4 and row 0, yc is 0.5, dy 3.5, t 0.875, and
  // the inset is 4 - 4 * sqrt(0.234) ≈ 2.06. Middle rows keep an inset of 0.
  const float yc = static_cast<float>(y) + 0.5f;
  float dy = 0;
  if (yc < rect.top + ry) {
    dy = rect.top + ry - yc;
  } else if (yc > rect.bottom - ry) {
    dy = yc - (rect.bottom - ry);
  }
  float inset = 0;
  if (dy > 0 && ry > 0) {
    const float t = std::min(1.0f, dy / ry);
    inset = rx - rx * std::sqrt(std::max(0.0f, 1.0f - t * t));
  }
  return {static_cast<float>(rect.left) + inset, static_cast<float>(rect.right) - inset};
}

// The key joins face name, size, one style digit and the text, separated by 0x1F; the digit adds
// bold 1, italic 2 and underline 4, so bold plus underline gives '5'. Colour is not part of the
// key because runs are cached in white and tinted per draw.
std::string TextKey(const FontInfo& f, std::string_view text) {
  std::string key = f.face_name;
  key += '\x1f';
  key += std::to_string(f.size);
  key += static_cast<char>('0' + (f.bold ? 1 : 0) + (f.italic ? 2 : 0) + (f.underline ? 4 : 0));
  key += '\x1f';
  key += text;
  return key;
}

}  // namespace

// The font and image caches are held by reference and must outlive the canvas; the blend mode set
// here matches the initial value of draw_blend_.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SdlFontCache& fonts, SdlImageCache& images)
    : renderer_(renderer), fonts_(fonts), images_(images) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Image entries can be null because failed lookups are cached as null. Text entries always hold a
// texture, since only successful renders are inserted.
SdlCanvas::~SdlCanvas() {
  for (auto& [key, texture] : textures_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  for (auto& [key, entry] : text_cache_) SDL_DestroyTexture(entry.texture);
}

// --- colours and clipping -------------------------------------------------------------

void SdlCanvas::SetColor(UIColor color) {
  // draw_blend_ mirrors the renderer's draw blend mode, so the mode is changed only when opacity
  // switches between opaque and translucent.
  SDL_SetRenderDrawColor(renderer_, Red(color), Green(color), Blue(color), Alpha(color));
  // Opaque colours are written straight; SDL's software blending of every pixel is several
  // times slower and gives the same result.
  const SDL_BlendMode mode = Alpha(color) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (mode != draw_blend_) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    draw_blend_ = mode;
  }
}

// Clears any clip left from the last frame and forces the blend mode back to BLEND, so draw_blend_
// again agrees with the renderer.
void SdlCanvas::BeginFrame() {
  clips_.clear();
  clip_empty_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  draw_blend_ = SDL_BLENDMODE_BLEND;
}

// Each pushed clip is intersected with the current top, so nested clips can only narrow the
// drawable area.
void SdlCanvas::PushClip(const UIRect& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
  ApplyClip();
}

// Popping an empty stack is ignored, so unbalanced pops cannot underflow.
void SdlCanvas::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

void SdlCanvas::ApplyClip() {
  if (clips_.empty()) {
    clip_empty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const UIRect& clip = clips_.back();
  // SDL treats an empty clip rectangle as "no clipping", so an empty clip is kept here.
  clip_empty_ = clip.IsEmpty();
  // While the clip is empty, the renderer keeps its previous clip rectangle; every drawing method
  // checks clip_empty_ first and returns, so nothing reaches the screen.
  if (clip_empty_) return;
  SDL_Rect r = ToSdl(clip);
  SDL_RenderSetClipRect(renderer_, &r);
}

// --- rectangles and lines --------------------------------------------------------------

void SdlCanvas::FillRect(const UIRect& rect, UIColor color) {
  // Fully transparent colours and empty rectangles are skipped before any renderer state is
  // changed.
  if (clip_empty_ || rect.IsEmpty() || Alpha(color) == 0) return;
  SetColor(color);
  SDL_Rect r = ToSdl(rect);
  SDL_RenderFillRect(renderer_, &r);
}

void SdlCanvas::DrawBorder(const UIRect& rect, int size, UIColor color) {
  if (clip_empty_ || rect.IsEmpty() || size <= 0 || Alpha(color) == 0) return;
  // The thickness is capped at half of each dimension, rounded up: a 5-pixel-wide rectangle with
  // size 10 gets size 3. The top and bottom strips span the full width, and the side strips fill
  // only the height between them, so translucent corners are not painted twice.
  size = std::min({size, (rect.Width() + 1) / 2, (rect.Height() + 1) / 2});
  const SDL_Rect sides[] = {
      {rect.left, rect.top, rect.Width(), size},
      {rect.left, rect.bottom - size, rect.Width(), size},
      {rect.left, rect.top + size, size, rect.Height() - 2 * size},
      {rect.right - size, rect.top + size, size, rect.Height() - 2 * size},
  };
  SetColor(color);
  SDL_RenderFillRects(renderer_, sides, 4);
}

void SdlCanvas::DrawLine(UIPoint from, UIPoint to, int size, UIColor color) {
  if (clip_empty_ || Alpha(color) == 0) return;
  size = std::max(1, size);
  SetColor(color);
  // One-pixel lines use SDL's own line drawing; thicker lines become filled shapes.
  if (size == 1) {
    SDL_RenderDrawLine(renderer_, from.x, from.y, to.x, to.y);
    return;
  }
  if (from.x == to.x || from.y == to.y) {
    // An axis-aligned thick line becomes a rectangle centred on the line: a vertical line at x =
    // 10 with size 4 gets half 2 and spans x 8 to 12.
    const int half = size / 2;
    UIRect r{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
             std::max(from.y, to.y)};
    r = from.x == to.x ? UIRect{r.left - half, r.top, r.left - half + size, r.bottom}
                       : UIRect{r.left, r.top - half, r.right, r.top - half + size};
    FillRect(r, color);
    return;
  }
  // A slanted thick line is a quad of two triangles.
  const float dx = static_cast<float>(to.x - from.x);
  const float dy = static_cast<float>(to.y - from.y);
  const float len = std::sqrt(dx * dx + dy * dy);
  // (nx, ny) is the unit normal scaled to half the thickness: from (0,0) to (3,4) with size 2, len
  // is 5 and the normal is (-0.8, 0.6), so the corners lie 0.8 and 0.6 pixels to either side of
  // each endpoint.
  const float nx = -dy / len * static_cast<float>(size) / 2;
  const float ny = dx / len * static_cast<float>(size) / 2;
  const SDL_Color c{Red(color), Green(color), Blue(color), Alpha(color)};
  const SDL_FPoint zero{0, 0};
  const SDL_Vertex v[4] = {
      {{from.x + nx, from.y + ny}, c, zero},
      {{from.x - nx, from.y - ny}, c, zero},
      {{to.x - nx, to.y - ny}, c, zero},
      {{to.x + nx, to.y + ny}, c, zero},
  };
  // The two triangles 0-1-2 and 0-2-3 cover the quad, ordered around its edge.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

// --- round shapes ------------------------------------------------------------------------

void SdlCanvas::FillSpan(int y, float left, float right, UIColor color) {
  // Covers the whole pixels between ceil(left) and floor(right) with one rectangle and blends the
  // partial end pixels by their coverage. For 2.3 to 7.6, pixels 3 to 6 are solid, pixel 2 gets
  // 0.7 of the alpha and pixel 7 gets 0.6. FillSpan does not check clip_empty_; its callers do.
  if (right <= left) return;
  const int solid_left = static_cast<int>(std::ceil(left));
  const int solid_right = static_cast<int>(std::floor(right));
  // For 2.3 to 2.8, ceil gives 3 and floor gives 2, so only pixel 2 is drawn, at coverage 0.5.
  if (solid_left > solid_right) {
    // The whole span lies inside one pixel.
    SetColor(WithAlpha(color, right - left));
    SDL_RenderDrawPoint(renderer_, solid_right, y);
    return;
  }
  if (solid_right > solid_left) {
    SetColor(color);
    SDL_Rect r{solid_left, y, solid_right - solid_left, 1};
    SDL_RenderFillRect(renderer_, &r);
  }
  // Slivers under one percent coverage are dropped, since they would round to almost no alpha.
  if (const float cover = static_cast<float>(solid_left) - left; cover > 0.01f) {
    SetColor(WithAlpha(color, cover));
    SDL_RenderDrawPoint(renderer_, solid_left - 1, y);
  }
  if (const float cover = right - static_cast<float>(solid_right); cover > 0.01f) {
    SetColor(WithAlpha(color, cover));
    SDL_RenderDrawPoint(renderer_, solid_right, y);
  }
}

void SdlCanvas::FillRoundRect(const UIRect& rect, int radius_x, int radius_y, UIColor color) {
  if (clip_empty_ || rect.IsEmpty() || Alpha(color) == 0) return;
  // The radii are clamped to half of the rectangle, so the two corners on one side meet at most in
  // the middle.
  const float rx = std::clamp(static_cast<float>(radius_x), 0.0f, rect.Width() / 2.0f);
  const float ry = std::clamp(static_cast<float>(radius_y), 0.0f, rect.Height() / 2.0f);
  if (rx <= 0 || ry <= 0) {
    FillRect(rect, color);
    return;
  }
  // Only the top and bottom `band` rows need per-row spans; the rows between them form one solid
  // rectangle.
  const int band = static_cast<int>(std::ceil(ry));
  for (int y = rect.top; y < rect.top + band; ++y) {
    auto [l, r] = RoundEdges(rect, rx, ry, y);
    FillSpan(y, l, r, color);
  }
  FillRect({rect.left, rect.top + band, rect.right, rect.bottom - band}, color);
  // Starting at the later of the two rows stops rows from being drawn twice when the bands meet.
  // With height 5 and ry 2.5, band is 3, the top loop covers rows 0 to 2 and the bottom loop
  // starts at row 3, not row 2. The middle rectangle is then empty.
  for (int y = std::max(rect.bottom - band, rect.top + band); y < rect.bottom; ++y) {
    auto [l, r] = RoundEdges(rect, rx, ry, y);
    FillSpan(y, l, r, color);
  }
}

void SdlCanvas::DrawRoundBorder(const UIRect& rect, int size, int radius_x, int radius_y,
                                UIColor color) {
  if (clip_empty_ || rect.IsEmpty() || size <= 0 || Alpha(color) == 0) return;
  const float rx = std::clamp(static_cast<float>(radius_x), 0.0f, rect.Width() / 2.0f);
  const float ry = std::clamp(static_cast<float>(radius_y), 0.0f, rect.Height() / 2.0f);
  if (rx <= 0 || ry <= 0) {
    DrawBorder(rect, size, color);
    return;
  }
  // The inner outline is the rectangle deflated by the border size, with each radius reduced by
  // the same amount; once an inner radius reaches zero, the inner edges are straight.
  const UIRect inner = rect.Deflate({size, size, size, size});
  const float irx = std::max(0.0f, rx - static_cast<float>(size));
  const float iry = std::max(0.0f, ry - static_cast<float>(size));
  for (int y = rect.top; y < rect.bottom; ++y) {
    auto [ol, orr] = RoundEdges(rect, rx, ry, y);
    // Rows above or below the inner outline are solid across the full outer span, as is every row
    // when the border swallows the interior.
    if (inner.IsEmpty() || y < inner.top || y >= inner.bottom) {
      FillSpan(y, ol, orr, color);
      continue;
    }
    auto [il, ir] = iry > 0 && irx > 0 ? RoundEdges(inner, irx, iry, y)
                                       : std::pair<float, float>{static_cast<float>(inner.left),
                                                                 static_cast<float>(inner.right)};
    // The ring on each side lies between the outer and inner edges, and both ends are fractional,
    // so the outer and inner curves are both anti-aliased.
    FillSpan(y, ol, il, color);
    FillSpan(y, ir, orr, color);
  }
}

// --- images -----------------------------------------------------------------------------

SDL_Texture* SdlCanvas::ImageTexture(const std::string& file, int frame, UIColor mask) {
  TextureKey key{file, frame, mask};
  // Textures are cached per file, frame and mask colour, because a masked copy differs from the
  // plain one.
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  // An animation that has not played yet needs only its first frame decoded.
  const DecodedImage& image = frame == 0 ? images_.GetFirstFrame(file) : images_.Get(file);
  SDL_Texture* texture = nullptr;
  // A frame index outside the decoded frames leaves the texture null.
  if (frame >= 0 && frame < static_cast<int>(image.frames.size())) {
    SDL_Surface* surface = image.frames[static_cast<size_t>(frame)];
    if (mask != 0) {
      // The mask colour becomes transparent: key a copy, the cache keeps the original.
      SDL_Surface* keyed = SDL_DuplicateSurface(surface);
      if (keyed != nullptr) {
        SDL_SetColorKey(keyed, SDL_TRUE,
                        SDL_MapRGB(keyed->format, Red(mask), Green(mask), Blue(mask)));
        texture = SDL_CreateTextureFromSurface(renderer_, keyed);
        SDL_FreeSurface(keyed);
      }
    } else {
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    if (texture != nullptr) {
      // Linear filtering smooths the stretched pieces drawn by DrawImageFrame.
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  // Null results are cached as well, so a missing frame or failed upload is not retried on every
  // draw.
  textures_.emplace(std::move(key), texture);
  return texture;
}

void SdlCanvas::DrawPiece(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                          bool xtile, bool ytile) {
  // Along a tiled axis the source is repeated at its own size; along the other axis it is
  // stretched. With source width 16, target width 40 and xtile, tiles sit at x 0, 16 and 32 with
  // widths 16, 16 and 8, and the last takes the leftmost 8 source pixels.
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  if (!xtile && !ytile) {
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    return;
  }
  const int step_x = xtile ? src.w : dst.w;
  const int step_y = ytile ? src.h : dst.h;
  for (int y = 0; y < dst.h; y += step_y) {
    for (int x = 0; x < dst.w; x += step_x) {
      SDL_Rect d{dst.x + x, dst.y + y, std::min(step_x, dst.w - x), std::min(step_y, dst.h - y)};
      // The last tile shows only the part of the image that fits.
      SDL_Rect s{src.x, src.y, xtile ? d.w : src.w, ytile ? d.h : src.h};
      SDL_RenderCopy(renderer_, texture, &s, &d);
    }
  }
}

bool SdlCanvas::DrawImage(const ImageDrawParams& params) {
  return DrawImageFrame(params, params.frame);
}

bool SdlCanvas::DrawImageFrame(const ImageDrawParams& params, int frame) {
  // Frame 0 uses the first-frame decode, so drawing a still frame does not force a full animation
  // decode.
  const DecodedImage& image =
      frame == 0 ? images_.GetFirstFrame(params.file) : images_.Get(params.file);
  if (image.frames.empty()) return false;
  // False means the image or its texture is unavailable; true is also returned when nothing needs
  // drawing, such as under an empty clip, with an empty target or at fade 0.
  if (clip_empty_ || params.dest.IsEmpty() || params.fade == 0) return true;
  SDL_Texture* texture = ImageTexture(params.file, frame, params.mask);
  if (texture == nullptr) return false;

  const UIRect whole{0, 0, image.size.cx, image.size.cy};
  // An empty source means the whole image; any other source is cut to the image bounds.
  const UIRect src = params.source.IsEmpty() ? whole : params.source.Intersect(whole);
  if (src.IsEmpty()) return true;
  const UIRect& dst = params.dest;
  // The texture is shared by every draw of this file, frame and mask, so the fade is set again on
  // each call.
  SDL_SetTextureAlphaMod(texture, params.fade);

  // 9-slice widths, limited so that opposite corners never overlap in source or target.
  int cl = std::max(0, params.corner.left);
  int ct = std::max(0, params.corner.top);
  int cr = std::max(0, params.corner.right);
  int cb = std::max(0, params.corner.bottom);
  // When opposite corners do not fit, both become half the span: a source 10 wide with corners 8
  // and 4 gets 5 and 5.
  if (cl + cr > src.Width()) cl = cr = src.Width() / 2;
  if (ct + cb > src.Height()) ct = cb = src.Height() / 2;
  if (cl + cr > dst.Width()) cl = cr = dst.Width() / 2;
  if (ct + cb > dst.Height()) ct = cb = dst.Height() / 2;
  if (cl + ct + cr + cb == 0) {
    DrawPiece(texture, ToSdl(src), ToSdl(dst), params.xtiled, params.ytiled);
    return true;
  }
  // The four grid lines per axis split source and target into 3×3 cells, and corner cells keep
  // their size.
  const int sx[4] = {src.left, src.left + cl, src.right - cr, src.right};
  const int sy[4] = {src.top, src.top + ct, src.bottom - cb, src.bottom};
  const int dx[4] = {dst.left, dst.left + cl, dst.right - cr, dst.right};
  const int dy[4] = {dst.top, dst.top + ct, dst.bottom - cb, dst.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const bool middle = row == 1 && col == 1;
      // `hole` leaves the centre cell undrawn, so only a frame is painted.
      if (middle && params.hole) continue;
      SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      SDL_Rect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      // Edges and middle stretch, or tile along their long side when asked.
      DrawPiece(texture, s, d, params.xtiled && col == 1, params.ytiled && row == 1);
    }
  }
  return true;
}

// --- text --------------------------------------------------------------------------------

SdlCanvas::TextEntry* SdlCanvas::TextTexture(TTF_Font* font, const FontInfo& info,
                                             std::string_view text, UIColor color) {
  std::string key = TextKey(info, text);
  // Cache misses render the run once; hits move their key to the front of text_lru_ by splicing,
  // which keeps the stored list iterator valid.
  auto it = text_cache_.find(key);
  if (it == text_cache_.end()) {
    std::string copy(text);
    // Rendered once in white; colour modulation tints it for every colour.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, copy.c_str(), SDL_Color{255, 255, 255, 255});
    // Failed renders are not cached, so they are tried again on the next draw.
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // At capacity, the least recently used run at the back of the list is destroyed before the new
    // one is inserted, so the cache never exceeds kTextCacheSize entries.
    if (text_cache_.size() >= kTextCacheSize) {
      auto oldest = text_cache_.find(text_lru_.back());
      SDL_DestroyTexture(oldest->second.texture);
      text_cache_.erase(oldest);
      text_lru_.pop_back();
    }
    text_lru_.push_front(key);
    it = text_cache_.emplace(std::move(key), TextEntry{texture, w, h, text_lru_.begin()}).first;
  } else {
    text_lru_.splice(text_lru_.begin(), text_lru_, it->second.lru);
  }
  // Text has no optional colour: a colour without alpha is drawn opaque, as skins that
  // write "#RRGGBB" mean.
  const uint8_t alpha = Alpha(color) == 0 ? 255 : Alpha(color);
  SDL_SetTextureColorMod(it->second.texture, Red(color), Green(color), Blue(color));
  SDL_SetTextureAlphaMod(it->second.texture, alpha);
  return &it->second;
}

void SdlCanvas::DrawText(const UIRect& rect, std::string_view text, const TextStyle& style) {
  // Lines are laid out with the font's line height and measured widths, then drawn at the
  // texture's natural size with no scaling.
  if (clip_empty_ || text.empty()) return;
  TTF_Font* font = fonts_.Get(style.font);
  if (font == nullptr) return;
  auto measure = [&](std::string_view s) { return fonts_.MeasureText(s, style.font).cx; };
  const auto lines = TextLayout::Layout(text, rect, style.format, TTF_FontHeight(font), measure);
  const bool clip = (style.format & kTextNoClip) == 0;
  // Unless kTextNoClip is set, the text is clipped to its rectangle; if that clip turns out empty,
  // the loop stops at its first line.
  if (clip) PushClip(rect);
  for (const TextLine& line : lines) {
    if (clip_empty_) break;
    if (line.text.empty()) continue;
    TextEntry* entry = TextTexture(font, style.font, line.text, style.color);
    if (entry == nullptr) continue;
    SDL_Rect dst{line.origin.x, line.origin.y, entry->w, entry->h};
    SDL_RenderCopy(renderer_, entry->texture, nullptr, &dst);
  }
  if (clip) PopClip();
}

}  // namespace korvane::toolkit::sdl
